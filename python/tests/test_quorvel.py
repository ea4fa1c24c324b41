"""The quorvel module against the test component qvsample.Sample and qvhelper.

Run by CTest (python_module) with the build tree's module on PYTHONPATH and
its components on QV_COMPONENT_PATH.
"""
import re

import pytest

import quorvel


@pytest.fixture
def sample():
    return quorvel.CreateObject("qvsample.Sample")


def test_creates_a_class_and_calls_it_by_member_name():
    guid = quorvel.CreateObject("QVHELPER.guid")
    first = guid.Generate()
    assert re.fullmatch(r"[0-9A-F]{32}", first)
    assert guid.generate() != first  # member names ignore ASCII case
    assert repr(guid) == "<quorvel.Object _GUID>"
    assert repr(guid.Generate) == "<quorvel.Member _GUID.Generate>"
    assert "Generate" in dir(guid)


# Python value going out, the type number Echo saw, the value coming back.
VALUES = [
    (5, 2, 5),
    (-32768, 2, -32768),
    (40000, 3, 40000),
    (-2147483648, 3, -2147483648),
    (2**40, 5, float(2**40)),
    (2.5, 5, 2.5),
    ("Zoë", 8, "Zoë"),
    ("", 8, ""),
    (True, 11, True),
    (False, 11, False),
    (quorvel.Null, 1, quorvel.Null),
    (quorvel.Empty, 0, None),
    (b"\x00\xff", 8209, quorvel.ByteArray(b"\x00\xff", 0)),
    (bytearray(b"ab"), 8209, quorvel.ByteArray(b"ab", 0)),
    (quorvel.ByteArray(b"\x01\x02", lbound=1), 8209, quorvel.ByteArray(b"\x01\x02", 1)),
    ([7, "x"], 8204, quorvel.Array([7, "x"], 0)),
    (("a",), 8204, quorvel.Array(["a"], 0)),
    (quorvel.Array(["x", "y"], lbound=5), 8204, quorvel.Array(["x", "y"], 5)),
    ([], 8204, quorvel.Array([], None)),  # an empty list: not dimensioned
    (quorvel.Array([], lbound=0), 8204, quorvel.Array([], 0)),
    ([1, [2.5, None]], 8204, quorvel.Array([1, quorvel.Array([2.5, None], 0)], 0)),
]


@pytest.mark.parametrize("value, vartype, back", VALUES)
def test_values_cross_both_ways(sample, value, vartype, back):
    result, seen = sample.Echo(value, 0)
    assert seen == vartype
    assert result == back
    assert type(result) is type(back)
    if isinstance(back, (quorvel.Array, quorvel.ByteArray)):
        assert result.lbound == back.lbound
        if isinstance(back, quorvel.Array) and back and isinstance(back[-1], quorvel.Array):
            assert result[-1].lbound == 0


def test_text_that_is_not_utf8_comes_back_unchanged(sample):
    # Bytes that are not UTF-8 travel as lone surrogates, both ways.
    odd = b"caf\xe9".decode("utf-8", "surrogateescape")
    assert sample.Join(odd, "") == odd


def test_arguments_convert_to_the_declared_parameter_types(sample):
    assert sample.Join("a", 5) == "a5"
    assert (sample.Half(7), sample.Half("9"), sample.Half(2.5)) == (3, 4, 1)
    assert (sample.Negate(True), sample.Negate(False), sample.Negate(0)) == (False, True, True)
    # None omits an optional argument; keywords name parameters (case ignored).
    assert sample.Pad("ab") == "ab:8:missing"
    assert sample.Pad("ab", None, "*") == "ab:8:*"
    assert sample.Pad("ab", vvarfill="-") == "ab:8:-"
    assert sample.Pad("ab", 3) == "ab:3:missing"


def test_by_reference_arguments_come_back_after_the_result(sample):
    assert sample.Swap("hello", 42) == (None, "42", 5)
    text, width = "abc", 7
    _, text, width = sample.Swap(text, width)
    assert (text, width) == ("7", 3)


def test_properties_and_objects_returned_by_members(sample):
    sample.Count = 41
    sample.Child.Count = sample.Count + 1
    assert (sample.Count, sample.Child.Count) == (41, 42)
    assert sample.Child == sample.Child
    assert sample.Child != sample
    assert len({sample.Child, sample.Child}) == 1
    assert repr(sample.Child) == "<quorvel.Object _Sample>"


def test_arrays_returned_by_members_keep_their_bounds(sample):
    names = sample.List()
    assert names == ["a", "b", "c"] and names.lbound == 1 and names.ubound == 3
    data = sample.Bytes()
    assert data == b"\x00\n\xff" and data.lbound == 0


def test_component_errors_keep_number_source_and_description(sample):
    with pytest.raises(quorvel.Error) as raised:
        sample.Fail()
    e = raised.value
    assert (e.number, e.source, e.description) == (5, "qvsample.Sample", "asked to fail")
    assert str(e) == "error 5 (qvsample.Sample): asked to fail"


@pytest.mark.parametrize(
    "action, number",
    [
        (lambda s: quorvel.CreateObject("no.Such"), 429),
        (lambda s: s.Nope, 438),
        (lambda s: setattr(s, "Nope", 1), 438),
        (lambda s: setattr(s, "Count", "many"), 13),
        (lambda s: s.Half(40000), 6),
        (lambda s: s.Half("abc"), 13),
        (lambda s: s.Join("a", "b", "c"), 450),
        (lambda s: s.Pad("ab", nosuch=1), 448),
        (lambda s: s.Echo({}, 0), 13),
        (lambda s: s.Echo(10**400, 0), 6),
        (lambda s: s.Echo(quorvel.Array([1], lbound=2**40), 0), 6),
    ],
)
def test_mistakes_raise_the_runtimes_errors(sample, action, number):
    with pytest.raises(quorvel.Error) as raised:
        action(sample)
    assert raised.value.number == number, raised.value


def test_an_unknown_member_is_also_an_attribute_error(sample):
    assert not hasattr(sample, "Nope")
    assert getattr(sample, "Nope", "default") == "default"
    assert hasattr(sample, "count")
    with pytest.raises(AttributeError):
        sample.__no_such_protocol__


def test_an_error_passed_to_a_member_is_the_runtimes_error_object(sample):
    err, seen = sample.Echo(quorvel.Error(26001, "Src", "Desc"), 0)
    assert seen == 9
    assert (err.Number, err.Source, err.Description) == (26001, "Src", "Desc")


def test_a_list_that_holds_itself_is_refused(sample):
    loop = [1]
    loop.append(loop)
    with pytest.raises(RecursionError):
        sample.Echo(loop, 0)
