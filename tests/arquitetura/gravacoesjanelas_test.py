#!/usr/bin/env python3
"""What the counter of window writes takes for a write of the query layer and for a call to it."""
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

RAIZ = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(RAIZ, "scripts", "gravacoesjanelas.py")
sys.path.insert(0, os.path.join(RAIZ, "scripts"))
_spec = importlib.util.spec_from_file_location("gravacoesjanelas", SCRIPT)
gravacoes = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(gravacoes)

# A small query layer: what writes by itself, through a helper or a constant, and what only reads.
CAMADA = r'''
namespace {
const char *const INSERE_LINHA = "insert into linha (a) "
                                 "values (:a)";
bool apagarTudo(const QString &t)
{
    QSqlQuery q;
    return q.exec(QStringLiteral("DELETE FROM %1").arg(t));
}
} // namespace

bool QueryUtility::GravarLinha(int a)
{
    QSqlQuery q;
    q.prepare(QLatin1String(INSERE_LINHA));
    return q.exec();
}

bool QueryUtility::LimparTudo()
{
    return apagarTudo(QStringLiteral("cart"));
}

bool QueryUtility::CopiarLinhas(const QVariantList &a)
{
    for (const QVariant &v : a)
        if (!GravarLinha(v.toInt()))
            return false;
    return true;
}

int QueryUtility::TravarLinha(int id)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select a from linha where id=:id for update"));
    // GravarLinha is not called here: a comment names it
    q.exec();
    return q.next() ? q.value(0).toInt() : 0;
}

QString QueryUtility::LerNome(int id)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select nome from linha where id=:id"));
    qCDebug(lcData) << "update" << id; // a text that is no statement
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

bool QueryUtility::ApagarVazia()
{
    QSqlQuery q;
    q.prepare(QStringLiteral("update linha set a=0 "
                             "where a is null"));
    return q.exec();
}
'''


class Escritas(unittest.TestCase):
    def test_o_que_grava(self):
        nomes = gravacoes.escritas([CAMADA])
        for nome in ("GravarLinha", "LimparTudo", "CopiarLinhas", "ApagarVazia", "INSERE_LINHA", "apagarTudo"):
            self.assertIn(nome, nomes)
        for nome in ("TravarLinha", "LerNome"):
            self.assertNotIn(nome, nomes)

    def test_a_camada_do_projeto(self):
        # Writes of each kind the project's windows called before their services: an upsert,
        # a delete by names, a write through a constant, a status change.
        nomes = gravacoes.escritas_da_camada()
        for nome in ("GravarConfig", "DeleteIdTable", "GravarSatItemCopia", "MudarStatusPedido", "GravarAuditoria"):
            self.assertIn(nome, nomes)
        for nome in ("LerConfig", "LerPedidos", "LerLugarPrt"):
            self.assertNotIn(nome, nomes)


class Chamadas(unittest.TestCase):
    def test_casos(self):
        nomes = {"GravarLinha", "ApagarVazia"}
        casos = [
            # (window source, lines of calls found, lines that open the namespace)
            ("QueryUtility::GravarLinha(1);", [1], []),
            ("x();\nif (!QueryUtility::ApagarVazia())\n  return;", [2], []),
            ("auto f = &QueryUtility::GravarLinha;", [1], []),
            ("QueryUtility :: Interno :: GravarLinha(2);", [1], []),
            # reads, the window's own members of the same name, comments and texts
            ("QueryUtility::LerNome(1);", [], []),
            ("GravarLinha(1); this->ApagarVazia();", [], []),
            ("// QueryUtility::GravarLinha(1)\nx();", [], []),
            ('log("QueryUtility::GravarLinha");', [], []),
            # the namespace used without its name
            ("using namespace QueryUtility;\nGravarLinha(1);", [], [1]),
            ("namespace QU = QueryUtility;", [], [1]),
            ("using QueryUtility::GravarLinha;", [1], [1]),
            ("namespace QueryUtility {\nbool GravarCombo();\n}", [], [1]),
        ]
        for fonte, linhas, abertas in casos:
            with self.subTest(fonte=fonte):
                achadas, abre = gravacoes.chamadas(fonte, nomes)
                self.assertEqual([l for l, _ in achadas], linhas)
                self.assertEqual(abre, abertas)


class Teto(unittest.TestCase):
    """The check on a small window file of its own, against the project's query layer."""

    def rodar(self, teto, *extra, fonte=None):
        with tempfile.TemporaryDirectory() as d:
            janela = os.path.join(d, "j.cpp")
            with open(janela, "w") as f:
                f.write(fonte or "QueryUtility::GravarConfig(1, x);\nQueryUtility::LerConfig(1, v);\n"
                                 "QueryUtility::DeleteIdTable(1, t, c);\n")
            with open(os.path.join(d, "f.ui"), "w") as f:
                f.write("<ui/>")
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

    def test_igual_passa(self):
        rc, _, saida = self.rodar(2)
        self.assertEqual(rc, 0, saida)
        self.assertIn("2 chamadas de gravação da camada de consultas em 1 de 1", saida)

    def test_acima_falha(self):
        rc, _, saida = self.rodar(1)
        self.assertEqual(rc, 1)
        self.assertIn("acima do teto 1", saida)

    def test_abaixo_pede_para_baixar(self):
        rc, _, saida = self.rodar(4)
        self.assertEqual(rc, 1)
        self.assertIn("baixe o teto", saida)

    def test_baixar_nunca_sobe(self):
        rc, teto, _ = self.rodar(4, "--baixar")
        self.assertEqual((rc, teto), (0, "# ceiling\n2\n"))
        rc, teto, _ = self.rodar(1, "--baixar")
        self.assertEqual((rc, teto), (1, "# ceiling\n1\n"))

    def test_namespace_sem_nome_falha_com_qualquer_teto(self):
        rc, _, saida = self.rodar(99, fonte="using namespace QueryUtility;\nvoid f() { GravarConfig(1, x); }\n")
        self.assertEqual(rc, 1)
        self.assertIn("j.cpp:1: abre, importa ou renomeia o namespace QueryUtility", saida)


if __name__ == "__main__":
    unittest.main()
