#!/usr/bin/env python3
"""Rebuilds core/schema/final.sql: loads base.sql into a scratch database, runs the
upgrade's statements (read from core/atualizacao.cpp) in their order, and dumps the
result. Needs the test server's variables (ZQ_DB_HOST, ZQ_DB_PORT, ZQ_DB_USER,
ZQ_DB_PASS), as bench/README.md shows. tests/core/tst_esquema checks the outcome
against the real upgrade."""
import os
import re
import subprocess
import sys

raiz = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
fonte = open(os.path.join(raiz, 'core/atualizacao.cpp'), encoding='utf-8').read()
passos = re.findall(r'^\s*\{(S|R|RM|M), (\d+),\s*"(.*)"\},\s*$', fonte, re.M)
if not passos:
    sys.exit('nenhum passo encontrado em core/atualizacao.cpp')

env = dict(os.environ, MYSQL_PWD=os.environ.get('ZQ_DB_PASS', ''))
cliente = ['--no-defaults', '--default-character-set=utf8mb4', '-h', os.environ.get('ZQ_DB_HOST', '127.0.0.1'),
           '-P', os.environ.get('ZQ_DB_PORT', '3306'), '-u', os.environ.get('ZQ_DB_USER', 'zq')]
base = 'zq_gerar_final'


# Procedures and triggers hold ";" inside their bodies.
def composto(texto):
    return re.match(r'CREATE (OR REPLACE )?(PROCEDURE|TRIGGER)', texto) is not None


def sql(texto, banco=None, forcar=False):
    args = ['mariadb'] + cliente + (['--force'] if forcar else []) + ([banco] if banco else [])
    return subprocess.run(args, input=texto.encode(), env=env, capture_output=True)


sql('drop database if exists %s; create database %s character set utf8mb4' % (base, base))
r = sql(open(os.path.join(raiz, 'core/schema/base.sql'), encoding='utf-8').read(), base)
if r.returncode:
    sys.exit(r.stderr.decode())
etapas = []
numeros = []
for tipo, numero, texto in passos:
    texto = texto.replace('\\"', '"')
    if composto(texto):
        etapas.append('DELIMITER ;;\n' + texto + ';;\nDELIMITER ;')
    else:
        etapas.append(texto + ';')
    if tipo == 'M':
        numeros.append(int(numero))
r = sql("\n".join(etapas), base, forcar=True)
sys.stderr.write(r.stderr.decode())

dump = subprocess.run(['mariadb-dump'] + cliente + ['--no-data', '--skip-comments', '--compact',
                                                     '--skip-add-drop-table', '--skip-triggers', base],
                      env=env, capture_output=True, check=True).stdout.decode()
# Rows that migrations seed (the SAT's payment codes and card companies, the store row,
# the payment modes and card brands, the settings with a default): a new shop starts with them too.
TABELAS_SEMEADAS = ['sat_codmodopag', 'sat_cred_cartao', 'loja', 'modo_pag', 'bandeira_cartaocredito', 'config']
dados = subprocess.run(['mariadb-dump'] + cliente + ['--no-create-info', '--skip-comments', '--compact',
                                                      '--skip-extended-insert', '--complete-insert', '--skip-triggers', base]
                       + TABELAS_SEMEADAS, env=env, capture_output=True, check=True).stdout.decode()


def linhas_de(consulta):
    r = sql(consulta, base)
    if r.returncode:
        sys.exit(r.stderr.decode())
    return r.stdout.decode().splitlines()


# The client's batch output escapes line breaks, tabs and backslashes.
def sem_escape(texto):
    return re.sub(r'\\(.)', lambda m: {'n': '\n', 't': '\t', '0': '\0'}.get(m.group(1), m.group(1)), texto)


# Procedures, then triggers in the order they fire, each created by whoever loads the file.
objetos = []
for nome in linhas_de("select routine_name from information_schema.routines where routine_schema='%s' "
                      "order by routine_name" % base)[1:]:
    criacao = linhas_de('show create procedure `%s`' % nome)[1].split('\t')[2]
    objetos.append(sem_escape(criacao))
for nome in linhas_de("select trigger_name from information_schema.triggers where trigger_schema='%s' "
                      "order by event_object_table, action_timing, event_manipulation, action_order" % base)[1:]:
    criacao = linhas_de('show create trigger `%s`' % nome)[1].split('\t')[2]
    objetos.append(sem_escape(criacao))
objetos = [re.sub(r' DEFINER=`[^`]*`@`[^`]*`', '', o) for o in objetos]
sql('drop database if exists %s' % base)

linhas = []
for linha in dump.splitlines():
    if linha.startswith('/*'):
        continue
    if linha.startswith('CREATE TABLE'):
        linhas.append('')
    linhas.append(linha)
texto = '\n'.join(linhas).strip() + '\n'
if objetos:
    texto += '\nDELIMITER ;;\n' + ''.join(o + ';;\n' for o in objetos) + 'DELIMITER ;\n'
# The counters of the record table and of the seeded tables come from their rows below.
for tabela in ['atualizacao'] + TABELAS_SEMEADAS:
    texto = re.sub(r'(CREATE TABLE `%s`[^;]*?\) ENGINE=InnoDB) AUTO_INCREMENT=\d+' % tabela, r'\1', texto, flags=re.S)

# The search indexes' tables need the Mroonga engine, which a cluster does not replicate:
# the file creates them only where the server has it and is no cluster node, as the
# start-up upgrade does, and so loads whole on any server.
MOTOR_INDICES = ("SET @zq_mroonga = (SELECT count(*) FROM information_schema.engines "
                 "WHERE engine = 'Mroonga' AND support IN ('YES', 'DEFAULT')) AND NOT @@wsrep_on;")


def se_houver_motor(m):
    criacao = m.group(1).replace('\\', '\\\\').replace("'", "''")
    return "EXECUTE IMMEDIATE IF(@zq_mroonga > 0, '%s', 'DO 0');" % criacao


texto, indices = re.subn(r'(CREATE TABLE `[^`]+` \([^;]*?\) ENGINE=Mroonga[^;]*);', se_houver_motor, texto, flags=re.S)

cabecalho = """-- A shop database as the start-up upgrade leaves it: base.sql plus every migration in
-- core/atualizacao.cpp, each recorded in `atualizacao`. A new shop starts from here, so
-- its first start has nothing to do. Generated by core/schema/gerar_final.py; never edit
-- by hand (a test compares it with base.sql after the upgrade).

SET NAMES utf8mb4;
SET FOREIGN_KEY_CHECKS = 0;
""" + (MOTOR_INDICES + "\n" if indices else "")
semente = '\n'.join(l for l in dados.splitlines() if not l.startswith('/*'))
# A generated column takes no value: config's `chave` is the last one of its rows.
semente = re.sub(r"^(INSERT INTO `config` \(.*), `chave`\) VALUES \((.*),'[^']*'\);$", r"\1) VALUES (\2);",
                 semente, flags=re.M)
registro = ('\n' + semente + '\n' if semente else '') + '\nINSERT INTO atualizacao (numero) VALUES\n' + ',\n'.join(
    '(%d)' % n for n in numeros) + ';\n\nSET FOREIGN_KEY_CHECKS = 1;\n'
with open(os.path.join(raiz, 'core/schema/final.sql'), 'w', encoding='utf-8') as f:
    f.write(cabecalho + '\n' + texto + registro)
print('final.sql: %d tabelas, %d migrações' % (texto.count('CREATE TABLE'), len(numeros)))
