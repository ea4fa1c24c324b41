#!/usr/bin/env bash
# The generated qv(1) page: man renders it without a warning, and it
# describes every command that `qv help` lists and every exit status.
#   manual_test.sh QV MANUAL.1.gz
set -uo pipefail
qv=$1 manual=$2
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

warnings=$(MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man --warnings: $warnings"
page=$(MANWIDTH=200 MANPAGER=cat man -l "$manual" 2>/dev/null)

commands=$("$qv" help | sed -n 's/^  qv \([a-z]\+\).*/\1/p' | sort -u)
[ -n "$commands" ] || fail "qv help lists no commands"
for command in $commands; do
  # Each command opens an entry of COMMANDS ("       NAME ..." or ", NAME").
  grep -qE "^       ($command|[a-z]+ .*, $command)( |\$)" <<<"$page" ||
    fail "the manual does not describe 'qv $command'"
done
for status in 0 1 2; do
  grep -qE "^ *[│|]$status +[│|]" <<<"$page" || fail "the manual's exit status table lacks $status"
done

[ $failures -eq 0 ] && echo "the manual describes all $(wc -w <<<"$commands") commands"
exit $((failures > 0))
