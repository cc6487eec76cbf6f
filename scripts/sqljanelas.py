#!/usr/bin/env python3
"""Counts the SQL statements written in window files and holds the count to a ceiling.

Windows gather input, call a service and show its result; their statements belong in the
query layer (data/) or in a service of their subsystem, and so do their units of work: a
window that opens a Transacao fails the check whatever the ceiling. The build writes the list of window
files (build/janelas.txt); a statement is a string literal (adjacent literals joined) that
begins like one. The ceiling in scripts/sqljanelas.teto only goes down: the check fails
above it, and also below it until the file is lowered (--baixar does it), so that a
statement moved out cannot quietly come back.
"""
import argparse
import os
import re
import sys
import xml.etree.ElementTree as ET

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# How a statement begins; a text of the interface never does (it is Portuguese).
INICIO = re.compile(
    r"""^\s*(?:
        select(?:\s|$)
      | insert\s+(?:ignore\s+)?into\b
      | replace\s+into\b
      | update\s+(?:ignore\s+)?[`\w.]+(?:\s|$)
      | delete\s+(?:from\b|[`\w.]+(?:\s*,\s*[`\w.]+)*\s+from\b)
      | (?:create|alter|drop)\s+(?:temporary\s+)?(?:table|index|unique|view|trigger|procedure|function|database|event|user)\b
      | truncate\s
      | call\s+\w+\s*\(
      | (?:lock|unlock)\s+tables?\b
      | set\s+(?:@|session\b|global\b|names\b|autocommit\b|transaction\b|time_zone\b|foreign_key_checks\b|sql_mode\b)
      | show\s+(?:full\s+)?(?:tables|columns|variables|status|create|index|databases|warnings|processlist|engines|plugins)\b
      | with\s+(?:recursive\s+)?\w+\s*(?:\([^)]*\)\s*)?as\s*\(
      | (?:start\s+transaction|commit|rollback)\s*;?\s*$
    )""",
    re.IGNORECASE | re.VERBOSE,
)


def literais_cpp(texto):
    """The string literals of a C++ source, adjacent ones joined: (line, text)."""
    saida = []
    i, n, linha = 0, len(texto), 1
    atual = None          # (line, [parts]) of a run of adjacent literals
    so_espaco = True      # only blanks since the last literal
    while i < n:
        c = texto[i]
        if c == "\n":
            linha += 1
            i += 1
            continue
        if texto.startswith("//", i):
            fim = texto.find("\n", i)
            i = n if fim < 0 else fim
            continue
        if texto.startswith("/*", i):
            fim = texto.find("*/", i + 2)
            fim = n if fim < 0 else fim + 2
            linha += texto.count("\n", i, fim)
            i = fim
            continue
        bruto = re.match(r'(?:u8|u|U|L)?R"([^(\s]{0,16})\(', texto[i:i + 24])
        if bruto or c == '"':
            if bruto:
                fecho = ")" + bruto.group(1) + '"'
                ini = i + bruto.end()
                fim = texto.find(fecho, ini)
                fim = n if fim < 0 else fim
                parte, prox = texto[ini:fim], fim + len(fecho)
            else:
                j = i + 1
                partes = []
                while j < n and texto[j] != '"' and texto[j] != "\n":
                    if texto[j] == "\\" and j + 1 < n:
                        partes.append(texto[j:j + 2])
                        j += 2
                    else:
                        partes.append(texto[j])
                        j += 1
                parte, prox = "".join(partes), j + 1
            if atual is not None and so_espaco:
                atual[1].append(parte)
            else:
                if atual is not None:
                    saida.append((atual[0], "".join(atual[1])))
                atual = (linha, [parte])
            linha += texto.count("\n", i, prox)
            i = prox
            so_espaco = True
            continue
        if c == "'":
            fim = re.match(r"'(?:\\.|[^'\\\n])*'", texto[i:])
            i += fim.end() if fim else 1
            so_espaco = False
            continue
        # An identifier or a number that ends in a quote would be a prefix; anything else
        # but blanks ends a run of adjacent literals.
        if not c.isspace():
            so_espaco = False
        i += 1
    if atual is not None:
        saida.append((atual[0], "".join(atual[1])))
    return saida


def literais_ui(caminho):
    try:
        arvore = ET.parse(caminho)
    except ET.ParseError:
        return []
    return [(0, e.text) for e in arvore.iter("string") if e.text]


# A unit of work opened in a window: `Transacao t(db)`, `Transacao t;`, `Transacao t{db}`.
UNIDADE = re.compile(r"\bTransacao\s+[A-Za-z_]\w*\s*[({;]")
_COMENTARIO_OU_LITERAL = re.compile(
    r"""//[^\n]*|/\*.*?\*/|(?:u8|u|U|L)?R"([^(\s]{0,16})\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'""",
    re.DOTALL)


