"""The Python examples of the README, run as a user runs them, their files
read back with the programs that own the formats."""
import os
import subprocess
import sys

import pytest

import quorvel

EXAMPLES = os.path.join(os.environ.get("QV_SOURCE_DIR", ""), "examples")


def run_example(name, *args, cwd):
    return subprocess.run([sys.executable, os.path.join(EXAMPLES, name), *args], cwd=cwd,
                          capture_output=True, text=True, timeout=120)


def test_export_sav_writes_a_file_readstat_reads(tmp_path):
    out = tmp_path / "survey.sav"
    r = run_example("export_sav.py", str(out), cwd=tmp_path)
    assert r.returncode == 0, r.stderr
    assert r.stdout == f"wrote 3 cases to {out}\n"
    data = subprocess.run(["readstat", str(out), "-"], capture_output=True, text=True, check=True)
    rows = data.stdout.splitlines()
    assert rows[0] == '"id","q1","comment"'
    assert rows[1:] == ['1.000000,5.000000,"Great service"', '2.000000,3.000000,""',
                        '3.000000,4.000000,"Quick delivery, friendly staff"']


def test_word_report_writes_a_document_python_docx_reads(tmp_path):
    try:
        quorvel.CreateObject("qvofcmed.WordReport")
    except quorvel.Error as e:
        pytest.skip(f"the report library is not built here: {e}")
    out = tmp_path / "report.docx"
    r = run_example("word_report.py", str(out), cwd=tmp_path)
    assert r.returncode == 0, r.stderr + r.stdout
    import docx  # python3-docx, Debian's

    # A page break typed before a heading is part of its paragraph ("\n").
    texts = [p.text.strip() for p in docx.Document(str(out)).paragraphs]
    assert "Customer Satisfaction Survey" in texts
    assert "Results" in texts and "Comments" in texts
    assert any("How satisfied were you" in t for t in texts)
    assert not (tmp_path / "qvofcmed.log").exists()
