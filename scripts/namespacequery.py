#!/usr/bin/env python3
"""Moves the declarations of one query header into a namespace of its own, nested in
QueryUtility, and renames every caller.

    scripts/namespacequery.py data/qu_fiscal.h Fiscal          rewrite the files
    scripts/namespacequery.py data/qu_fiscal.h Fiscal --ver    list what it would change

Every name the header declares at the top of its `namespace QueryUtility` (functions,
types, constants) becomes QueryUtility::<Nome>::name wherever the source writes it
qualified (`QueryUtility::name`); the header's block becomes `namespace
QueryUtility::<Nome>`. A name another query header also declares is left alone and
listed: it needs a person. A use without the prefix inside data/ (a statement of another
header calling this one's) is for the compiler to find: its "did you mean" names the new
home. Run again after a rebase, it renames the callers written meanwhile.
"""
import os
import re
import sys

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FONTES = (".cpp", ".h")
FORA = {"build", ".git"}


def sem_comentarios(texto):
    """The text with comments and string/char literals blanked (lengths kept)."""
    padrao = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
    return padrao.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), texto)


def nomes_declarados(caminho):
    """The names declared at the top of the header's `namespace QueryUtility {` blocks."""
    texto = sem_comentarios(open(caminho, encoding="utf-8").read())
    nomes = set()
    for m in re.finditer(r"\bnamespace\s+QueryUtility(?:::\w+)?\s*\{", texto):
        if "Interno" in m.group(0):
            continue
        i = m.end()
        profundidade = 1
        cabeca = ""
        while i < len(texto) and profundidade > 0:
            c = texto[i]
            if c == "{":
                if profundidade == 1:
                    nomes |= nome_da_cabeca(cabeca)
                    cabeca = ""
                profundidade += 1
            elif c == "}":
                profundidade -= 1
            elif c == ";" and profundidade == 1:
                nomes |= nome_da_cabeca(cabeca)
                cabeca = ""
            elif profundidade == 1:
                cabeca += c
            i += 1
    return nomes


def nome_da_cabeca(cabeca):
    cabeca = " ".join(cabeca.split())
    if not cabeca or cabeca.startswith("}"):
        return set()
    cabeca = re.sub(r"^(?:template\s*<[^>]*>\s*)", "", cabeca)
    m = re.match(r"(?:struct|class|union|enum(?:\s+class)?)\s+(\w+)", cabeca)
    if m:
        return {m.group(1)}
    m = re.match(r"using\s+(\w+)\s*=", cabeca)
    if m:
        return {m.group(1)}
    # A function: the name before its parameter list (the default values come after it).
    m = re.search(r"(\w+)\s*\(", cabeca)
    if m and "=" not in cabeca[: m.start()]:
        return {m.group(1)}
    m = re.search(r"(\w+)\s*(?:\[[^\]]*\])?\s*(?:=|$)", cabeca)
    return {m.group(1)} if m else set()


def arquivos():
    for base, pastas, nomes in os.walk(RAIZ):
        pastas[:] = [p for p in pastas if p not in FORA and not p.startswith("build")]
        for n in nomes:
            if n.endswith(FONTES):
                yield os.path.join(base, n)


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    cabecalho, sub = sys.argv[1], sys.argv[2]
    so_ver = "--ver" in sys.argv[3:]
    caminho = os.path.join(RAIZ, cabecalho)
    nomes = nomes_declarados(caminho)
    outros = set()
    pasta = os.path.join(RAIZ, "data")
    for n in os.listdir(pasta):
        p = os.path.join(pasta, n)
        if n.startswith("qu_") and n.endswith(".h") and p != caminho:
            outros |= nomes_declarados(p)
    comuns = sorted(nomes & outros)
    nomes -= outros
    if comuns:
        print("declarados também em outro cabeçalho (ficam):", ", ".join(comuns))
    if not nomes:
        print("nada a mudar")
        return 1
    chamada = re.compile(r"\bQueryUtility(\s*::\s*)(" + "|".join(sorted(nomes, key=len, reverse=True)) + r")\b")
    total = 0
    for arq in arquivos():
        texto = open(arq, encoding="utf-8").read()
        novo = chamada.sub(lambda m: "QueryUtility::" + sub + "::" + m.group(2), texto)
        # The header and its own .cpp: their blocks of the namespace become the new one.
        if arq in (caminho, caminho[:-2] + ".cpp"):
            novo = re.sub(r"\bnamespace QueryUtility \{", "namespace QueryUtility::" + sub + " {", novo)
            novo = re.sub(r"\} // namespace QueryUtility\b(?!::)", "} // namespace QueryUtility::" + sub, novo)
        if novo != texto:
            n = len(chamada.findall(texto))
            total += n
            print(f"{os.path.relpath(arq, RAIZ)}: {n}")
            if not so_ver:
                with open(arq, "w", encoding="utf-8") as f:
                    f.write(novo)
    print(f"{len(nomes)} nomes, {total} usos")
    return 0


if __name__ == "__main__":
    sys.exit(main())
