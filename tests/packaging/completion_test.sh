#!/usr/bin/env bash
# The bash completion of qv (packaging/qv.bash) against the qv of the build
# tree: commands, options, programmatic names, members and settings.
#   completion_test.sh COMPLETION_FILE      (qv on PATH, components on QV_COMPONENT_PATH)
set -uo pipefail
source /usr/share/bash-completion/bash_completion
source "$1"

failures=0
# expect "WORD WORD ..." -- the words of the line (the last is completed)
expect() {
  local want=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _qv
  local got="${COMPREPLY[*]}"
  if [ "$got" != "$want" ]; then
    echo "FAIL: '$*' completed to '$got', expected '$want'"
    failures=$((failures + 1))
  fi
}

expect "--help --version" qv --
expect "sav settings" qv s
expect "reg register" qv re
expect "unpublish unregister" qv help un
expect "qvhelper.GUID" qv call qvhelper.G
expect "Generate" qv call qvhelper.GUID ""
expect "EnumerateSections EnumerateValues" qv call QVHELPER.registry Enum
expect "qvsample.Sample" qv call qvsa
expect "Join" qv call qvsample.Sample J
expect "Count" qv call qvsample.Sample Cou   # the property read, once
expect "qvhelper" qv classes qvhe
expect "--protocol --proxy --proxy-user" qv collect --pr
expect "FTP HTTP" qv collect --protocol ""
expect "--dictionary --id --quiet" qv sav --
expect "--guid" qv publish --gu
expect "query add delete export import" qv reg ""
expect "REG_DWORD" qv reg add HKCU /t REG_DW
expect "HKCR HKCU HKLM HKU" qv reg query hk
expect "/v /ve /va /f" qv reg delete HKCU /

[ $failures -eq 0 ] && echo "all completions as expected"
exit $((failures > 0))
