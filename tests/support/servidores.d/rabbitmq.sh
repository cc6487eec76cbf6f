#!/usr/bin/env bash
# Private RabbitMQ node for the broker tests: its own node name, epmd, AMQP and
# distribution ports, data and log folders, all under $ZQ_SERVIDORES_BASE/rabbitmq.
#   rabbitmq.sh start   -> starts it, waits until the AMQP port answers, appends exports
#                          (ZQ_AMQP_HOST, ZQ_AMQP_PORT, ZQ_AMQP_USER, ZQ_AMQP_PASS,
#                          ZQ_RABBITMQ_DIR) to $ZQ_SERVIDORES_BASE/env
#   rabbitmq.sh stop    -> stops the node and its epmd by their process ids
# The tests that stop and start the broker call this script with their own
# ZQ_SERVIDORES_BASE, so the shared node is never disturbed.
set -euo pipefail

acao=${1:?start|stop}
base=${ZQ_SERVIDORES_BASE:?pasta}
dir=$base/rabbitmq
# shellcheck source=../processos.sh
. "$(dirname "$0")/../processos.sh"

# Three free loopback ports, held open together so they differ.
portas_livres() {
  /usr/bin/python3 -I -S -c '
import socket
ss = [socket.socket() for _ in range(3)]
for s in ss: s.bind(("127.0.0.1", 0))
print(" ".join(str(s.getsockname()[1]) for s in ss))'
}

porta_responde() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

start() {
  if ! command -v epmd >/dev/null || [ ! -x /usr/lib/rabbitmq/bin/rabbitmq-server ]; then
    echo "rabbitmq-server não instalado: testes de broker sem servidor" >&2
    return 0
  fi
  mkdir -p "$dir/mnesia" "$dir/log" "$dir/home"
  echo '[].' >"$dir/enabled_plugins"
  : >"$dir/rabbitmq-env.conf"
  # Erlang-term settings load faster than the newer format. No disk alarm on a nearly
  # full /dev/shm; warnings only in the log.
  cat >"$dir/rabbitmq.config" <<'CONF'
[{rabbit, [{disk_free_limit, 1},
           {log, [{console, [{enabled, false}]}, {file, [{level, warning}]}]}]}].
CONF
  local porta epmd dist
  if [ -f "$dir/portas" ]; then
    # A restart keeps the ports, so clients find the node where it was.
    read -r porta epmd dist <"$dir/portas"
  else
    portas_livres >"$dir/portas"
    read -r porta epmd dist <"$dir/portas"
  fi

  local como=()
  if [ "$(id -u)" -eq 0 ]; then
    # As root the node must run as the rabbitmq user, which must own what it writes
    # and be able to reach it through the run's (private) folder.
    chown -R rabbitmq:rabbitmq "$dir"
    chmod a+x "$base"
    como=(setpriv --reuid=rabbitmq --regid=rabbitmq --init-groups)
  fi

  # An epmd of our own, on its own port: the node and its tools find it through
  # ERL_EPMD_PORT, and stopping it cannot touch anyone else's nodes.
  "${como[@]}" epmd -port "$epmd" -address 127.0.0.1 >/dev/null 2>&1 &
  echo $! >"$dir/epmd.pid"

  "${como[@]}" env -i PATH="$PATH" HOME="$dir/home" LANG=C.UTF-8 \
    ERL_EPMD_PORT="$epmd" \
    RABBITMQ_CONF_ENV_FILE="$dir/rabbitmq-env.conf" \
    RABBITMQ_NODENAME="zq$porta@localhost" \
    RABBITMQ_NODE_IP_ADDRESS=127.0.0.1 \
    RABBITMQ_NODE_PORT="$porta" \
    RABBITMQ_DIST_PORT="$dist" \
    RABBITMQ_CONFIG_FILE="$dir/rabbitmq.config" \
    RABBITMQ_MNESIA_BASE="$dir/mnesia" \
    RABBITMQ_LOG_BASE="$dir/log" \
    RABBITMQ_FEATURE_FLAGS_FILE="$dir/feature_flags" \
    RABBITMQ_ENABLED_PLUGINS_FILE="$dir/enabled_plugins" \
    RABBITMQ_PID_FILE="$dir/node.pid" \
    RABBITMQ_SERVER_ADDITIONAL_ERL_ARGS="-start_epmd false" \
    /usr/lib/rabbitmq/bin/rabbitmq-server >"$dir/log/saida.log" 2>&1 &
  echo $! >"$dir/server.pid"

  local ok=0
  for _ in $(seq 1 300); do
    if porta_responde "$porta"; then ok=1; break; fi
    kill -0 "$(cat "$dir/server.pid")" 2>/dev/null || break
    sleep 0.1
  done
  if [ $ok -ne 1 ]; then
    echo "rabbitmq não respondeu na porta $porta; veja $dir/log" >&2
    tail -n 30 "$dir/log/saida.log" >&2 || true
    stop
    return 1
  fi
  cat >>"$base/env" <<ENV
export ZQ_AMQP_HOST=127.0.0.1
export ZQ_AMQP_PORT=$porta
export ZQ_AMQP_USER=guest
export ZQ_AMQP_PASS=guest
export ZQ_RABBITMQ_DIR=$dir
ENV
}

stop() {
  # The wrapper shell stops the VM on TERM; the VM's own pid is killed too in case
  # the wrapper is already gone.
  if [ -f "$dir/server.pid" ]; then
    encerrar "$dir/server.pid"
    rm -f "$dir/server.pid"
  fi
  if [ -f "$dir/node.pid" ]; then
    encerrar "$dir/node.pid"
    rm -f "$dir/node.pid"
  fi
  if [ -f "$dir/epmd.pid" ]; then
    encerrar "$dir/epmd.pid"
    rm -f "$dir/epmd.pid"
  fi
}

case $acao in
  start) start ;;
  stop) stop ;;
  *) echo "uso: $0 start|stop" >&2; exit 2 ;;
esac
