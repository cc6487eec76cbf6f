#!/usr/bin/env python3
"""What the check of test files linked into one program takes for a shared definition."""
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(RAIZ, "scripts", "testesunicos.py")
_spec = importlib.util.spec_from_file_location("testesunicos", SCRIPT)
testesunicos = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(testesunicos)


class Definicoes(unittest.TestCase):
    def test_casos(self):
        casos = [
            # (source, names the program shares)
            ('struct Linha { int a; };', ['Linha']),
            ('class TstX : public QObject { Q_OBJECT void f() {} };\nQTEST_MAIN(TstX)', ['TstX']),
            ('namespace Apoio { struct Linha { int a; }; }', ['Apoio::Linha']),
            ('inline QString nome() { return {}; }', ['nome']),
            ('template <typename T> T dobro(T x) { return x + x; }', ['dobro']),
            ('enum class Modo { A, B };', ['Modo']),
            # kept by the file: anonymous namespace, static, members and locals
            ('namespace {\nstruct Linha { int a; };\ninline int f() { return 1; }\n}', []),
            ('static inline int f() { return 1; }', []),
            ('class TstX { struct Interna { int a; }; void f() { struct Local {}; } };', ['TstX']),
            # braces and words in comments, texts and preprocessor lines are not code
            ('// struct Falsa {\nconst char *s = "class Falsa {";\n#define X struct Y {\nstruct Certa {};', ['Certa']),
            ('QString s = R"(namespace { struct Z {} )";\nstruct W {};', ['W']),
        ]
        for fonte, esperado in casos:
            with self.subTest(fonte=fonte):
                self.assertEqual(sorted(testesunicos.definicoes(fonte)), sorted(esperado))

    def test_dois_arquivos_do_mesmo_programa(self):
        with tempfile.TemporaryDirectory() as raiz:
            pasta = os.path.join(raiz, "tests", "orders")
            os.makedirs(pasta)
            arquivos = {
                "tst_a.cpp": "struct Linha {};\nclass TstA {};\nQTEST_MAIN(TstA)\n",
                "tst_b.cpp": "struct Linha {};\nclass TstB {};\nQTEST_MAIN(TstB)\n",
                # same name, but in the program without windows: no clash
                "tst_c.cpp": "struct Linha {};\nclass TstC {};\nQTEST_GUILESS_MAIN(TstC)\n",
            }
            for nome, texto in arquivos.items():
                with open(os.path.join(pasta, nome), "w", encoding="utf-8") as f:
                    f.write(texto)
            r = subprocess.run([sys.executable, SCRIPT, raiz], capture_output=True, text=True)
            self.assertEqual(r.returncode, 1)
            self.assertIn("testes_orders: Linha", r.stdout)
            self.assertIn("tst_a.cpp", r.stdout)
            self.assertNotIn("tst_c.cpp", r.stdout)


if __name__ == "__main__":
    unittest.main()
