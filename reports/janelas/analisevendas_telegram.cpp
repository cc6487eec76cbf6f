// The four reports the sales analysis sends to the owner's Telegram chat, built from what
// the window shows at that moment.
#include "reports/janelas/analisevendas.h"
#include "ui_analisevendas.h"

#include "cash/tipospagamento.h"
#include "core/texto.h"
#include "data/qu_analise.h"
#include "data/qu_caixa.h"
#include "data/qu_itens.h"
#include "reports/janelas/saidarelatorio.h"
#include "reports/textorelatorio.h"

#include <QMessageBox>
#include <QSqlQueryModel>

namespace {

// This title is shared by the revenue, items and not-sold send dialogs.
const QString kFaturamento = QString::fromUtf8("Relatório de Faturamento");

// Gives the amount's text without the "R$" prefix.
QString reais(const QVariant &valor)
{
    return Dinheiro::deVariant(valor).texto();
}

QVariant celula(const QSqlQueryModel *m, int linha, int coluna)
{
    return m->index(linha, coluna).data();
}

} // namespace

// Builds the revenue report only from the stored figures and the models the last refreshes filled,
// running no query of its own. The first text holds the totals, payments, brands and averages. The
// withdrawals follow in further texts.
QStringList AnaliseVendas::mensagensFaturamento() const
{
    Dinheiro subTotal;
    // The sub-total is summed again from the payment rows, as RelatorioDiario does. The discount
    // and delivery lines use the selection's figures, not the period's.
    for (int r = 0; r < modeloPagamentos->rowCount(); ++r)
        subTotal += Dinheiro::deVariant(celula(modeloPagamentos, r, ColunaFaturamentoModo::Total));
    const QString dia = QStringLiteral("dd/MM");
    QString t = QStringLiteral("Faturamento\n")
        + QString::fromUtf8("Período: %1 até %2\n\n").arg(inicioPeriodo.toString(dia), fimPeriodo.toString(dia))
        + QStringLiteral("Total Vendas: R$%1\n").arg(totalVendas.texto())
        + QStringLiteral("Total Desconto: R$%1\n").arg(descontoSelecao.texto())
        + QStringLiteral("Total Entregas: R$%1\n").arg(entregaSelecao.texto())
        + QStringLiteral("Sub-Total: R$%1\n").arg(subTotal.texto())
        + QStringLiteral("Descontos iFood: R$%1\n").arg(descontoIfood.texto())
        + QStringLiteral("Despesas: R$%1\n").arg(totalDespesas.texto())
        + QStringLiteral("Contas pagas: R$%1\n").arg(contasPagas.texto())
        + QStringLiteral("Total Faturamento: R$%1\n")
              .arg((subTotal + descontoIfood - totalDespesas - contasPagas).texto())
        + QStringLiteral("\niFood\n") + QStringLiteral("Pagamento Online: R$%1\n").arg(pagtoOnline.texto())
        + QStringLiteral("Descontos: R$%1\n").arg(descontoIfood.texto())
        + QStringLiteral("Total: R$%1\n").arg(totalIfood.texto()) + QStringLiteral("\nPagamentos\n");
    // Each payment mode's name is padded to 20 characters before its amount.
    for (int r = 0; r < modeloPagamentos->rowCount(); ++r)
        t += QStringLiteral("%1 R$%2\n")
                 .arg(nomeTipoPagamento(celula(modeloPagamentos, r, ColunaFaturamentoModo::ModoPagto).toInt(),
                                        QString::fromUtf8("Vários"))
                          .leftJustified(20),
                      reais(celula(modeloPagamentos, r, ColunaFaturamentoModo::Total)));
    t += QStringLiteral("\nBandeiras\n");
    for (int r = 0; r < modeloCartoes->rowCount(); ++r)
        t += QStringLiteral("%1 R$%2\n")
                 .arg(celula(modeloCartoes, r, ColunaFaturamentoCartao::Bandeira).toString().leftJustified(20),
                      reais(celula(modeloCartoes, r, ColunaFaturamentoCartao::Total)));
    t += QString::fromUtf8("\nInformações\n");
    for (int r = 0; r < modeloMediaFone->rowCount(); ++r)
        t += QString::fromUtf8("Ticket Médio (fone): R$%1 (%2 pedidos)\n")
                 .arg(reais(celula(modeloMediaFone, r, ColunaMediaPedidos::Media)),
                      celula(modeloMediaFone, r, ColunaMediaPedidos::Pedidos).toString());
    // People are counted as figurasFaturamento counts them: the tables' people plus one for each
    // comanda occurrence.
    int pessoas = 0;
    for (int r = 0; r < modeloMediaMesa->rowCount(); ++r) {
        const int n = celula(modeloMediaMesa, r, ColunaSomaMesas::Pessoas).toInt();
        pessoas += n;
        t += QString::fromUtf8("Ticket Médio (mesa): R$%1 (%2 pessoas em %3 ocorrências)\n")
                 .arg(Dinheiro::deVariant(celula(modeloMediaMesa, r, ColunaSomaMesas::Soma)).divididoPor(n).texto(),
                      celula(modeloMediaMesa, r, ColunaSomaMesas::Pessoas).toString(),
                      celula(modeloMediaMesa, r, ColunaSomaMesas::Ocorrencias).toString());
    }
    for (int r = 0; r < modeloMediaComanda->rowCount(); ++r) {
        const int n = celula(modeloMediaComanda, r, ColunaSomaComandas::Ocorrencias).toInt();
        pessoas += n;
        t +=
            QString::fromUtf8("Ticket Médio (comanda): R$%1 (%2 ocorrências)\n")
                .arg(
                    Dinheiro::deVariant(celula(modeloMediaComanda, r, ColunaSomaComandas::Soma)).divididoPor(n).texto(),
                    QString::number(n));
    }
    for (int r = 0; r < modeloMediaGeral->rowCount(); ++r)
        t += QString::fromUtf8("Média Geral: R$%1 (%2 ocorrências)\n")
                 .arg(reais(celula(modeloMediaGeral, r, ColunaMediaPedidos::Media)),
                      celula(modeloMediaGeral, r, ColunaMediaPedidos::Pedidos).toString());
    t += QStringLiteral("Total Pessoas: %1\n").arg(pessoas);

    QStringList retiradas;
    // The withdrawal date column holds epoch seconds and is shown as local date and time.
    for (int r = 0; r < modeloRetiradas->rowCount(); ++r)
        retiradas << QStringLiteral("%1 %2 R$ %3 %4\n")
                         .arg(QDateTime::fromSecsSinceEpoch(
                                  celula(modeloRetiradas, r, ColunaRetiradaPeriodo::Data).toLongLong())
                                  .toString(QStringLiteral("dd/MM/yy hh:mm")),
                              celula(modeloRetiradas, r, ColunaRetiradaPeriodo::Nome).toString().rightJustified(20),
                              reais(celula(modeloRetiradas, r, ColunaRetiradaPeriodo::Valor)),
                              celula(modeloRetiradas, r, ColunaRetiradaPeriodo::Descricao).toString());
    QStringList mensagens{t};
    // Withdrawal texts are added only when there is at least one withdrawal.
    if (!retiradas.isEmpty())
        mensagens << blocosRelatorio(QStringLiteral("\nRetiradas\n"), retiradas);
    return mensagens;
}

