#!/usr/bin/env bash
# The manual's walk (docs/manual/): builds a new shop from an empty database through the
# program's windows, as docs/manual tells a shop to, on a virtual screen of 1366x768 with a
# window manager, and saves the screens the manual shows into docs/manual/imagens. It fails
# when a window, box or button the manual names does not come, so it also checks that a
# shop's first day still works.
#   scripts/manual.sh            every step, the pictures rewritten
#   scripts/manual.sh --rapido   the first day only (the set-up, the shift opened, a counter
#                                sale and its tickets), no pictures: what test.sh runs
#   scripts/manual.sh ETAPA...   the steps named, in order, on a new database (pictures kept
#                                in the temporary folder, which is left for a look); with
#                                ZQ_MANUAL_PASTA=<that folder>, on the shop of an earlier run
# The database is made as ./run.sh makes it (scripts/banco.sh), in a folder of its own on a
# free port; its server, the screen and the window manager are stopped at the end.
# ZQ_BUILD: the build folder (build), built already with the tests.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${ZQ_BUILD:-$raiz/build}

# The manual's order; the first day is what --rapido runs.
primeiro_dia=(abrir loja usuarios pagamentos impressoras cardapio mesas entrega caixa-abrir balcao)
todas=(abrir loja usuarios pagamentos impressoras cardapio mesas entrega caixa-abrir balcao meia-a-meia
  delivery mesa cozinha despacho sangria fechamento aprovacao relatorios fiscal-online falhas cluster)

modo=completo
etapas=("${todas[@]}")
if [ "${1:-}" = --rapido ]; then
  modo=rapido
  etapas=("${primeiro_dia[@]}")
elif [ $# -gt 0 ]; then
  modo=escolhidas
  etapas=("$@")
fi

for p in "$build/zelquor-manual" "$build/zelquor-config"; do
  [ -x "$p" ] || { echo "Erro: $p não existe: compile com os testes (./test.sh ou scripts/compilar.sh ON)" >&2; exit 1; }
done
for p in Xvfb openbox mariadbd; do
  command -v "$p" >/dev/null || { echo "Erro: falta o programa $p (scripts/dependencias.sh teste)" >&2; exit 1; }
done

if [ -n "${ZQ_MANUAL_PASTA:-}" ]; then
  # Writing a step: the shop of an earlier run goes on (its folder is kept).
  tmp=$ZQ_MANUAL_PASTA
  modo=escolhidas
else
  base_tmp=/dev/shm
  [ -d "$base_tmp" ] && [ -w "$base_tmp" ] || base_tmp=${TMPDIR:-/tmp}
  tmp=$(mktemp -d "$base_tmp/zqmanual.XXXXXX")
fi
dados=$tmp/dados
estacao=$tmp/estacao
imagens=$tmp/imagens
mkdir -p "$dados" "$estacao" "$imagens"
pid_xvfb=
pid_openbox=
parar() {
  [ -n "$pid_openbox" ] && kill "$pid_openbox" 2>/dev/null || true
  [ -n "$pid_xvfb" ] && kill "$pid_xvfb" 2>/dev/null || true
  if [ -f "$dados/zelquor/mariadb.pid" ]; then
    pid=$(cat "$dados/zelquor/mariadb.pid")
    kill -CONT "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  [ "$modo" = escolhidas ] || rm -rf "$tmp"
}
trap parar EXIT

t0=$(date +%s)
porta=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
(cd "$estacao" && XDG_DATA_HOME=$dados ZQ_PORTA=$porta ZQ_BUILD=$build "$raiz/scripts/banco.sh") >"$tmp/banco.log" 2>&1 ||
  { cat "$tmp/banco.log" >&2; exit 1; }
# The walk's printer is a file (a shop's would be /dev/usb/lp0 or a network address).
: >"$estacao/caixa.bin"
# The program finds its pictures and sounds beside its working folder.
ln -sfn "$raiz/images" "$estacao/images"
ln -sfn "$raiz/sound" "$estacao/sound"

exec 3>"$tmp/tela"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
pid_xvfb=$!
exec 3>&-
for _ in $(seq 1 100); do [ -s "$tmp/tela" ] && break; sleep 0.1; done
[ -s "$tmp/tela" ] || { cat "$tmp/xvfb.log" >&2; echo "Erro: o Xvfb não abriu a tela" >&2; exit 1; }
export DISPLAY=:$(head -1 "$tmp/tela")
openbox >"$tmp/openbox.log" 2>&1 &
pid_openbox=$!
sleep 0.5

# The program's own settings: a shop in São Paulo, on the virtual screen.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=America/Sao_Paulo QT_QPA_PLATFORM=xcb
export ZQ_MANUAL_DADOS=$dados/zelquor ZQ_MANUAL_ESTACAO=$estacao
pasta_fotos=$imagens
[ "$modo" = rapido ] && pasta_fotos=

for e in "${etapas[@]}"; do
  inicio=$(date +%s)
  if ! (cd "$estacao" && "$build/zelquor-manual" "$e" $pasta_fotos) >"$tmp/$e.log" 2>&1; then
    cat "$tmp/$e.log" >&2
    echo "Erro: a etapa \"$e\" do manual falhou (imagens e registros em $tmp)" >&2
    modo=escolhidas # leave the folder for a look
    exit 1
  fi
  grep -v '^    foto ' "$tmp/$e.log" | sed 's/^/  /' || true
  echo "$e: $(($(date +%s) - inicio)) s"
done

if [ "$modo" = completo ]; then
  destino=$raiz/docs/manual/imagens
  mkdir -p "$destino"
  rm -f "$destino"/*.png
  cp "$imagens"/*.png "$destino"/
  echo "$(ls "$destino" | wc -l) imagens em docs/manual/imagens"
  # A picture the walk made that no chapter links, or a linked one it did not make.
  python3 "$raiz/scripts/imagensmanual.py" "$raiz" >&2 || { echo "Erro: as imagens e os capítulos do manual não batem" >&2; exit 1; }
elif [ "$modo" = escolhidas ]; then
  echo "Imagens em $imagens"
fi
echo "Manual ($modo): $(($(date +%s) - t0)) s"
