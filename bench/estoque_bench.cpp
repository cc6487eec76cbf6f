// The stock windows over the shared catalogue of 5,000 prices (2,500 with a stock row) and
// 500 open invoice lines: opening each window, a filter tick with nothing changed and with
// a new text, and reading an invoice of 300 lines. Prints the median and the worst time
// in milliseconds and the statements the step sent.
#include "bench/catalogo_gerador.h"
#include "bench/comum.h"
#include "stock/janelas/definirestoque.h"
#include "stock/janelas/entrada.h"
#include "stock/janelas/mostrarestoque.h"
#include "support/respondedialogos.h"
#include "support/tratadores.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <functional>

namespace {

// Number of open invoice lines put into `entrada`; the header prints it beside the price count.
const int LINHAS_ABERTAS = 500;
// Lines written into each generated invoice. The check after the reading step expects this count
// times the number of invoices, so 300 × 5 = 1,500 rows.
const int LINHAS_NOTA = 300;

// Builds 500 value tuples that all belong to invoice 77, with codes 'F1.M' to 'F500.M', and
// inserts them in blocks. Because of `&&`, the `perc_venda` row is inserted only if every block
// succeeded, and any failure returns false.
bool montarEntradas()
{
    QStringList linhas;
    for (int i = 1; i <= LINHAS_ABERTAS; ++i)
        linhas << QStringLiteral("('F%1.M', 'Produto do fornecedor %1', 9.9, 12, 1718000000, 77, 0, 0)").arg(i);
    return inserirEmBlocos("insert into entrada (cean, descricao, custo, qtde, data, notafiscal, entrada, qtde_ins) "
                           "values ",
                           linhas)
        && BancoTeste::exec("insert into perc_venda (nomefaixa, percentual) values ('Mercearia', 35)");
}

// Writes one NF-e XML with LINHAS_NOTA `det` items into `pasta` as nota_<numero>.xml and returns
// that path.
QString escreverNota(const QString &pasta, int numero)
{
    QString xml = QStringLiteral("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe><ide><nNF>%1"
                                 "</nNF></ide>")
                      .arg(numero);
    // `arg(i)` fills both %1 and `arg(numero)` fills %2, so item 7 of invoice 9002 gets cProd
    // N9002.7. The codes therefore differ between invoices as well as between lines.
    for (int i = 1; i <= LINHAS_NOTA; ++i)
        xml += QStringLiteral("<det nItem=\"%1\"><prod><cProd>N%2.%1</cProd><xProd>Item %1</xProd><NCM>22021000"
                              "</NCM><CFOP>5102</CFOP><qCom>2.5000</qCom><vUnCom>7.90</vUnCom></prod><imposto><ICMS>"
                              "<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS><PIS><PISAliq><CST>01"
                              "</CST><pPIS>1.65</pPIS><vPIS>0.33</vPIS></PISAliq></PIS></imposto></det>")
                   .arg(i)
                   .arg(numero);
    xml += QStringLiteral("</infNFe></NFe></nfeProc>");
    const QString caminho = QStringLiteral("%1/nota_%2.xml").arg(pasta).arg(numero);
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly))
        f.write(xml.toUtf8());
    return caminho;
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    soAvisos();
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    BancoTeste banco;
    QTemporaryDir pasta;
    // The catalogue and the open lines are built in the same setup callback. If either fails, the
    // message is printed and the program exits 1.
    if (!abrirBancoMontado(
            banco, out, [] { return montarCatalogo() && montarEntradas(); }, "falha ao montar o catálogo"))
        return 1;
    auto linha = [&](const char *nome, const MedidaRodadas &t) { imprimir(out, nome, t); };
    out << QStringLiteral("Estoque: %1 preços, %2 linhas de nota abertas\n").arg(ENTRADAS).arg(LINHAS_ABERTAS);
    cabecalho(out);

    // The window is built, set up, shown and destroyed inside the measured lambda, so all of that
    // counts. `Contagem::Servidor` has the statements sent to the server reported with the times.
    linha("abrir Definir itens (5000 preços)",
          medir(
              10,
              [](int) {
                  DefinirEstoque d;
                  d.setContexto(nullptr);
                  d.show();
              },
              Contagem::Servidor));
    linha("abrir Mostrar estoque",
          medir(
              10,
              [](int) {
                  MostrarEstoque m;
                  m.iniciarModelo(nullptr);
                  m.show();
              },
              Contagem::Servidor));
    linha("abrir Entrada",
          medir(
              10,
              [](int) {
                  Entrada e;
                  e.setOrigem(nullptr);
                  e.show();
              },
              Contagem::Servidor));
    {
        Entrada e;
        e.show();
        auto *filtro = e.findChild<QLineEdit *>(QStringLiteral("lineEdit_notaFiscal"));
        // The filter text never changes here, so this measures what an idle tick costs over 20
        // rounds.
        linha("Entrada: tique sem mudança",
              medir(
                  20, [&](int) { e.SearchData(); }, Contagem::Servidor));
        const QStringList textos{"fornecedor 12", "F4", "produto 3", "xyz"};
        linha("Entrada: filtro da nota mudado",
              medir(
                  20,
                  [&](int r) {
                      // Appending the round number makes each text differ from the previous one,
                      // e.g. round 5 gives "F45". Every tick therefore sees a changed filter.
                      filtro->setText(textos.at(r % textos.size()) + QString::number(r));
                      e.SearchData();
                  },
                  Contagem::Servidor));
    }
    {
        MostrarEstoque m;
        m.iniciarModelo(nullptr);
        linha("Mostrar estoque: tique sem mudança",
              medir(
                  20, [&](int) { m.SearchData(); }, Contagem::Servidor));
    }

    // The file chooser is answered in the same run, so this step includes opening it.
    QStringList notas;
    // The invoices are numbered 9000 to 9004. This keeps them apart from the open lines' invoice
    // 77 in the count below.
    for (int i = 0; i < 5; ++i)
        notas << escreverNota(pasta.path(), 9000 + i);
    RespondeDialogos respostas;
    QStringList aEscolher = notas;
    // The handler answers each file chooser with the next path from `aEscolher`, which it gets by
    // pointer.
    respostas.setTratador(arquivos(&aEscolher));
    {
        Entrada e;
        auto *ler = e.findChild<QPushButton *>(QStringLiteral("pushButton_ajuste_2"));
        // Runs one round per invoice, and each click reads the file the chooser was answered with.
        linha("ler nota de 300 linhas (com a escolha)",
              medir(
                  notas.size(), [&](int) { ler->click(); }, Contagem::Servidor));
    }
    // Counts what the five readings stored. Any total other than LINHAS_NOTA × 5 is printed and
    // ends the run with 1.
    const int lidas = BancoTeste::valor("select count(*) from entrada where notafiscal>=9000").toInt();
    if (lidas != LINHAS_NOTA * notas.size()) {
        out << QStringLiteral("a leitura gravou %1 linhas\n").arg(lidas);
        return 1;
    }
    // Drops the test database only when the run got this far.
    banco.destruir();
    return 0;
}
