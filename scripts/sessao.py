#!/usr/bin/env python3
"""The session has one writer: the access services open, switch and close it and name
the station, and the fiscal device's loader sets its SAT mode (core/sessao.h). No other
program file calls abrirSessao, and the session's fields are not program-wide variables
again in core/globais.h. Tests set it through
tests/support/sessaoteste.h."""
import os
import re
import sys

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ESCRITORES = {"core/sessao.h", "core/sessao.cpp", "access/servicousuarios.cpp", "access/servicoloja.cpp",
              "fiscal/bibliotecasat.cpp"}
# What core/globais.h held before the session owned it.
ANTIGAS = ["usuarioLogado", "tipoUsuario", "idUsuario", "nomeUsuario", "emailUsuario", "semUsuarios",
           "telegramChatId", "hostname", "apelidoEstacao", "g_modoSat"]
ESCRITA = re.compile(r"\b(abrirSessao)\s*\(")


def sem_comentarios(fonte):
    fonte = re.sub(r"/\*.*?\*/", "", fonte, flags=re.S)
    return re.sub(r"//[^\n]*", "", fonte)


def escritas(rel, fonte):
    """The lines of a program file that write the session without being its writer."""
    if rel in ESCRITORES or rel.startswith(("tests/", "bench/")):
        return []
    return [n for n, linha in enumerate(sem_comentarios(fonte).split("\n"), 1) if ESCRITA.search(linha)]


def globais_antigas(fonte):
    codigo = sem_comentarios(fonte)
    return [g for g in ANTIGAS if re.search(r"\bextern\b[^;]*\b%s\b" % g, codigo)]


def main():
    erros = []
    for pasta, dirs, arquivos in os.walk(RAIZ):
        dirs[:] = [d for d in dirs if not d.startswith(".") and not d.startswith("build")]
        for a in arquivos:
            if not a.endswith((".cpp", ".h")):
                continue
            caminho = os.path.join(pasta, a)
            rel = os.path.relpath(caminho, RAIZ)
            with open(caminho, encoding="utf-8", errors="replace") as f:
                fonte = f.read()
            for n in escritas(rel, fonte):
                erros.append("%s:%d: writes the session; only the access services do" % (rel, n))
            if rel == "core/globais.h":
                for g in globais_antigas(fonte):
                    erros.append("core/globais.h: %s is the session's (sessao())" % g)
    for e in erros:
        print(e)
    return 1 if erros else 0


if __name__ == "__main__":
    sys.exit(main())
