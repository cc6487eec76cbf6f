#!/usr/bin/env bash
# Configures and builds into build/ (used by run.sh and test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
testes=${1:-ON}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_BUILD_TESTS="$testes" >/dev/null
cmake --build build -j"$(nproc)"
