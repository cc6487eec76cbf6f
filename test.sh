#!/usr/bin/env bash
# Installs what is missing, builds, runs the fast tier (tests that need no server) while the
# private test servers start, then every other test. Extra arguments go to every ctest run
# and choose what is built: ./test.sh -R sales/tst_venda builds and runs that test's
# program only. The servers of scripts/servidores-dev.sh are used when they are up; else
# private ones are started and stopped. ZQ_GALERA=1 also runs the cluster set on a private
# three-node Galera cluster, started while the other tests run. ZQ_JOBS: parallel jobs.
set -euo pipefail
cd "$(dirname "$0")"
projeto=$(pwd)
jobs=${ZQ_JOBS:-$(nproc)}
t0=$(date +%s)
./scripts/dependencias.sh teste
./scripts/compilar.sh ON "$@"
t_build=$(date +%s)

raiz=/dev/shm
[ -d "$raiz" ] && [ -w "$raiz" ] || raiz=${TMPDIR:-/tmp}
tmp=$(mktemp -d "$raiz/zqtest.XXXXXX")
proprios=0
parar() {
  [ "${ZQ_GALERA:-}" = 1 ] && { "$projeto/tests/support/galera.sh" stop "$tmp" >/dev/null 2>&1 || true; }
  [ $proprios = 1 ] && { "$projeto/tests/support/servidores.sh" stop "$tmp" >/dev/null 2>&1 || true; }
  rm -rf "$tmp"
}
trap parar EXIT

# The servers start while the fast tier runs, with none of them named in its environment:
# a test of that tier that reaches for one fails at once.
if ./scripts/servidores-dev.sh status >/dev/null 2>&1; then
  ./scripts/servidores-dev.sh env >"$tmp/env"
  echo "Usando os servidores de teste de $(./scripts/servidores-dev.sh pasta)"
  pid_servidores=
else
  proprios=1
  tests/support/servidores.sh start "$tmp" >"$tmp/servidores.log" 2>&1 &
  pid_servidores=$!
fi
semservidores=()
for v in $(compgen -e | grep -E '^ZQ_(DB|AMQP|RABBITMQ)_' || true); do semservidores+=(-u "$v"); done
rc=0
(cd build && env "${semservidores[@]}" ctest -j"$jobs" --output-on-failure --no-tests=ignore \
    -L rapido "$@") 2>&1 | tee build/ctest-rapido.log || rc=1
t_rapido=$(date +%s)
if [ -n "$pid_servidores" ] && ! wait "$pid_servidores"; then
  cat "$tmp/servidores.log" >&2
  exit 1
fi
# shellcheck disable=SC1091
source "$tmp/env"

# The cluster starts while the other tests run; its set runs after them, one at a time.
pid_galera=
if [ "${ZQ_GALERA:-}" = 1 ]; then
  tests/support/galera.sh start "$tmp" >"$tmp/galera.log" 2>&1 &
  pid_galera=$!
fi

# Tests that mostly wait (time-outs of silent servers, stuck devices, brokers going away:
# label "espera") run beside the others, four at a time, in a ctest of their own; every
# other test takes one of the $jobs processor slots. The second ctest runs from the tests'
# folder, so that each keeps its own logs and cost data.
(cd build/tests && ctest -j4 --output-on-failure --no-tests=ignore -L espera -LE 'galera|rapido' "$@") \
  >build/ctest-espera.log 2>&1 &
pid_espera=$!
(cd build && ctest -j"$jobs" --output-on-failure --no-tests=ignore -LE 'galera|rapido|espera' "$@") 2>&1 |
  tee build/ctest-principal.log || rc=1
wait "$pid_espera" || rc=1
cat build/ctest-espera.log
t_principal=$(date +%s)

: >build/ctest-galera.log
if [ -n "$pid_galera" ]; then
  if wait "$pid_galera"; then
    # shellcheck disable=SC1091
    source "$tmp/env-galera"
    (cd build && ZQ_DB_PORT=$ZQ_GALERA_PORT1 ZQ_DB_USER=$ZQ_GALERA_USER ZQ_DB_PASS=$ZQ_GALERA_PASS \
      ZQ_DB_SOCKET=$tmp/galera/n1/sock ctest -j1 --output-on-failure --no-tests=ignore -L galera "$@") \
      2>&1 | tee build/ctest-galera.log || rc=1
  else
    cat "$tmp/galera.log" >&2
    rc=1
  fi
fi
t_fim=$(date +%s)

echo
echo "== Tempos"
echo "compilação: $((t_build - t0)) s; camada rápida: $((t_rapido - t_build)) s;" \
  "testes com servidores: $((t_principal - t_rapido)) s; cluster: $((t_fim - t_principal)) s;" \
  "total: $((t_fim - t0)) s"
echo "== Os 15 testes mais demorados"
cat build/ctest-rapido.log build/ctest-principal.log build/ctest-espera.log build/ctest-galera.log |
  sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/p' | sort -rn |
  awk 'NR <= 15 {printf "%8.1f s  %s\n", $1, $2}' # reads all: head would end sort early (141 under pipefail)
exit $rc
