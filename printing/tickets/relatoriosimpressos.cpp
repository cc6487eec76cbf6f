/*
 * Turns sales and stock data into two reports: a category totals ticket written into a print job's
 * block, and an ingredient consumption list sent as Telegram messages. The ticket reads the cash
 * closing first, then the category totals between that closing's opening and closing times. It
 * writes its text through linhasBrutas, so the same text suits either a system printer (escaped
 * HTML) or a device printer. The ingredient list formats one zero-padded line per row and sends
 * the text in chunks.
 */
#include "printing/tickets/relatoriosimpressos.h"

#include "core/dinheiro.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "data/qu_relatorios.h"
#include "messaging/telegrambot.h"
#include "printing/tickets/escrita.h"
#include "data/leitura.h"

#include <QSqlError>
#include <QSqlQueryModel>

namespace {

// The report's own lines go out with a bare LF, as every printer text goes; a system
// printer gets them escaped, each ending in "<br>".
void linhasBrutas(Escrita &e, const QString &texto)
{
    if (e.html())
        e.bruto(texto.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")).toUtf8());
    else
        e.bruto(textoImpressora(texto));
}

// Pads on the left with zeros without truncating: "5" at width 2 gives "05", while "123" at width
// 2 stays "123".
QString zeros(const QString &texto, int largura)
{
    return texto.rightJustified(largura, QLatin1Char('0'));
}

} // namespace

bool imprimeRelatorioCategoria(const TrabalhoImpressao &t, int, QByteArray &bloco)
{
    QSqlQueryModel fechamento;
    if (!lerFechamentoCaixa(t.pedido, &fechamento) || !leituraCompleta(fechamento))
        return false;
    QSqlQueryModel totais;
    // The window is the closing row's opening and closing times, so the closing read must succeed
    // first.
    if (!lerTotaisCategoria(t.pedido, fechamento.index(0, ColunaFechamentoTurno::HorAbertura).data().toLongLong(),
                            fechamento.index(0, ColunaFechamentoTurno::Horario).data().toLongLong(), &totais)
        || !leituraCompleta(totais))
        return false;

    Escrita e(t.fabricante, t.html, bloco);
    // The title goes in large bold; normal size and weight are restored before the body lines.
    e.fonteGrande();
    e.negrito(true);
    linhasBrutas(e, QStringLiteral("Relatório por Categoria\n"));
    linhasBrutas(e, QStringLiteral("Data: %1\n\n").arg(Relogio::agora().toString(QStringLiteral("dd/MM/yyyy"))));
    e.negrito(false);
    e.fonteNormal();
    QString linhas = QStringLiteral("Categoria (tamanho):quant.\n");
    // qRound64 rounds each total to the nearest whole number, 2.5 to 3 and 2.4 to 2.
    for (int r = 0; r < totais.rowCount(); ++r)
        linhas += QStringLiteral("%1 (%2): %3\n")
                      .arg(totais.index(r, ColunaTotalCategoria::Categoria).data().toString(),
                           totais.index(r, ColunaTotalCategoria::Tamanho).data().toString(),
                           QString::number(qRound64(totais.index(r, ColunaTotalCategoria::Total).data().toDouble())));
    linhasBrutas(e, linhas);
    e.rodape(QString());
    e.pular(3);
    e.corte();
    return true;
}

bool relatorioIngredientes(const QDateTime &inicio, const QDateTime &fim, Telegram::Bot *bot, const QString &chatId)
{
    QSqlQueryModel m;
    if (!QueryUtility::Relatorios::RelatorioIngredientes(inicio.toSecsSinceEpoch(), fim.toSecsSinceEpoch(), &m)
        || !leituraCompleta(m))
        return false;
    // The query runs before the chat and bot checks, and in each of these cases nothing is sent.
    if (m.rowCount() == 0 || chatId.isEmpty() || !bot)
        return false;

    bool todas = true;
    auto enviar = [&](const QString &texto) {
        // A refused message only clears todas; later chunks are still sent.
        if (!bot->sendMessage(chatId, texto, false, false, -1))
            todas = false;
    };
    QString texto = QStringLiteral("Relatório de Ingredientes consumidos no período\n")
        + QStringLiteral("De %1 a %2\n")
              .arg(inicio.toString(QStringLiteral("dd/MM/yy")), fim.toString(QStringLiteral("dd/MM/yy")))
        + QStringLiteral("Item|Quant|Total(R$)|Embalagem|Custo Embalagem(R$)|Nome|Unidade\n");
    Dinheiro total;
    for (int i = 0; i < m.rowCount(); ++i) {
        auto numero = [&m, i](int coluna, int decimais, int largura) {
            return zeros(formataNumero(m.index(i, coluna).data().toDouble(), decimais), largura);
        };
        auto dinheiro = [&m, i](int coluna) { return Dinheiro::deVariant(m.index(i, coluna).data()); };
        using namespace ColunaRelatorioIngredientes;
        total += dinheiro(Total);
        texto += QStringLiteral("%1|%2|%3|%4|%5|%6|%7\n")
                     .arg(zeros(QString::number(i + 1), 2), numero(Quant, 2, 6), zeros(dinheiro(Total).texto(), 6),
                          numero(Embalagem, 1, 4), zeros(dinheiro(PrecoEmbalagem).texto(), 6),
                          m.index(i, Nome).data().toString(), m.index(i, Tamanho).data().toString());
        // A chunk goes out after rows 31, 61 and so on. With 45 rows the first message carries the
        // header and rows 01 to 31, and the second carries rows 32 to 45 and the total. With
        // exactly 31 rows the last message holds only the total line.
        if (i > 0 && i % 30 == 0) {
            enviar(texto);
            texto.clear();
        }
    }
    texto += QStringLiteral("\nGasto total dos insumos consumidos: R$%1").arg(total.texto());
    enviar(texto);
    return todas;
}
