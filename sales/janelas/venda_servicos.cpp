// The one-time check of the iFood catalogue the poll runs, and the cashier's shift a sale
// needs (the panel's "Caixa" button opens the same window).
#include "sales/janelas/venda.h"
#include "core/papel.h"
#include "ui_venda.h"
#include "catalogue/servicocatalogo.h"

#include "access/servicoauditoria.h"
#include "sales/janelas/paginapainel.h"

#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "ifood/cliente.h"
#include "core/texto.h"
#include "data/qu_caixa.h"
#include "data/qu_catalogo.h"
#include "core/integracoes.h"
#include "core/sessao.h"

#include <QMessageBox>

// Runs only while *pendente is set, the iFood client is active, the check tag is not "0" and the
// configured API version compares at or above "4" as text.
void Venda::checarItensIfood(bool *pendente)
{
    if (!*pendente || !Ifood::cliente().ativo || checarItensIfoodTag == QLatin1String("0")
        || QString::compare(configuracoes().ifoodVersaoApi, QStringLiteral("4")) < 0)
        return;
    // Cleared before the boxes: the poll runs again while they are shown.
    *pendente = false;
    QStringList codigos;
    QStringList nomes;
    QStringList ids;
    // The lists are filled only when the integration registered a product lister; otherwise they
    // stay empty and both boxes are still shown.
    if (const auto &produtos = Integracoes::instancia().ifoodProdutos)
        produtos(codigos, nomes, ids);
    QMessageBox::critical(this, QStringLiteral("Itens no iFood sem código PDV"), listaPendentes(nomes, codigos));
    const ResultadoCatalogo r =
        ServicoCatalogo(QSqlDatabase::database()).ligarProdutosIfoodNaVenda(nomes, codigos, ids);
    // value(0) gives an empty text when the catalogue service returned no message.
    QMessageBox::critical(this, QStringLiteral("Itens iFood não encontrados local"), r.mensagens.value(0));
}

// Users who are not cashiers may always sell; a cashier needs an open shift, and gets a chance to
// open one.
bool Venda::turnoAbertoParaVenda()
{
    if (!ehCaixa())
        return true;
    // Zero means no open shift, a negative value a read error, and a positive value an open shift.
    int fechamento = QueryUtility::Turnos::TemFechamentoAberto(sessao().idUsuario);
    if (fechamento == 0) {
        if (!confirma(QStringLiteral("Abertura de novo caixa"), QStringLiteral("Confirma abertura de Caixa?")))
            return false;
        ServicoAuditoria::registrar(QStringLiteral("turnoAbertoParaVenda - mostrando tela abertura caixa"));
        ui->paginaPainel->abrirCaixa();
        // Read again after the panel's opening window: if the cashier did not open the shift it is
        // still 0, and the sale is refused.
        fechamento = QueryUtility::Turnos::TemFechamentoAberto(sessao().idUsuario);
    }
    if (fechamento < 0) {
        QMessageBox::critical(this, QStringLiteral("Caixa"), QStringLiteral("Erro na leitura do caixa!"));
        return false;
    }
    return fechamento > 0;
}
