#!/usr/bin/env bash
# Installs what is missing, builds, starts the private test servers and runs every test.
# Extra arguments go to ctest (for example: ./test.sh -R core/).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/dependencias.sh teste
./scripts/compilar.sh ON

raiz=/dev/shm
[ -d "$raiz" ] && [ -w "$raiz" ] || raiz=${TMPDIR:-/tmp}
tmp=$(mktemp -d "$raiz/zqtest.XXXXXX")
projeto=$(pwd)
parar() { "$projeto/tests/support/servidores.sh" stop "$tmp" || true; rm -rf "$tmp"; }
trap parar EXIT
tests/support/servidores.sh start "$tmp"
# shellcheck disable=SC1091
source "$tmp/env"

cd build && ctest -j"${ZQ_JOBS:-$(nproc)}" --output-on-failure "$@"; rc=$?; cd .. && exit $rc
