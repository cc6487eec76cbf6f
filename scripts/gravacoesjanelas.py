#!/usr/bin/env python3
"""Counts the calls from window files to the query layer's writes and holds the count to a ceiling.

A window gathers input, calls a service of its subsystem and shows the result: the service
writes in one unit of work, tries it again when another station's met it, and checks the
role. A write of the query layer is a function of data/ whose body holds a statement that
writes (insert, update, delete, replace, a change of the schema) or uses a function or
constant of data/ that does; a call is its name after `QueryUtility::` in a window file
(the build lists them in build/janelas.txt), comments and texts aside. A window that
opens, imports or renames the namespace QueryUtility could call it unnamed: that fails the
check whatever the ceiling. The ceiling in scripts/gravacoesjanelas.teto only goes down
(--baixar lowers it; -v lists every call).
"""
import glob
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sqljanelas  # noqa: E402

RAIZ = sqljanelas.RAIZ

# A statement that writes; a lock read (select ... for update) does not.
ESCRITA = re.compile(
    r"""^\s*(?:
        insert\s+(?:ignore\s+)?into\b
      | replace\s+into\b
      | update\s+(?:ignore\s+)?[`\w.]+(?:\s|$)
      | delete\s+(?:from\b|[`\w.]+(?:\s*,\s*[`\w.]+)*\s+from\b)
      | (?:create|alter|drop)\s+(?:temporary\s+)?(?:table|index|unique|view|trigger|procedure|function|event)\b
      | truncate\s
      | call\s+\w+\s*\(
    )""",
    re.IGNORECASE | re.VERBOSE,
)

# A function defined at the left margin (the project's format): its name, then its body.
_DEFINICAO = re.compile(r"^(?![\s#/])[^\n;{}()=]*?\b(?:\w+::)*(\w+)\s*\(", re.M)
# A constant at the left margin: `const char *const INSERE = "..." "...";`
_CONSTANTE = re.compile(r"^(?![\s#/])[^\n;{}()=]*?\b(\w+)\s*(?:\[\s*\])?\s*=\s*([^;]*);", re.M)


def sem_comentarios_nem_textos(texto):
    return sqljanelas._COMENTARIO_OU_LITERAL.sub(lambda m: "\n" * m.group(0).count("\n"), texto)


def _fecho(texto, i, abre, fecha):
    """The index after the `fecha` that closes the `abre` just before i."""
    nivel = 1
    while nivel and i < len(texto):
        if texto[i] == abre:
            nivel += 1
        elif texto[i] == fecha:
            nivel -= 1
        i += 1
    return i


def definicoes(texto):
    """The functions and constants a C++ source defines at its left margin: (name, body)."""
    saida = []
    for m in _DEFINICAO.finditer(texto):
        fim_args = _fecho(texto, m.end(), "(", ")")
        resto = re.match(r"[^;{]*", texto[fim_args:]).group(0)
        i = fim_args + len(resto)
        if i < len(texto) and texto[i] == "{":
            saida.append((m.group(1), texto[i:_fecho(texto, i + 1, "{", "}")]))
    for m in _CONSTANTE.finditer(texto):
        saida.append((m.group(1), m.group(2)))
    return saida


def escritas(fontes):
    """The names, among those the sources define, of the ones that write: a statement that
    writes in the body, or a name of one that writes."""
    corpos = {}
    for texto in fontes:
        for nome, corpo in definicoes(texto):
            corpos.setdefault(nome, []).append(corpo)
    achadas = {n for n, cs in corpos.items()
               if any(ESCRITA.match(t) for c in cs for _, t in sqljanelas.literais_cpp(c))}
    codigos = {n: [sem_comentarios_nem_textos(c) for c in cs] for n, cs in corpos.items()}
    mudou = True
    while mudou:
        mudou = False
        padrao = re.compile(r"\b(?:%s)\b" % "|".join(sorted(achadas))) if achadas else None
        for nome, cs in codigos.items():
            if nome not in achadas and padrao and any(padrao.search(c) for c in cs):
                achadas.add(nome)
                mudou = True
    return achadas


def escritas_da_camada():
    fontes = []
    for caminho in sorted(glob.glob(os.path.join(RAIZ, "data", "*.cpp")) + glob.glob(os.path.join(RAIZ, "data", "*.h"))):
        with open(caminho, encoding="utf-8", errors="replace") as f:
            fontes.append(f.read())
    return escritas(fontes)


_CHAMADA = re.compile(r"\bQueryUtility\s*::\s*(?:\w+\s*::\s*)*(\w+)\b")
_NAMESPACE = re.compile(r"\busing\s+namespace\s+QueryUtility\b|\bnamespace\s+\w+\s*=\s*(?:::)?QueryUtility\b"
                        r"|\bnamespace\s+QueryUtility\b|\busing\s+(?:::)?QueryUtility\s*::")


def chamadas(texto, nomes):
    """The lines and names of the calls (or addresses taken) of the writes `nomes` in a C++
    source, and the lines that open, import or rename the namespace."""
    codigo = sem_comentarios_nem_textos(texto)
    achadas = [(codigo.count("\n", 0, m.start()) + 1, m.group(1))
               for m in _CHAMADA.finditer(codigo) if m.group(1) in nomes]
    abertas = [codigo.count("\n", 0, m.start()) + 1 for m in _NAMESPACE.finditer(codigo)]
    return achadas, abertas


def main():
    a = sqljanelas.opcoes(__doc__, "gravacoesjanelas.teto", "list every call found")
    arquivos = sqljanelas.arquivos_de_janela(a.lista, com_ui=False)
    if arquivos is None:
        return 2
    nomes = escritas_da_camada()
    por_arquivo, abertas = {}, []
    for rel in arquivos:
        with open(os.path.join(RAIZ, rel), encoding="utf-8", errors="replace") as f:
            achadas, linhas = chamadas(f.read(), nomes)
        if achadas:
            por_arquivo[rel] = achadas
        abertas += [(rel, l) for l in linhas]
    total = sum(len(v) for v in por_arquivo.values())

    for rel, achadas in sorted(por_arquivo.items(), key=lambda kv: (-len(kv[1]), kv[0])):
        print(f"{len(achadas):4d} {rel}")
        if a.detalhes:
            for linha, nome in achadas:
                print(f"       {rel}:{linha}: QueryUtility::{nome}")
    print(f"{total} chamadas de gravação da camada de consultas em {len(por_arquivo)} de {len(arquivos)} "
          "arquivos de janela")

    for rel, l in abertas:
        print(f"       {rel}:{l}: abre, importa ou renomeia o namespace QueryUtility")
    if abertas:
        print(f"FALHA: {len(abertas)} janelas usam o namespace QueryUtility sem nomeá-lo. Uma janela chama um "
              "serviço do seu subsistema.", file=sys.stderr)
        return 1

    return sqljanelas.conferir_teto(
        total, a.teto, a.baixar,
        acima=lambda teto: (f"FALHA: {total} chamadas de gravação da camada de consultas em janelas, acima do teto "
                            f"{teto}. Uma janela grava por um serviço do seu subsistema, que abre a unidade, a repete "
                            "num conflito e confere o papel (-v lista cada chamada)."),
        abaixo=lambda teto: f"FALHA: {total} chamadas de gravação em janelas, abaixo do teto {teto}",
        nao_sobe="Grave por um serviço do subsistema da janela.",
        script="scripts/gravacoesjanelas.py")


if __name__ == "__main__":
    sys.exit(main())
