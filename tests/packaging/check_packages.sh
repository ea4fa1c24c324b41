#!/usr/bin/env bash
# Installs the Debian packages of a build the way a user does
# (apt-get install ./...deb), checks what the install promises, removes and
# purges them, and checks that nothing is left: no files, no registrations,
# no registry folder the packages made.
#
#   tests/packaging/check_packages.sh BUILD_DIR     (packages in BUILD_DIR/packages)
#
# Needs root. Leaves the machine as it found it, also when a check fails.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: check_packages.sh BUILD_DIR}" && pwd)
[ "$(id -u)" -eq 0 ] || { echo "check_packages.sh: needs root (apt-get install)" >&2; exit 1; }
shopt -s nullglob
debs=("$build"/packages/*.deb)
[ ${#debs[@]} -gt 0 ] || { echo "check_packages.sh: no packages in $build/packages" >&2; exit 1; }
names=()
for deb in "${debs[@]}"; do names+=("$(dpkg-deb --field "$deb" Package)"); done

export DEBIAN_FRONTEND=noninteractive
# The machine's registry and the installed components, as a user has them.
unset QV_REGISTRY_DIR QV_COMPONENT_PATH PYTHONPATH LD_LIBRARY_PATH
work=$(mktemp -d)
chmod 755 "$work"
registry_existed=0
[ -e /var/lib/quorvel ] && registry_existed=1
built_qv=$build/bin/qv  # reads the registry once the packages are gone
user_key='HKLM\Software\QuorvelPackageCheck'

purge() {
  local installed=()
  for name in "${names[@]}"; do
    dpkg-query -W -f='${Status}\n' "$name" 2>/dev/null | grep -qv "not-installed" && installed+=("$name")
  done
  [ ${#installed[@]} -eq 0 ] || apt-get purge -y -qq "${installed[@]}" >"$work/purge.log" 2>&1
}
cleanup() {
  "$built_qv" reg delete "$user_key" /f >/dev/null 2>&1 || true
  purge || cat "$work/purge.log" >&2
  # A run that stopped half-way may leave its own traces in the registry
  # folder; when there was none before, all of it is this run's.
  [ $registry_existed -eq 1 ] || rm -rf /var/lib/quorvel
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
step() { echo "-- $*"; }
quiet() { "$@" >"$work/out.log" 2>&1 || { cat "$work/out.log" >&2; fail "$*"; }; }

# Left over from a run that stopped half-way.
purge

step "apt-get install ${debs[*]##*/}"
quiet apt-get install -y -qq --no-install-recommends "${debs[@]}"
version=$(dpkg-query -W -f='${Version}' quorvel-tools)
components=$(dpkg -L libquorvel | grep '/quorvel$' | head -1)

