#!/usr/bin/env bash
# The test servers for a day of work: started once, left running, used by every ./test.sh
# and by ctest by hand until stopped.
#   scripts/servidores-dev.sh start    starts them (or says they are up)
#   scripts/servidores-dev.sh stop     stops them and removes their data
#   scripts/servidores-dev.sh status   says whether they answer
#   source <(scripts/servidores-dev.sh env)   their settings in this shell, for ctest by hand
# ZQ_SERVIDORES_DEV: their folder (default /dev/shm/zelquor-teste-<user>).
set -euo pipefail
cd "$(dirname "$0")/.."

base=${ZQ_SERVIDORES_DEV:-/dev/shm/zelquor-teste-$(id -un)}
[ -d /dev/shm ] && [ -w /dev/shm ] || base=${ZQ_SERVIDORES_DEV:-${TMPDIR:-/tmp}/zelquor-teste-$(id -un)}

no_ar() {
  [ -f "$base/env" ] && mariadb-admin --no-defaults -S "$base/mariadb/sock" -u root ping >/dev/null 2>&1
}

case ${1:-status} in
  start)
    if no_ar; then
      echo "Servidores de teste já no ar em $base"
      exit 0
    fi
    ./scripts/dependencias.sh teste
    tests/support/servidores.sh stop "$base" >/dev/null 2>&1 || true
    rm -rf "$base"
    tests/support/servidores.sh start "$base"
    echo "Servidores de teste no ar em $base (./test.sh e 'source <($0 env)' os usam)"
    ;;
  stop)
    tests/support/servidores.sh stop "$base" || true
    rm -rf "$base"
    ;;
  status)
    if no_ar; then echo "no ar: $base"; else echo "parados"; exit 1; fi
    ;;
  env)
    no_ar || { echo "echo 'servidores de teste parados: rode $0 start' >&2; false"; exit 1; }
    cat "$base/env"
    ;;
  pasta)
    echo "$base"
    ;;
  *) echo "uso: $0 start|stop|status|env" >&2; exit 2 ;;
esac
