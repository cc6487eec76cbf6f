#!/usr/bin/env python3
"""The manual's pictures (docs/manual/imagens) are made by its walk (scripts/manual.sh) and
linked by its chapters (![...](imagens/name.png)). Fails when a chapter links a picture the
repository does not hold, or a picture is in the repository that no chapter links, naming
each. scripts/manual.sh runs it on the pictures it has just made.

  imagensmanual.py [raiz]       (raiz: the project folder, by default this script's parent)
"""
import glob
import os
import re
import sys

LINK = re.compile(r'!\[[^\]]*\]\(imagens/([^)\s]+)\)')


def ligadas(pasta_manual):
    """Picture file -> the chapters that link it."""
    r = {}
    for md in sorted(glob.glob(os.path.join(pasta_manual, "*.md"))):
        with open(md, encoding="utf-8") as f:
            for nome in LINK.findall(f.read()):
                r.setdefault(nome, []).append(os.path.basename(md))
    return r


def problemas(raiz):
    manual = os.path.join(raiz, "docs", "manual")
    guardadas = {os.path.basename(p) for p in glob.glob(os.path.join(manual, "imagens", "*.png"))}
    links = ligadas(manual)
    erros = []
    for nome in sorted(set(links) - guardadas):
        erros.append("%s: ligada em %s, mas não está em docs/manual/imagens" % (nome, ", ".join(links[nome])))
    for nome in sorted(guardadas - set(links)):
        erros.append("%s: está em docs/manual/imagens, mas nenhum capítulo a liga" % nome)
    return erros


def main():
    raiz = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    erros = problemas(raiz)
    for e in erros:
        print(e)
    return 1 if erros else 0


if __name__ == "__main__":
    sys.exit(main())
