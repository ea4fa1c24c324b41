#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, -DQV_FUZZ=ON, in build-fuzz) and runs
# one or all of them, each for SECONDS, on its checked-in corpus.
#
#   tools/fuzz.sh [TARGET|all] [SECONDS]      (defaults: all, 30)
#
# Targets are the folders of fuzz/corpus. Inputs that add coverage collect
# in build-fuzz/corpus/TARGET (the checked-in seeds stay as they are); a
# crash, leak, timeout or memory blow-up is written to
# build-fuzz/artifacts/TARGET/ and makes the script exit 1 after the other
# targets have run. Each target runs as one process (-jobs 1: the machines
# are shared). QV_FUZZ_ARGS adds libFuzzer options.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
qv_ensure_packages

target=${1:-all}
seconds=${2:-30}
# Absolute paths: a target may change its working folder.
build=$PWD/build-fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON \
  -DQV_BUILD_TESTS=OFF -DQV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzzers -- -j"${QV_FUZZ_BUILD_JOBS:-2}"

if [ "$target" = all ]; then
  targets=$(ls fuzz/corpus)
elif [ -d "fuzz/corpus/$target" ]; then
  targets=$target
else
  echo "unknown target $target; targets: $(ls fuzz/corpus | tr '\n' ' ')" >&2
  exit 2
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
summary=()
for t in $targets; do
  mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
  log="$build/artifacts/$t/fuzz.log"
  echo "== $t: $seconds s"
  set +e
  # shellcheck disable=SC2086
  "$build/bin/fuzz_$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=3072 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$t/" ${QV_FUZZ_ARGS:-} \
    "$build/corpus/$t" "$PWD/fuzz/corpus/$t" >"$log" 2>&1
  rc=$?
  set -e
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  cov=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.*ft: \([0-9]*\).*/\1/p' <<<"$last")
  if [ $rc -eq 0 ]; then
    verdict=ok
  else
    verdict="FAILED (exit $rc; see $log and $build/artifacts/$t/)"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|[a-z_]+: )' "$log" | head -5 >&2 || true
    status=1
  fi
  summary+=("$(printf '%-16s runs %-10s edges %-6s features %-7s %s' "$t" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$verdict")")
done
printf '%s\n' "${summary[@]}"
exit $status
