#!/usr/bin/env bash
# Installs what is missing, builds, starts the shop's local MariaDB (data kept between
# runs), creates the shop database on the first run, writes config.conf and starts zelquor.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/dependencias.sh
if [ ! -x build/zelquor ]; then
  echo "Compilando o programa pela primeira vez: leva uns 2 minutos com 2 processadores, menos com mais."
fi
./scripts/compilar.sh OFF
./scripts/banco.sh

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Sem tela gráfica (DISPLAY vazio): banco pronto, config.conf gravado; rode build/zelquor numa sessão gráfica."
  exit 0
fi
exec build/zelquor
