/*
 * Issues the fiscal coupon for an order that is already committed, then reads the order's recorded
 * coupon rows to see whether one is in force. When none is, the cashier is told the order was kept
 * without a coupon and false is returned.
 */
#include "tables/janelas/cupompedido.h"

#include "core/registro.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_fiscal.h"
#include "fiscal/janelas/emitirnotafiscal.h"

#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQueryModel>

bool emitirCupomDoPedido(Login *conexao, QWidget *janela, int idPedido, Dinheiro valor, const QString &impressora,
                         bool imprimir, const QString &documento, bool avisarServidor)
{
    // An open transaction here is only logged; the coupon is still attempted.
    if (Transacao::abertaEm(QSqlDatabase::database()))
        qCCritical(lcTables) << "emitirCupomDoPedido: chamado com uma transação aberta";
    {
        EmitirNotaFiscal nota(conexao, nullptr);
        nota.setPedido(idPedido, float(valor.emReais()), impressora, imprimir, documento, true, avisarServidor);
    }
    QSqlQueryModel cupons;
    QueryUtility::Fiscal::LerSatVenda(idPedido, &cupons);
    // The answer comes from what was recorded, not from the call above.
    if (EmitirNotaFiscal::estadoCupom(&cupons) == EmitirNotaFiscal::EstadoCupom::Emitido)
        return true;
    QMessageBox::warning(janela, QStringLiteral("Cupom Fiscal"),
                         QStringLiteral("O pedido %1 foi gravado sem cupom fiscal.\n"
                                        "Emita o cupom pela tela do pedido.")
                             .arg(numeroCurto(idPedido)));
    return false;
}
