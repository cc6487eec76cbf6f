#!/usr/bin/env python3
"""What the counter of columns named by number takes for one, and its ceiling."""
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(RAIZ, "scripts", "colunasjanelas.py")
sys.path.insert(0, os.path.join(RAIZ, "scripts"))
_spec = importlib.util.spec_from_file_location("colunasjanelas", SCRIPT)
colunas = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(colunas)


class Lugares(unittest.TestCase):
    def test_casos(self):
        casos = [
            # (window source, lines found)
            ("x = m->index(r, 3).data();", [1]),
            ("x = m->index(ui->t->currentIndex().row(), 2).data();", [1]),
            ("x = m->data(m->index(r,\n 0));", [1]),
            ("i.sibling(i.row(), 1); i.siblingAtColumn(4);", [1, 1]),
            ("ui->t->setColumnHidden(0, true);\nm->setHeaderData(3, Qt::Horizontal, t);", [1, 2]),
            ("ui->c->setModelColumn(1); v->hideColumn(2); h->setSectionResizeMode(1, QHeaderView::Stretch);", [1, 1, 1]),
            ("if (index.column() == 2)\n  return;\nif (3 != i.column()) f();", [1, 3]),
            ("const QString n = m->record(r).value(2).toString();", [1]),
            ("QSqlRecord reg = f();\nint id = reg.value(0).toInt();", [2]),
            ("QSqlQuery q;\nwhile (q.next()) n = q.value(1);", [2]),
            ("const auto r = m->record(0);\nr.value(5);", [2]),
            ("l.nome = celulaCsv(r, 1);\nv = celula(m, r, 2).toInt();", [1, 2]),
            # by name, a whole header's mode, lists of texts, comments and texts
            ("x = m->index(r, ColunaPedido::Id).data(); v->hideColumn(ColunaX::Id);", []),
            ("h->setSectionResizeMode(QHeaderView::Stretch);", []),
            ("const QString a = partes.value(0); r.mensagens.value(1);", []),
            ("// m->index(r, 3)\nlog(\"index(r, 3)\");", []),
            ("x = m->index(r, c).data(); y = m->index(2 * r, coluna);", []),
            ("x = celula(r, ColunaX::Nome); y = celulaCsv(r, COLUNA);", []),
        ]
        for fonte, linhas in casos:
            with self.subTest(fonte=fonte):
                self.assertEqual(colunas.lugares(fonte), linhas)


class Teto(unittest.TestCase):
    """The check on a small window file of its own."""

    def rodar(self, teto, *extra):
        with tempfile.TemporaryDirectory() as d:
            janela = os.path.join(d, "j.cpp")
            with open(janela, "w") as f:
                f.write("a = m->index(r, 0).data();\nv->hideColumn(1);\nb = m->index(r, ColunaX::Nome);\n")
            lista = os.path.join(d, "janelas.txt")
            with open(lista, "w") as f:
                f.write(janela + "\n" + os.path.join(d, "f.ui") + "\n")
            arquivo_teto = os.path.join(d, "teto")
            with open(arquivo_teto, "w") as f:
                f.write(f"# ceiling\n{teto}\n")
            r = subprocess.run([sys.executable, SCRIPT, "--lista", lista, "--teto", arquivo_teto, *extra],
                               capture_output=True, text=True)
            with open(arquivo_teto) as f:
                return r.returncode, f.read(), r.stdout + r.stderr

    def test_teto(self):
        casos = [
            # (ceiling, options, exit code, ceiling after, text in the output)
            (2, (), 0, "2", "2 colunas lidas pelo número em 1 de 1"),
            (1, (), 1, "1", "acima do teto 1"),
            (4, (), 1, "4", "baixe o teto"),
            (4, ("--baixar",), 0, "2", "Teto: 4 -> 2"),
            (1, ("--baixar",), 1, "1", "ele não sobe"),
        ]
        for teto, extra, rc, depois, texto in casos:
            with self.subTest(teto=teto, extra=extra):
                r, conteudo, saida = self.rodar(teto, *extra)
                self.assertEqual(r, rc, saida)
                self.assertEqual(conteudo, f"# ceiling\n{depois}\n")
                self.assertIn(texto, saida)


if __name__ == "__main__":
    unittest.main()