step "qv --version, qv classes"
[ "$(qv --version)" = "qv (Quorvel) $version" ] || fail "qv --version: $(qv --version)"
qv classes >"$work/classes" || fail "qv classes"
mapfile -t progids < <(sed -n 's/^  \([^ ]*\.[^ ]*\)  class .*/\1/p' "$work/classes")
[ ${#progids[@]} -gt 0 ] || fail "qv classes lists no class"
grep -q "^qvhelper .*  $components/libqvhelper.so\$" "$work/classes" ||
  fail "qvhelper is not listed from $components"

# Every class qv classes lists is registered, at its installed library.
registered() {  # qv program, progid
  "$1" reg query "HKCR\\$2\\CLSID" /ve >/dev/null 2>&1
}
check_all_registered() {
  for progid in "${progids[@]}"; do
    registered qv "$progid" || fail "$progid is not registered"
  done
  local clsid
  clsid=$(qv reg query 'HKCR\qvhelper.GUID\CLSID' /ve | awk '/REG_SZ/ { print $3 }')
  qv reg query "HKCR\\CLSID\\$clsid\\InprocServer32" /ve | grep -q "$components/libqvhelper.so" ||
    fail "qvhelper.GUID is registered elsewhere than $components"
}
check_none_registered() {
  for progid in "${progids[@]}"; do
    ! registered "$built_qv" "$progid" || fail "$progid is still registered"
  done
}
step "registrations of ${#progids[@]} classes"
check_all_registered
# A setting of the user's in the machine's hive, which removal must keep.
quiet qv reg add "$user_key" /v Kept /d yes /f

step "as another user"
out=$(cd "$work" && runuser -u nobody -- env HOME="$work" qv call qvhelper.GUID Generate) ||
  fail "qv call as nobody"
[[ $out =~ ^[0-9A-F]{32}$ ]] || fail "qv call as nobody printed: $out"

step "man qv"
[ "$(man -w qv)" = /usr/share/man/man1/qv.1.gz ] || fail "man -w qv: $(man -w qv)"
MANPAGER=cat MANWIDTH=80 man qv 2>/dev/null | grep -q "^EXIT STATUS" || fail "man qv"

step "bash completion"
completed=$(bash -c 'source /usr/share/bash-completion/bash_completion
  __load_completion qv || exit 1
  COMP_WORDS=(qv call qvhelper.G) COMP_CWORD=2 COMP_LINE="qv call qvhelper.G" COMP_POINT=18
  _qv && echo "${COMPREPLY[*]}"')
[ "$completed" = qvhelper.GUID ] || fail "completing 'qv call qvhelper.G' gave: $completed"

step "an installed example"
quiet qv run /usr/share/doc/quorvel-tools/examples/word_report.lua "$work/report.docx"
[ "$(head -c 2 "$work/report.docx")" = PK ] || fail "the example wrote no .docx"
examples=/usr/share/doc/quorvel-tools/examples
quiet qv run "$examples/survey_report.lua" "$examples/sample-survey.xml" "$work/survey-report.docx"
[ "$(head -c 2 "$work/survey-report.docx")" = PK ] || fail "the survey report example wrote no .docx"

step "python3 -c 'import quorvel ...'"
if [[ " ${names[*]} " == *" python3-quorvel "* ]]; then
  out=$(cd "$work" && /usr/bin/python3 -c \
    "import quorvel; print(quorvel.CreateObject('qvhelper.GUID').Generate())") || fail "python3 import"
  [[ $out =~ ^[0-9A-F]{32}$ ]] || fail "the Python one-liner printed: $out"
  quiet /usr/bin/python3 /usr/share/doc/python3-quorvel/examples/export_sav.py "$work/survey.sav"
  if grep -q '^  qvofcmed\.WordReport ' "$work/classes"; then
    (cd "$work" && quiet /usr/bin/python3 /usr/share/doc/python3-quorvel/examples/word_report.py \
      "$work/report-py.docx")
  fi
fi

step "a C++ consumer against libquorvel-dev (CMake and pkg-config)"
quiet cmake -S "$src/tests/install/consumer" -B "$work/consumer" -G Ninja
quiet cmake --build "$work/consumer"
[[ $("$work/consumer/consumer") =~ ^[0-9A-F]{32}$ ]] || fail "the CMake consumer"
# shellcheck disable=SC2046
quiet c++ -std=c++20 "$src/tests/install/consumer/consumer.cpp" $(pkg-config --cflags --libs quorvel) \
  -o "$work/consumer_pc"
[[ $("$work/consumer_pc") =~ ^[0-9A-F]{32}$ ]] || fail "the pkg-config consumer"

step "apt-get remove quorvel-tools: the registrations go, the user's setting stays"
quiet apt-get remove -y -qq quorvel-tools
check_none_registered
"$built_qv" reg query "$user_key" /v Kept 2>&1 | grep -q "Kept *REG_SZ *yes" ||
  fail "the user's setting in the machine's hive is lost"
quiet "$built_qv" reg delete "$user_key" /f

step "install it again, then apt-get purge everything"
quiet apt-get install -y -qq --no-install-recommends "$build"/packages/quorvel-tools_*.deb
check_all_registered
quiet apt-get purge -y -qq "${names[@]}"
check_none_registered
# With the user's key gone, the hive held nothing but the registrations.
[ ! -e /var/lib/quorvel/hklm.sqlite ] || [ $registry_existed -eq 1 ] ||
  fail "the emptied machine hive is left after purge"
for left in /usr/bin/qv "$components" /usr/share/man/man1/qv.1.gz /usr/include/quorvel \
  /usr/share/bash-completion/completions/qv /usr/lib/python3/dist-packages/quorvel.*.so \
  /usr/share/doc/libquorvel /usr/share/doc/quorvel-tools; do
  [ ! -e "$left" ] || fail "$left is left after purge"
done
if [ $registry_existed -eq 0 ] && [ -e /var/lib/quorvel ]; then
  fail "/var/lib/quorvel is left after purge: $(ls -A /var/lib/quorvel)"
fi
echo "packages: installed, checked, removed and purged cleanly"
