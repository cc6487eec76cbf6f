#!/usr/bin/env python3
"""What the check of the session's single writer takes for a write."""
import importlib.util
import os
import unittest

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
_spec = importlib.util.spec_from_file_location("sessao", os.path.join(RAIZ, "scripts", "sessao.py"))
sessao = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(sessao)


class Escritas(unittest.TestCase):
    def test_casos(self):
        casos = [
            # (file, source, lines that write)
            ("sales/janelas/venda.cpp", "void f()\n{\n    abrirSessao(s);\n}", [3]),
            ("mainwindow/janelas/principal.cpp", "abrirSessao (Sessao());", [1]),
            ("access/servicousuarios.cpp", "abrirSessao(s);", []),
            ("tests/access/tst_x.cpp", "abrirSessao(s);", []),
            ("cash/turnocaixa.cpp", "// abrirSessao(s) is the login's\nint x = sessao().idUsuario;", []),
            ("cash/turnocaixa.cpp", "/* abrirSessao(s); */ f();", []),
        ]
        for rel, fonte, esperado in casos:
            with self.subTest(rel=rel, fonte=fonte):
                self.assertEqual(sessao.escritas(rel, fonte), esperado)

    def test_globais_antigas(self):
        self.assertEqual(sessao.globais_antigas("extern int tipoUsuario;\nextern bool alarmeLigado;"), ["tipoUsuario"])
        self.assertEqual(sessao.globais_antigas("// was: extern int idUsuario;\nextern QString pathImages;"), [])

    def test_a_arvore_passa(self):
        self.assertEqual(sessao.main(), 0)


if __name__ == "__main__":
    unittest.main()
