#!/usr/bin/env bash
# Builds the libraries and the qv host, then runs the demo script, which
# exercises every class and prints what it did.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
qv_ensure_packages

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF >/dev/null
cmake --build build
exec build/bin/qv run examples/demo.lua "$@"
