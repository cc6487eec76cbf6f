#!/usr/bin/env python3
"""What the check of the manual's pictures takes for a missing or an unlinked picture."""
import os
import subprocess
import sys
import tempfile
import unittest

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(RAIZ, "scripts", "imagensmanual.py")


def manual(raiz, capitulos, imagens):
    pasta = os.path.join(raiz, "docs", "manual")
    os.makedirs(os.path.join(pasta, "imagens"))
    for nome, texto in capitulos.items():
        with open(os.path.join(pasta, nome), "w", encoding="utf-8") as f:
            f.write(texto)
    for nome in imagens:
        open(os.path.join(pasta, "imagens", nome), "wb").close()


def rodar(raiz):
    return subprocess.run([sys.executable, SCRIPT, raiz], capture_output=True, text=True)


class ImagensDoManual(unittest.TestCase):
    def test_casos(self):
        casos = [
            # (chapters, pictures in the folder, lines expected: empty when it passes)
            ({"01.md": '![Janela "Login"](imagens/login.png)\n'}, ["login.png"], []),
            # one picture linked twice, in two chapters, is one picture
            ({"01.md": "![a](imagens/login.png)", "02.md": "texto ![b](imagens/login.png) texto"}, ["login.png"], []),
            ({"01.md": "![a](imagens/login.png)\n![b](imagens/loja.png)"}, ["login.png"],
             ["loja.png: ligada em 01.md"]),
            ({"01.md": "![a](imagens/login.png)"}, ["login.png", "velha.png"],
             ["velha.png: está em docs/manual/imagens, mas nenhum capítulo a liga"]),
            # a plain link or a path outside imagens/ is not a picture of the manual
            ({"01.md": "[capítulo](02.md) e ![a](imagens/login.png)"}, ["login.png"], []),
        ]
        for capitulos, imagens, esperado in casos:
            with self.subTest(capitulos=capitulos, imagens=imagens), tempfile.TemporaryDirectory() as raiz:
                manual(raiz, capitulos, imagens)
                r = rodar(raiz)
                self.assertEqual(r.returncode, 1 if esperado else 0, r.stdout)
                for trecho in esperado:
                    self.assertIn(trecho, r.stdout)

    def test_o_manual_do_projeto(self):
        r = rodar(RAIZ)
        self.assertEqual(r.returncode, 0, r.stdout)


if __name__ == "__main__":
    unittest.main()
