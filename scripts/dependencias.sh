#!/usr/bin/env bash
# Installs the Debian packages the program (and, with "teste", its tests) needs,
# only those missing.
set -euo pipefail

pacotes=(
  cmake ninja-build g++ pkg-config ccache python3 libsodium-dev
  qtbase5-dev libqt5sql5-mysql libqt5serialport5-dev qtmultimedia5-dev
  libquazip1-qt5-dev librabbitmq-dev qttranslations5-l10n
  mariadb-server mariadb-client mariadb-plugin-mroonga fonts-sil-andika
)
if [ "${1:-}" = "teste" ]; then
  pacotes+=(rabbitmq-server amqp-tools socat python3-aiosmtpd openssl poppler-utils)
  # The manual's walk: a virtual screen and a window manager.
  pacotes+=(xvfb openbox)
  # The cluster set: a three-node Galera cluster with rsync state transfer.
  pacotes+=(galera-4 rsync lsof)
fi

faltando=()
for p in "${pacotes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltando+=("$p")
done
[ ${#faltando[@]} -eq 0 ] && exit 0

echo "Instalando: ${faltando[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
# Package scripts must not start system-wide services on a developer machine or in CI.
politica=/usr/sbin/policy-rc.d
criou_politica=0
if [ ! -e "$politica" ]; then
  printf '#!/bin/sh\nexit 101\n' | "${sudo_cmd[@]}" tee "$politica" >/dev/null
  "${sudo_cmd[@]}" chmod +x "$politica"
  criou_politica=1
fi
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${faltando[@]}"
[ $criou_politica -eq 1 ] && "${sudo_cmd[@]}" rm -f "$politica"
exit 0
