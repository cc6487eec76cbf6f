// The catalogue hub over a catalogue of 5,000 sale entries: opening the window, a changed
// price search, a changed search of the chosen section and a tick with nothing changed.
// Prints time (median and worst of several runs) and the statements each sends.
#include "bench/catalogo_gerador.h"
#include "bench/comum.h"
#include "catalogue/janelas/cardapio.h"

#include <QApplication>
#include <QLineEdit>
#include <QTextStream>

namespace {

const int RODADAS = 20;

// Searches typed into one open window, each text differing from the last.
void medirBuscas(QTextStream &out)
{
    Cardapio c(nullptr);
    c.show();
    auto *procurar = c.findChild<QLineEdit *>(QStringLiteral("lineEdit_procurar"));
    auto *filtrar = c.findChild<QLineEdit *>(QStringLiteral("lineEdit_filtrar_cardapio"));
    const QStringList textos{"calab", "frango", "00123", "quatro queijos", "789000000", "xyzzy"};
    imprimir(out, "busca de preços mudada", medir(RODADAS, [&](int r) {
                 procurar->setText(textos.at(r % textos.size()));
                 c.SearchItem();
             }));
    imprimir(out, "busca da seção mudada", medir(RODADAS, [&](int r) {
                 filtrar->setText(textos.at(r % textos.size()));
                 c.SearchItem();
             }));
    procurar->setText(QString());
    filtrar->setText(QString());
    c.SearchItem();
    imprimir(out, "tique sem mudança", medir(RODADAS, [&](int) { c.SearchItem(); }));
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
    if (!abrirBancoMontado(banco, out, montarCatalogo, "falha ao montar o catálogo"))
        return 1;
    out << QStringLiteral("Cardapio, catálogo de %1 entradas em %2 seções, %3 rodadas\n")
               .arg(ENTRADAS)
               .arg(SECOES)
               .arg(RODADAS);
    cabecalho(out);

    imprimir(out, "abrir o cardápio", medir(RODADAS, [](int) {
                 Cardapio c(nullptr);
                 c.show();
             }));

    medirBuscas(out);
    banco.destruir();
    return 0;
}
