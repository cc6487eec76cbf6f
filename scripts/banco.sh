#!/usr/bin/env bash
# The shop's local MariaDB for run.sh: creates its data folder on the first run, starts it
# (data kept between runs), creates the shop database at the current schema when the shop
# is new, and writes config.conf in the working directory with the password enciphered.
# Any failed step stops here with what failed; a new shop whose set-up did not finish is
# set up again from the start at the next run.
#
# ZQ_PORTA: the server's port (3399). ZQ_ESQUEMA: the schema file of a new shop
# (core/schema/final.sql). ZQ_BUILD: the build folder (build).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)

dados=${XDG_DATA_HOME:-$HOME/.local/share}/zelquor
porta=${ZQ_PORTA:-3399}
esquema=${ZQ_ESQUEMA:-$raiz/core/schema/final.sql}
build=${ZQ_BUILD:-$raiz/build}
base=zelquor
usuario=$(id -un)
pendente=$dados/loja-em-criacao

falha() {
  echo "Erro: $*" >&2
  exit 1
}

mkdir -p "$dados" || falha "não foi possível criar a pasta $dados"

if [ ! -d "$dados/mariadb" ]; then
  echo "Criando o banco de dados em $dados/mariadb"
  : >"$pendente"
  if ! mariadb-install-db --no-defaults --datadir="$dados/mariadb" --user="$usuario" \
      --auth-root-authentication-method=normal >"$dados/install.log" 2>&1; then
    rm -rf "$dados/mariadb"
    falha "o MariaDB não criou sua pasta de dados (veja $dados/install.log)"
  fi
fi

sql() { mariadb --no-defaults -S "$dados/mysql.sock" -u root "$@"; }
no_ar() { mariadb-admin --no-defaults -S "$dados/mysql.sock" -u root ping >/dev/null 2>&1; }

if ! no_ar; then
  mariadbd --no-defaults --datadir="$dados/mariadb" --socket="$dados/mysql.sock" \
    --port="$porta" --bind-address=127.0.0.1 --user="$usuario" \
    --log-error="$dados/mariadb.log" --pid-file="$dados/mariadb.pid" >/dev/null 2>&1 &
  for _ in $(seq 1 120); do
    no_ar && break
    sleep 0.25
  done
  no_ar || falha "o MariaDB não respondeu na porta $porta (veja $dados/mariadb.log)"
fi

if [ ! -f "$dados/senha" ]; then
  (umask 077; head -c 18 /dev/urandom | base64 | tr -d '/+=' >"$dados/senha") ||
    falha "não foi possível gravar a senha do banco em $dados/senha"
fi
senha=$(cat "$dados/senha")

if [ -f "$pendente" ]; then
  echo "Criando o banco da loja ($base)"
  # A set-up cut short is done again whole: nothing of it was used yet.
  saida=$(sql 2>&1 <<SQL
DROP USER IF EXISTS ''@'localhost';
DROP USER IF EXISTS ''@'$(hostname)';
DROP DATABASE IF EXISTS $base;
CREATE DATABASE $base CHARACTER SET utf8mb4;
CREATE USER IF NOT EXISTS 'zelquor'@'127.0.0.1' IDENTIFIED BY '$senha';
CREATE USER IF NOT EXISTS 'zelquor'@'localhost' IDENTIFIED BY '$senha';
ALTER USER 'zelquor'@'127.0.0.1' IDENTIFIED BY '$senha';
ALTER USER 'zelquor'@'localhost' IDENTIFIED BY '$senha';
SQL
  ) || falha "o banco da loja não foi criado: $saida"
  # A new shop starts from the current schema, already up to date.
  [ -f "$esquema" ] || falha "o esquema $esquema não existe"
  saida=$(sql "$base" <"$esquema" 2>&1) ||
    falha "o esquema do banco da loja não foi carregado ($esquema): $saida
Corrija e rode de novo: a criação recomeça do início."
  rm -f "$pendente"
fi

# The program's account gets the rights it uses on the shop's database and no more, also
# on a shop made by an earlier run: its rows; the schema upgrade's tables (made, changed and
# dropped), columns, keys, triggers and the procedures they call. No other database, no file, no other account, no
# server setting.
direitos="SELECT, INSERT, UPDATE, DELETE, CREATE, DROP, ALTER, INDEX, REFERENCES, TRIGGER, CREATE ROUTINE, ALTER ROUTINE, EXECUTE"
demais="CREATE TEMPORARY TABLES, LOCK TABLES, CREATE VIEW, SHOW VIEW, EVENT, DELETE HISTORY"
saida=$(sql 2>&1 <<SQL
GRANT $direitos ON $base.* TO 'zelquor'@'127.0.0.1';
GRANT $direitos ON $base.* TO 'zelquor'@'localhost';
REVOKE $demais ON $base.* FROM 'zelquor'@'127.0.0.1';
REVOKE $demais ON $base.* FROM 'zelquor'@'localhost';
SQL
) || falha "os direitos da conta zelquor não foram dados: $saida"

# The password goes to the writer on its input, never on a command line (any user of the
# machine sees those in ps).
"$build/zelquor-config" 127.0.0.1 "$porta" zelquor "$base" SERVIDOR <"$dados/senha" ||
  falha "config.conf não foi gravado em $(pwd)"
