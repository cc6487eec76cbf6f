#!/usr/bin/env bash
# Configures and builds into build/ (used by run.sh and test.sh).
#   compilar.sh OFF              the program alone (run.sh); a build folder with the tests
#                                keeps them configured and builds the program alone
#   compilar.sh ON               the program, the tests and the benches
#   compilar.sh ON -R <regex>    only what the tests CTest selects with these arguments run
#                                (the manual's walk: zelquor-manual)
# ZQ_JOBS limits the parallel jobs (several builds on one machine).
set -euo pipefail
cd "$(dirname "$0")/.."
testes=${1:-ON}
shift || true
so_programa=0
if [ "$testes" = OFF ] && grep -qs '^ZQ_BUILD_TESTS:BOOL=ON' build/CMakeCache.txt; then
  # A build folder that already has the tests keeps them (a later ctest runs what it sees);
  # the program alone is built.
  testes=ON
  so_programa=1
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_BUILD_TESTS="$testes" >/dev/null
# The moc/uic step only reruns when its stamp is older than what it knows of; a class
# added since the last build would be missed, so let it look again every time (it only
# regenerates what changed).
find build -path '*_autogen/timestamp' -delete 2>/dev/null || true

alvos=()
if [ "$testes" = ON ] && [ $# -gt 0 ]; then
  # The programs of the selected tests (a test's command is its program), and the helper
  # program some tests start.
  mapfile -t alvos < <(ctest --test-dir build --show-only=json-v1 "$@" | python3 -c '
import json, os, sys
alvos = set()
for t in json.load(sys.stdin).get("tests", []):
    cmd = t.get("command") or []
    if cmd and os.path.basename(os.path.dirname(cmd[0])) == "tests":
        alvos.add(os.path.basename(cmd[0]))
    elif cmd and os.path.basename(cmd[0]) == "manual.sh":
        alvos.add("zelquor-manual")
print("\n".join(sorted(alvos)))')
  [ ${#alvos[@]} -gt 0 ] && alvos+=(zelquor-config)
  [ ${#alvos[@]} -gt 0 ] || exit 0
  echo "Compilando só: ${alvos[*]}"
  cmake --build build -j"${ZQ_JOBS:-$(nproc)}" --target "${alvos[@]}"
  exit 0
fi
if [ $so_programa = 1 ]; then
  cmake --build build -j"${ZQ_JOBS:-$(nproc)}" --target zelquor zelquor-config
  exit 0
fi
cmake --build build -j"${ZQ_JOBS:-$(nproc)}"
