#!/usr/bin/env python3
"""What the statement counter of window files takes for a statement, and what it does not."""
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(RAIZ, "scripts", "sqljanelas.py")
_spec = importlib.util.spec_from_file_location("sqljanelas", SCRIPT)
sqljanelas = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(sqljanelas)


def contar(fonte):
    return [t for _, t in sqljanelas.literais_cpp(fonte) if sqljanelas.INICIO.match(t)]


class Contagem(unittest.TestCase):
    def test_casos(self):
        casos = [
            # (source, statements counted)
            ('q.prepare(QStringLiteral("select nome from item where id=:id"));', 1),
            ('q.exec("UPDATE preco SET preco=1");', 1),
            ('q.exec("insert into cart (a) values (1)");', 1),
            ('q.exec("delete c from cart c where 1");', 1),
            ('q.exec("with recursive n(x) as (select 1) select x from n");', 1),
            ('q.exec(R"(select 1)");', 1),
            # split over lines, and over adjacent literals with a comment between: one statement
            ('q.prepare("update pedido "\n   "set status=:s " // why\n  "where id=:id");', 1),
            # literals not adjacent (a call between) are two texts; the second is no statement
            ('q.prepare(QStringLiteral("select a from t where ") + filtro + QStringLiteral("order by a"));', 1),
            ('q.exec(QString("select %1 from t").arg(c)); q.exec("DELETE FROM t");', 2),
            # what the interface says, log labels, comments and quotes inside other literals
            ('comecaOperacao(QStringLiteral("Update %1 de %2").arg(a).arg(b));', 0),
            ('executar(q, "insert item");', 0),
            ('// "select * from impressoras" fills the model\nx();', 0),
            ('/* update preco set preco=1 */ x();', 0),
            ('mensagem("Deseja deletar o item?");', 0),
            ('texto("Selecione o item \\"select\\"");', 0),
            ("char c = '\"'; texto(\"Mesa\");", 0),
        ]
        for fonte, esperado in casos:
            with self.subTest(fonte=fonte):
                self.assertEqual(len(contar(fonte)), esperado, contar(fonte))

    def test_linha_da_declaracao(self):
        fonte = 'a();\n// "select x"\nq.exec("select 1"\n  " from dual");\nq.exec("update t set a=1");\n'
        linhas = [l for l, t in sqljanelas.literais_cpp(fonte) if sqljanelas.INICIO.match(t)]
        self.assertEqual(linhas, [3, 5])


class Unidades(unittest.TestCase):
    def test_casos(self):
        casos = [
            # (source, lines that open a unit)
            ("Transacao transacao(db);", [1]),
            ("x();\n  Transacao t;\n", [2]),
            ("Transacao t{banco()};", [1]),
            # the type named, not a unit opened
            ("bool confirmar(Transacao &transacao);", []),
            ("ServicoConta(db, [](Transacao &t) { return t.commit(); });", []),
            ("Transacao::abertaEm(db);", []),
            # comments and texts
            ("// Transacao transacao(db);\nx();", []),
            ("/* a\nTransacao t(db); */ y();\nTransacao u(db);", [3]),
            ('log("Transacao t(db);");', []),
        ]
        for fonte, esperado in casos:
            with self.subTest(fonte=fonte):
                self.assertEqual(sqljanelas.unidades_cpp(fonte), esperado)


class Teto(unittest.TestCase):
    """The check run on a small tree of its own: above and below the ceiling both fail."""

    def rodar(self, teto, *extra, unidade=False):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "j.cpp"), "w") as f:
                f.write('q.exec("select 1"); q.exec("delete from t");\n')
                if unidade:
                    f.write("Transacao transacao(db);\n")
            with open(os.path.join(d, "f.ui"), "w") as f:
                f.write('<ui><widget><property name="text"><string>select a from b</string></property>'
                        '<string>Salvar</string></widget></ui>')
            lista = os.path.join(d, "janelas.txt")
            with open(lista, "w") as f:
                f.write(os.path.join(d, "j.cpp") + "\n" + os.path.join(d, "f.ui") + "\n")
            arquivo_teto = os.path.join(d, "teto")
            with open(arquivo_teto, "w") as f:
                f.write(f"# ceiling\n{teto}\n")
            r = subprocess.run([sys.executable, SCRIPT, "--lista", lista, "--teto", arquivo_teto, *extra],
                               capture_output=True, text=True)
            with open(arquivo_teto) as f:
                return r.returncode, f.read(), r.stdout + r.stderr

    def test_igual_passa(self):
        rc, _, saida = self.rodar(3)
        self.assertEqual(rc, 0, saida)
        self.assertIn("3 declarações SQL em 2 de 2", saida)

    def test_acima_falha(self):
        rc, _, saida = self.rodar(2)
        self.assertEqual(rc, 1)
        self.assertIn("acima do teto 2", saida)

    def test_abaixo_pede_para_baixar(self):
        rc, _, saida = self.rodar(5)
        self.assertEqual(rc, 1)
        self.assertIn("baixe o teto", saida)

    def test_unidade_em_janela_falha(self):
        rc, _, saida = self.rodar(3, unidade=True)
        self.assertEqual(rc, 1)
        self.assertIn("j.cpp:2: abre uma Transacao", saida)
        self.assertIn("1 unidades de trabalho abertas em janelas", saida)

    def test_baixar_nunca_sobe(self):
        rc, teto, _ = self.rodar(5, "--baixar")
        self.assertEqual((rc, teto), (0, "# ceiling\n3\n"))
        rc, teto, _ = self.rodar(2, "--baixar")
        self.assertEqual((rc, teto), (1, "# ceiling\n2\n"))


if __name__ == "__main__":
    unittest.main()