QStringList AnaliseVendas::mensagensItens() const
{
    // With no items the result is empty, and the items send button then does nothing.
    if (modeloItens->rowCount() == 0)
        return {};
    // A line's total may hold fractions of a cent (weighed items): the sum is rounded once.
    QList<double> valores;
    double soma = 0;
    // The total is summed in double and rounded once through Dinheiro::reais.
    for (int r = 0; r < modeloItens->rowCount(); ++r) {
        valores << celula(modeloItens, r, ColunaItemVendido::Valor).toDouble();
        soma += valores.last();
    }
    const Dinheiro total = Dinheiro::reais(soma);
    const QList<QChar> classes = classesABC(valores);
    const QString dia = QStringLiteral("dd/MM/yy");
    const QString cabecalho = QString::fromUtf8("Relatório de itens vendidos no período\n")
        + QStringLiteral("De %1 a %2\n").arg(inicioPeriodo.toString(dia), fimPeriodo.toString(dia))
        + QStringLiteral("Faturamento: R$%1\n\n").arg(total.texto())
        + QStringLiteral("Item|Nome|Tam|Qtde|Total(R$)|%|ABC\n");
    QStringList linhas;
    for (int r = 0; r < valores.size(); ++r)
        linhas << QStringLiteral("%1%2;%3;%4;%5;%6;R$%7;%8%\n")
                      .arg(QString::number(r + 1).rightJustified(3), QString(classes.at(r)),
                           celula(modeloItens, r, ColunaItemVendido::Nome).toString(),
                           celula(modeloItens, r, ColunaItemVendido::Tipo).toString(),
                           celula(modeloItens, r, ColunaItemVendido::Tamanho).toString(),
                           celula(modeloItens, r, ColunaItemVendido::Qtde).toString(),
                           reais(celula(modeloItens, r, ColunaItemVendido::Valor)),
                           QString::number(percentual(valores.at(r), soma), 'f', 2));
    return blocosRelatorio(cabecalho, linhas);
}

