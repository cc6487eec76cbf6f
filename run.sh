#!/usr/bin/env bash
# Installs what is missing, builds, starts the shop's local MariaDB (data kept between
# runs), creates the shop database on the first run, writes config.conf and starts zelquor.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/dependencias.sh
./scripts/compilar.sh OFF

dados=${XDG_DATA_HOME:-$HOME/.local/share}/zelquor
porta=${ZQ_PORTA:-3399}
base=zelquor
usuario=$(id -un)
mkdir -p "$dados"

if [ ! -d "$dados/mariadb" ]; then
  echo "Criando o banco de dados em $dados/mariadb"
  mariadb-install-db --no-defaults --datadir="$dados/mariadb" --user="$usuario" \
    --auth-root-authentication-method=normal >"$dados/install.log" 2>&1
  novo=1
else
  novo=0
fi

if ! mariadb-admin --no-defaults -S "$dados/mysql.sock" -u root ping >/dev/null 2>&1; then
  mariadbd --no-defaults --datadir="$dados/mariadb" --socket="$dados/mysql.sock" \
    --port="$porta" --bind-address=127.0.0.1 --user="$usuario" \
    --log-error="$dados/mariadb.log" --pid-file="$dados/mariadb.pid" >/dev/null 2>&1 &
  for _ in $(seq 1 120); do
    mariadb-admin --no-defaults -S "$dados/mysql.sock" -u root ping >/dev/null 2>&1 && break
    sleep 0.25
  done
fi
sql() { mariadb --no-defaults -S "$dados/mysql.sock" -u root "$@"; }
# The customer search's n-gram index needs the Mroonga engine; without it the search reads
# every customer, as before.
if ! sql -N -e "select 1 from information_schema.engines where engine='Mroonga' and support in ('YES', 'DEFAULT')" | grep -q 1; then
  sql -e "INSTALL SONAME 'ha_mroonga'" >/dev/null 2>&1 || echo "Aviso: sem o Mroonga, a busca de clientes fica mais lenta."
fi

if [ ! -f "$dados/senha" ]; then
  (umask 077; head -c 18 /dev/urandom | base64 | tr -d '/+=' >"$dados/senha")
fi
senha=$(cat "$dados/senha")

if [ "$novo" = 1 ]; then
  sql <<SQL
DROP USER IF EXISTS ''@'localhost';
DROP USER IF EXISTS ''@'$(hostname)';
CREATE DATABASE IF NOT EXISTS $base CHARACTER SET utf8mb4;
CREATE USER IF NOT EXISTS 'zelquor'@'127.0.0.1' IDENTIFIED BY '$senha';
CREATE USER IF NOT EXISTS 'zelquor'@'localhost' IDENTIFIED BY '$senha';
GRANT ALL PRIVILEGES ON $base.* TO 'zelquor'@'127.0.0.1';
GRANT ALL PRIVILEGES ON $base.* TO 'zelquor'@'localhost';
FLUSH PRIVILEGES;
SQL
  # A new shop starts from the current schema, already up to date.
  if [ -f core/schema/final.sql ]; then
    sql "$base" <core/schema/final.sql
  fi
fi

build/zelquor-config 127.0.0.1 "$porta" zelquor "$senha" "$base" SERVIDOR

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Sem tela gráfica (DISPLAY vazio): banco pronto, config.conf gravado; rode build/zelquor numa sessão gráfica."
  exit 0
fi
exec build/zelquor
