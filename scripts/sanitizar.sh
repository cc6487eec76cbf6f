#!/usr/bin/env bash
# Builds the service libraries and the tests that need no display (those that link no
# window: QTEST_GUILESS_MAIN or QTEST_APPLESS_MAIN) with the address and undefined-behaviour
# sanitizers into build-sanitizar/, starts private test servers and runs those tests. A
# memory error or undefined behaviour stops the test that met it. Extra arguments go to
# ctest (for example: scripts/sanitizar.sh -E fiscal/ to leave some out).
#
# Too long for CI on a small machine (it builds everything it runs a second time); run it
# before landing a change to the query layer, the money type or a service.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/dependencias.sh teste

dir=build-sanitizar
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
# The sanitizers change what the optimiser sees: their warnings are not the project's.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZQ_BUILD_TESTS=ON -DZQ_AVISOS=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null

# The tests without widgets, by the same mark the build uses to link them to no window (the
# programs testes_<subsystem>_servicos hold them).
alvos=()
nomes=()
for src in tests/*/tst_*.cpp; do
  grep -qE 'QTEST_(GUILESS|APPLESS)_MAIN' "$src" || continue
  sub=$(basename "$(dirname "$src")")
  nome=$(basename "$src" .cpp)
  alvo="testes_${sub}_servicos"
  [[ " ${alvos[*]} " == *" $alvo "* ]] || alvos+=("$alvo")
  nomes+=("${sub}/${nome}")
done
find "$dir" -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build "$dir" -j"${ZQ_JOBS:-$(nproc)}" --target "${alvos[@]}"

raiz=/dev/shm
[ -d "$raiz" ] && [ -w "$raiz" ] || raiz=${TMPDIR:-/tmp}
tmp=$(mktemp -d "$raiz/zqsan.XXXXXX")
projeto=$(pwd)
parar() { "$projeto/tests/support/servidores.sh" stop "$tmp" || true; rm -rf "$tmp"; }
trap parar EXIT
tests/support/servidores.sh start "$tmp"
# shellcheck disable=SC1091
source "$tmp/env"

# Qt and the database driver keep some memory to the end of the process on purpose: leaks
# are not looked for, every other error is.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
filtro=$(IFS='|'; echo "^(${nomes[*]})\$")
cd "$dir" && ctest -j"${ZQ_JOBS:-$(nproc)}" --output-on-failure -R "$filtro" "$@"; rc=$?; cd .. && exit $rc
