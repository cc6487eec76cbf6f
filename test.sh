#!/usr/bin/env bash
# Installs what is missing, builds, runs the fast tier (tests that need no server), then
# starts the private test servers and runs every other test. Extra arguments go to every
# ctest run (for example: ./test.sh -R core/). ZQ_GALERA=1 also runs the cluster set on a
# private three-node Galera cluster.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/dependencias.sh teste
./scripts/compilar.sh ON

# The fast tier first, with no server running and none named in its environment: a test
# of it that needs one fails here, at once.
semservidores=()
for v in $(compgen -e | grep -E '^ZQ_(DB|AMQP|RABBITMQ)_' || true); do semservidores+=(-u "$v"); done
(cd build && env "${semservidores[@]}" ctest -j"${ZQ_JOBS:-$(nproc)}" --output-on-failure --no-tests=ignore \
    -L rapido "$@")

raiz=/dev/shm
[ -d "$raiz" ] && [ -w "$raiz" ] || raiz=${TMPDIR:-/tmp}
tmp=$(mktemp -d "$raiz/zqtest.XXXXXX")
projeto=$(pwd)
parar() { "$projeto/tests/support/servidores.sh" stop "$tmp" || true; rm -rf "$tmp"; }
trap parar EXIT
tests/support/servidores.sh start "$tmp"
# shellcheck disable=SC1091
source "$tmp/env"

# The cluster set (label "galera") runs on a three-node Galera cluster of its own, only when
# asked (ZQ_GALERA=1, as CI does); everything else on the single server.
rc=0
(cd build && ctest -j"${ZQ_JOBS:-$(nproc)}" --output-on-failure --no-tests=ignore -LE 'galera|rapido' "$@") || rc=$?
if [ "${ZQ_GALERA:-}" = 1 ]; then
  parar() {
    "$projeto/tests/support/galera.sh" stop "$tmp" || true
    "$projeto/tests/support/servidores.sh" stop "$tmp" || true
    rm -rf "$tmp"
  }
  tests/support/galera.sh start "$tmp"
  # shellcheck disable=SC1091
  source "$tmp/env-galera"
  (cd build && ZQ_DB_PORT=$ZQ_GALERA_PORT1 ZQ_DB_USER=$ZQ_GALERA_USER ZQ_DB_PASS=$ZQ_GALERA_PASS \
    ZQ_DB_SOCKET=$tmp/galera/n1/sock ctest -j1 --output-on-failure --no-tests=ignore -L galera "$@") || rc=$?
fi
exit $rc