QStringList AnaliseVendas::mensagensUltimoAno() const
{
    // An empty twelve-month list gives no texts, so nothing is sent.
    if (modeloUltimoAno->rowCount() == 0)
        return {};
    QStringList linhas;
    for (int r = 0; r < modeloUltimoAno->rowCount(); ++r)
        linhas << QStringLiteral("%1;%2;%3;R$%4;%5\n")
                      .arg(QString::number(r + 1).rightJustified(3),
                           celula(modeloUltimoAno, r, ColunaItemVendidoDesde::Item).toString(),
                           celula(modeloUltimoAno, r, ColunaItemVendidoDesde::Menu).toString(),
                           reais(celula(modeloUltimoAno, r, ColunaItemVendidoDesde::Total)),
                           celula(modeloUltimoAno, r, ColunaItemVendidoDesde::Qtde).toString());
    return blocosRelatorio(QString::fromUtf8("Relatório de Vendas (12 meses)\nItem|Nome|Menu|Preço(R$)|Qtde\n"),
                           linhas);
}

QStringList AnaliseVendas::mensagensNaoVendidos() const
{
    // An empty not-sold list gives no texts, so nothing is sent.
    if (modeloNaoVendidos->rowCount() == 0)
        return {};
    QStringList linhas;
    for (int r = 0; r < modeloNaoVendidos->rowCount(); ++r)
        linhas << QStringLiteral("%1;%2;%3;R$%4\n")
                      .arg(QString::number(r + 1).rightJustified(3),
                           celula(modeloNaoVendidos, r, ColunaItemNaoVendido::Item).toString(),
                           celula(modeloNaoVendidos, r, ColunaItemNaoVendido::Menu).toString(),
                           reais(celula(modeloNaoVendidos, r, ColunaItemNaoVendido::Preco)));
    return blocosRelatorio(QString::fromUtf8("Relatório de itens não vendidos\nItem|Nome|Menu|Preço(R$)\n"), linhas);
}

void AnaliseVendas::mostraEnvio(EnvioTelegram envio, const QString &titulo, bool avisaSucesso,
                                const QString &semDestino)
{
    // After a successful send, a confirmation appears only when avisaSucesso is set. A SemDestino
    // result shows the caller's text, and any other result shows the generic send error.
    if (envio == EnvioTelegram::Enviado) {
        if (avisaSucesso)
            QMessageBox::information(this, titulo, QString::fromUtf8("O relatório foi enviado para o seu celular!"));
        return;
    }
    QMessageBox::critical(this, titulo,
                          envio == EnvioTelegram::SemDestino
                              ? semDestino
                              : QString::fromUtf8("Erro no envio do relatório para o seu celular!"));
}

void AnaliseVendas::on_pushButton_sendfaturamento_clicked()
{
    // The revenue report is sent even when the models are empty; only this button gives a specific
    // message for a missing TelegramID.
    mostraEnvio(enviaMensagens(bot, mensagensFaturamento()), kFaturamento, true,
                QString::fromUtf8("Usuário não possui TelegramID cadastrado!"));
}

void AnaliseVendas::on_pushButton_senditens_clicked()
{
    // An empty items list returns without a message. The no-destination text here is the same as
    // the generic error.
    const QStringList mensagens = mensagensItens();
    if (mensagens.isEmpty())
        return;
    mostraEnvio(enviaMensagens(bot, mensagens), kFaturamento, true,
                QString::fromUtf8("Erro no envio do relatório para o seu celular!"));
}

void AnaliseVendas::on_pushButton_vendasCelular_clicked()
{
    const QStringList mensagens = mensagensUltimoAno();
    if (mensagens.isEmpty())
        return;
    // avisaSucesso is false, so a successful send shows no confirmation; only failures show a
    // dialog.
    mostraEnvio(enviaMensagens(bot, mensagens), QString::fromUtf8("Relatório de Vendas"), false,
                QString::fromUtf8("Erro no envio do relatório para o seu celular!"));
}

void AnaliseVendas::on_pushButton_naoVendasCelular_clicked()
{
    const QStringList mensagens = mensagensNaoVendidos();
    if (mensagens.isEmpty())
        return;
    // Like the twelve-month report: nothing is sent when the list is empty, and success is not
    // confirmed.
    mostraEnvio(enviaMensagens(bot, mensagens), kFaturamento, false,
                QString::fromUtf8("Erro no envio do relatório para o seu celular!"));
}
