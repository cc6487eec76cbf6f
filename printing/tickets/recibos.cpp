/*
 * Builds the cash and staff receipts of the print queue as bytes appended to a job's block. Each
 * print function first reads its rows with QueryUtility into a QSqlQueryModel. It returns false
 * when a read or leituraCompleta fails, and does so before an Escrita is built on the block.
 * Otherwise it writes the shop header through cabecalho, then its own lines, and ends with a feed
 * and a cut, either through rodape or directly. The two helpers read a cell by column and row and
 * format epoch seconds.
 */
#include "printing/tickets/recibos.h"

#include "core/dinheiro.h"
#include "data/baldesfechamento.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "data/leituraconfig.h"
#include "data/qu_caixa.h"
#include "data/qu_despesas.h"
#include "data/qu_parcelas.h"
#include "data/qu_usuarios.h"
#include "printing/tickets/escrita.h"
#include "data/leitura.h"
#include "printing/impressao.h"

#include <QSqlError>
#include <QSqlQueryModel>

namespace {

// An index outside the model gives an invalid QVariant, so a missing row reads as an empty string
// or 0 instead of failing; the row defaults to the first.
QVariant valor(const QSqlQueryModel &m, int coluna, int linha = 0)
{
    return m.index(linha, coluna).data();
}

// Epoch seconds shown in local time as day/month/year hours:minutes.
QString dataHora(qint64 segundos)
{
    return QDateTime::fromSecsSinceEpoch(segundos).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

void cabecalho(Escrita &e)
{
    // inicializar comes first so each document starts from the printer's initial state;
    // recarregarCabecalhoLoja runs before nomeLoja is read, so the name line sees whatever it puts
    // in the settings.
    e.inicializar();
    e.negrito(true);
    recarregarCabecalhoLoja(configuracoes());
    e.texto(configuracoes().nomeLoja);
    e.negrito(false);
    e.pular(1);
}

void rodape(Escrita &e)
{
    // Shared by the instalment and rider payment receipts; the cash report and the voucher end
    // with their own feed and cut and print no ticket message.
    e.rodape(configuracoes().mensagemTicket);
    e.avancoFinal(2);
    e.corte();
}

} // namespace

bool imprimeFechamentoCaixa(const TrabalhoImpressao &t, int, QByteArray &bloco)
{
    QSqlQueryModel fechamento;
    // Both reads happen before anything is written, so a failure leaves the block as it was and
    // the job stays queued.
    if (!QueryUtility::Turnos::LerFechamentoCaixa(t.pedido, &fechamento) || !leituraCompleta(fechamento))
        return false;
    const qint64 abertura = valor(fechamento, ColunaFechamentoCaixa::HorAbertura).toLongLong();
    qint64 fim = valor(fechamento, ColunaFechamentoCaixa::Horario).toLongLong();
    // A shift still open has its closing moment equal to its opening: up to now.
    if (fim == abertura)
        fim = Relogio::agoraSegundos();
    QSqlQueryModel pagamentos;
    // The payments are those of the closing's user for this job's order, within the window from
    // opening to fim as adjusted above.
    if (!QueryUtility::Turnos::LerFechamentoCaixaPagamentos(valor(fechamento, ColunaFechamentoCaixa::IdUsuario).toInt(),
                                                            t.pedido, &pagamentos, abertura, fim)
        || !leituraCompleta(pagamentos))
        return false;

    Escrita e(t.fabricante, t.html, bloco);
    cabecalho(e);
    e.texto(QStringLiteral("Relatorio de Fechamento de Caixa: %1")
                .arg(valor(fechamento, ColunaFechamentoCaixa::Usuario).toString()));
    e.pular(1);
    e.texto(QStringLiteral("Horario de Abertura: %1").arg(dataHora(abertura)));
    e.texto(QStringLiteral("Horario de Fechamento: %1").arg(dataHora(fim)));
    e.pular(1);
    auto figura = [&fechamento](int coluna) { return Dinheiro::deVariant(valor(fechamento, coluna)).texto(); };
    // Two lines per bucket from descricoesBaldes, the sales total and the counted amount, each
    // read from the column that bucket names.
    for (const DescricaoBalde &b : descricoesBaldes()) {
        e.texto(QStringLiteral("Venda em %1:R$%2").arg(b.legendaRecibo, figura(b.colunaVenda)));
        e.texto(QStringLiteral("Recebimento em %1:R$%2").arg(b.legendaRecibo, figura(b.colunaContado)));
    }
    e.pular(1);
    e.texto(QStringLiteral("Pedido|Modo|Valor(R$)|Bandeira"));
    e.pular(1);
    for (int r = 0; r < pagamentos.rowCount(); ++r) {
        // Fields are right-justified to 5, 10, 10 and 15 characters to sit under the header line;
        // rightJustified pads without truncating, so a longer value shifts the rest of the line.
        e.texto(QStringLiteral("%1 %2 %3 %4")
                    .arg(QString::number(numeroCurto(valor(pagamentos, ColunaPagamentoTurno::Pedido, r).toInt()))
                             .rightJustified(5),
                         valor(pagamentos, ColunaPagamentoTurno::Pagamento, r).toString().rightJustified(10),
                         valor(pagamentos, ColunaPagamentoTurno::Valor, r).toString().rightJustified(10),
                         valor(pagamentos, ColunaPagamentoTurno::Bandeira, r).toString().rightJustified(15)));
    }
    e.pular(1);
    e.texto(QStringLiteral("Aprovado:%1").arg(valor(fechamento, ColunaFechamentoCaixa::UserGerente).toString()));
    // The print time is taken now and can differ from the closing time printed above.
    e.texto(QStringLiteral("Hora da Impressão:%1").arg(Relogio::agora().toString(QStringLiteral("dd/MM/yyyy hh:mm"))));
    e.pular(2);
    e.corte();
    return true;
}

bool imprimeParcela(const TrabalhoImpressao &t, int, QByteArray &bloco)
{
    QSqlQueryModel parcela;
    // The instalment row is looked up by the job's nummesa; pedido is only printed as the sale
    // number.
    if (!QueryUtility::Parcelas::LerPagtoParcela(t.nummesa, &parcela) || !leituraCompleta(parcela))
        return false;
    Escrita e(t.fabricante, t.html, bloco);
    cabecalho(e);
    e.texto(QStringLiteral("Venda: %1").arg(t.pedido));
    // Column 1 holds the total and column 0 the instalment; the payment date printed is the print
    // date, not a stored one.
    e.texto(QStringLiteral("Valor total: R$%1").arg(Dinheiro::deVariant(valor(parcela, 1)).texto()));
    e.texto(QStringLiteral("Valor parcela: R$%1").arg(Dinheiro::deVariant(valor(parcela, 0)).texto()));
    e.texto(QStringLiteral("Data pagamento da parcela: %1").arg(Relogio::agora().toString(QStringLiteral("dd/MM/yy"))));
    e.texto(QStringLiteral("Modo pagamento: %1").arg(valor(parcela, 2).toString()));
    rodape(e);
    return true;
}

bool imprimeVale(const TrabalhoImpressao &t, int, QByteArray &bloco)
{
    QSqlQueryModel vale;
    QSqlQueryModel usuarios;
    if (!QueryUtility::Despesas::LerValeUsuario(t.pedido, &vale) || !leituraCompleta(vale)
        || !QueryUtility::Usuarios::LerUsuarios(127, &usuarios, 1) || !leituraCompleta(usuarios))
        return false;
    // Only active users are named; a deactivated employee prints with an empty name.
    auto nome = [&usuarios](int idUsuario) {
        for (int r = 0; r < usuarios.rowCount(); ++r)
            if (valor(usuarios, 2, r).toInt() == idUsuario)
                return valor(usuarios, 1, r).toString();
        return QString();
    };
    // Without a row the date stays empty; otherwise the invalid value would read as 0 seconds and
    // print the epoch's date.
    const QString data = vale.rowCount() > 0
        ? QDateTime::fromSecsSinceEpoch(valor(vale, 3).toLongLong()).toString(QStringLiteral("dd/MM/yyyy"))
        : QString();

    Escrita e(t.fabricante, t.html, bloco);
    cabecalho(e);
    // A missing row reads column 5 as 0, so it prints as an advance.
    e.texto(valor(vale, 5).toInt() == 0 ? QStringLiteral("Adiantamento (Vale)") : QStringLiteral("Pagamento (Vale)"));
    e.pular(1);
    // The employee (column 1) and the cashier (column 2) both go through nome, so either prints
    // empty when absent from the user list.
    e.texto(QStringLiteral("Colaborador: ") + nome(valor(vale, 1).toInt()));
    e.texto(QStringLiteral("Data :") + data);
    e.texto(QStringLiteral("Vale : R$ ") + Dinheiro::deVariant(valor(vale, 4)).texto());
    e.texto(QStringLiteral("Caixa : ") + nome(valor(vale, 2).toInt()));
    e.avancoFinal(3);
    e.corte();
    return true;
}

bool imprimePagamento(const TrabalhoImpressao &t, int, QByteArray &bloco)
{
    QSqlQueryModel pagamento;
    if (!QueryUtility::Despesas::LerPagtoEntregador(t.pedido, &pagamento) || !leituraCompleta(pagamento))
        return false;
    Escrita e(t.fabricante, t.html, bloco);
    cabecalho(e);
    // Name from column 2, value from column 6 and cashier from column 4 of the first row; the date
    // is the print time.
    e.texto(QStringLiteral("Nome: ") + valor(pagamento, 2).toString());
    e.pular(1);
    e.texto(QStringLiteral("Valor: R$ ") + Dinheiro::deVariant(valor(pagamento, 6)).texto());
    e.pular(1);
    e.texto(QStringLiteral("Caixa: ") + valor(pagamento, 4).toString());
    e.texto(QStringLiteral("Data: %1").arg(Relogio::agora().toString(QStringLiteral("dd/MM/yyyy hh:mm"))));
    rodape(e);
    return true;
}
