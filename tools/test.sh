#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test. Usage: tools/test.sh [ctest options]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
qv_ensure_packages
qv_ensure_test_locale

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQV_SANITIZE=ON -DQV_WERROR=ON -DQV_BUILD_BENCH=OFF >/dev/null
cmake --build build-test

# The sanitizers must not hide failures behind exit codes of their own.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
log=build-test/ctest.log
set +e
(cd build-test && ctest --output-on-failure -j2 "$@") 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
# End with CTest's summary line, whatever CTest printed after it.
grep -E '[0-9]+% tests passed' "$log" | tail -1
exit "$status"
