#!/usr/bin/env bash
# Builds the libraries and the qv host, then runs the demo script, which
# exercises every class and prints what it did.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
qv_ensure_packages

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_BUILD_TESTS=OFF >/dev/null
cmake --build build
# The demo writes settings and a log: into a scratch registry and data
# folder, unless you name your own.
scratch=$(mktemp -d)
export QV_REGISTRY_DIR=${QV_REGISTRY_DIR:-$scratch/registry}
export XDG_DATA_HOME=${XDG_DATA_HOME:-$scratch/data}
exec build/bin/qv run examples/demo.lua "$@"