def unidades_cpp(texto):
    """The lines of a C++ source that open a unit of work (comments and literals aside)."""
    codigo = _COMENTARIO_OU_LITERAL.sub(lambda m: "\n" * m.group(0).count("\n"), texto)
    return [codigo.count("\n", 0, m.start()) + 1 for m in UNIDADE.finditer(codigo)]


def unidades(caminho):
    if caminho.endswith(".ui"):
        return []
    with open(caminho, encoding="utf-8", errors="replace") as f:
        return unidades_cpp(f.read())


def declaracoes(caminho):
    if caminho.endswith(".ui"):
        literais = literais_ui(caminho)
    else:
        with open(caminho, encoding="utf-8", errors="replace") as f:
            literais = literais_cpp(f.read())
    return [(l, t) for l, t in literais if INICIO.match(t)]


def conferir_teto(total, caminho, baixar, acima, abaixo, nao_sobe, script):
    """The ceiling of a count that only goes down: 0 when the count is the ceiling (or, with
    `baixar`, when it was lowered to the count), 1 above it, and below it until it is lowered."""
    with open(caminho, encoding="utf-8") as f:
        linhas = f.readlines()
    teto = int(next(l for l in linhas if l.strip() and not l.lstrip().startswith("#")).strip())
    if baixar:
        if total > teto:
            print(f"O teto é {teto}: ele não sobe. {nao_sobe}", file=sys.stderr)
            return 1
        with open(caminho, "w", encoding="utf-8") as f:
            feito = False
            for l in linhas:
                if not feito and l.strip() and not l.lstrip().startswith("#"):
                    f.write(f"{total}\n")
                    feito = True
                else:
                    f.write(l)
        print(f"Teto: {teto} -> {total}")
        return 0
    if total > teto:
        print(acima(teto), file=sys.stderr)
        return 1
    if total < teto:
        print(f"{abaixo(teto)}: baixe o teto em {os.path.relpath(caminho, RAIZ)} ({script} --baixar).",
              file=sys.stderr)
        return 1
    return 0


def opcoes(doc, teto, detalhes):
    """The options of a count over the window files held to a ceiling."""
    p = argparse.ArgumentParser(description=doc.splitlines()[0])
    p.add_argument("--lista", default=os.path.join(RAIZ, "build", "janelas.txt"),
                   help="the window files, one a line, relative to the project (the build writes it)")
    p.add_argument("--teto", default=os.path.join(RAIZ, "scripts", teto))
    p.add_argument("--baixar", action="store_true", help="write the count as the new ceiling (never higher)")
    p.add_argument("-v", "--detalhes", action="store_true", help=detalhes)
    return p.parse_args()


def arquivos_de_janela(lista, com_ui=True):
    """The window files the build listed, sorted; None (and why, on stderr) when there are none."""
    with open(lista, encoding="utf-8") as f:
        arquivos = sorted({l.strip() for l in f if l.strip() and (com_ui or not l.strip().endswith(".ui"))})
    if not arquivos:
        print(f"{lista}: nenhum arquivo de janela", file=sys.stderr)
        return None
    return arquivos


def main():
    a = opcoes(__doc__, "sqljanelas.teto", "list every statement found")
    arquivos = arquivos_de_janela(a.lista)
    if arquivos is None:
        return 2
    por_arquivo = {}
    for rel in arquivos:
        achadas = declaracoes(os.path.join(RAIZ, rel))
        if achadas:
            por_arquivo[rel] = achadas
    total = sum(len(v) for v in por_arquivo.values())

    for rel, achadas in sorted(por_arquivo.items(), key=lambda kv: (-len(kv[1]), kv[0])):
        print(f"{len(achadas):4d} {rel}")
        if a.detalhes:
            for linha, texto in achadas:
                print(f"       {rel}:{linha}: {' '.join(texto.split())[:90]}")
    print(f"{total} declarações SQL em {len(por_arquivo)} de {len(arquivos)} arquivos de janela")

    abertas = [(rel, l) for rel in arquivos for l in unidades(os.path.join(RAIZ, rel))]
    for rel, l in abertas:
        print(f"       {rel}:{l}: abre uma Transacao")
    if abertas:
        print(f"FALHA: {len(abertas)} unidades de trabalho abertas em janelas. Uma janela chama um serviço, "
              "que abre a unidade e lê sob a trava o que grava.", file=sys.stderr)
        return 1

    return conferir_teto(
        total, a.teto, a.baixar,
        acima=lambda teto: (f"FALHA: {total} declarações SQL em janelas, acima do teto {teto}. Uma janela chama um "
                            "serviço ou a camada de consultas (data/); leve as declarações novas para lá "
                            "(-v lista cada uma)."),
        abaixo=lambda teto: f"FALHA: {total} declarações SQL em janelas, abaixo do teto {teto}",
        nao_sobe="Leve as declarações novas para data/ ou um serviço.",
        script="scripts/sqljanelas.py")


if __name__ == "__main__":
    sys.exit(main())
