# Stopping the test servers' processes by the ids their start wrote down (sourced by the
# server scripts). On a busy machine a dead server's id is soon given to someone else's
# process, so an id is only trusted while its process is as old as the file that holds it.

# pid_nosso FILE: prints the id in FILE while that process is still the one it names.
pid_nosso() {
  local pid idade escrito
  pid=$(cat "$1" 2>/dev/null) || return 1
  idade=$(ps -o etimes= -p "$pid" 2>/dev/null | tr -d ' ')
  [ -n "$idade" ] || return 1
  escrito=$(stat -c %Y "$1") || return 1
  # Started no later than the file was written, give or take the seconds' rounding.
  [ $(($(date +%s) - idade)) -le $((escrito + 2)) ] || return 1
  echo "$pid"
}

# encerrar FILE [TENTHS]: TERM to the process FILE names, then KILL if it is still there
# after TENTHS tenths of a second (default 100); nothing when it is not ours any more.
encerrar() {
  local pid
  pid=$(pid_nosso "$1") || return 0
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 "${2:-100}"); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
}
