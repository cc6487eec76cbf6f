#!/usr/bin/env bash
# Configures and builds into build/ (used by run.sh and test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
testes=${1:-ON}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_BUILD_TESTS="$testes" >/dev/null
# The moc/uic step only reruns when its stamp is older than what it knows of; a class
# added since the last build would be missed, so let it look again every time (it only
# regenerates what changed).
find build -path '*_autogen/timestamp' -delete 2>/dev/null || true
# ZQ_JOBS limits the parallel jobs when several builds share one machine.
cmake --build build -j"${ZQ_JOBS:-$(nproc)}"
