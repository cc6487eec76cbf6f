// The promotions window over the shared catalogue of 5,000 sale entries in 20 sections:
// opening it, a changed search of the happy-hour list, and pasting a happy hour onto a
// whole section (250 items) with a platform that answers at once. Prints time (median
// and worst) and the statements each step sends.
#include "bench/catalogo_gerador.h"
#include "bench/comum.h"
#include "loyalty/janelas/promocao.h"
#include "core/integracoes.h"
#include "support/respondedialogos.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextStream>

namespace {

const int RODADAS = 10;

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    soAvisos();
    QTextStream out(stdout);
    out.setCodec("UTF-8");
    BancoTeste banco;
    if (!abrirBancoMontado(banco, out, montarCatalogo, "falha ao montar o catálogo"))
        return 1;
    int envios = 0;
    Integracoes::instancia().apiHappyHour = [&](int, const QString &, qint64, qint64, Dinheiro, int) {
        ++envios;
        return true;
    };
    out << QStringLiteral("Promocao, catálogo de %1 entradas em %2 seções, %3 rodadas\n")
               .arg(ENTRADAS)
               .arg(SECOES)
               .arg(RODADAS);
    cabecalho(out);

    imprimir(out, "abrir as promoções", medir(RODADAS, [](int) {
                 Promocao p;
                 p.init(nullptr);
                 p.show();
             }));

    Promocao p;
    p.init(nullptr);
    p.show();
    p.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(2);
    auto *filtrar = p.findChild<QLineEdit *>(QStringLiteral("lineEdit_filtrarHH"));
    auto *botao = p.findChild<QPushButton *>(QStringLiteral("pushButton_filtrarHH"));
    const QStringList textos{"calab", "frango", "00123", "quatro queijos", "xyzzy"};
    imprimir(out, "busca do happy hour mudada", medir(RODADAS, [&](int r) {
                 filtrar->setText(textos.at(r % textos.size()));
                 botao->click();
             }));
    filtrar->clear();
    botao->click();

    auto *tabela = p.findChild<QTableView *>(QStringLiteral("tableView_hh"));
    const int linhas = tabela->model()->rowCount();
    RespondeDialogos respostas;
    imprimir(out, "colar numa seção inteira", medir(RODADAS, [&](int) {
                 emit tabela->clicked(tabela->model()->index(0, 5));
                 p.findChild<QPushButton *>(QStringLiteral("pushButton_copiarHH"))->click();
                 tabela->selectAll(); // every cell of every row: one item per row
                 respostas.responder(QStringLiteral("Sim"));
                 p.findChild<QPushButton *>(QStringLiteral("pushButton_colarHH"))->click();
             }));
    out << QStringLiteral("  itens por colagem: %1, envios à plataforma por colagem: %2\n")
               .arg(linhas)
               .arg(envios / RODADAS);
    banco.destruir();
    return 0;
}
