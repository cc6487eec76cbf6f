// Who may change the printer chosen per use at this station, and the notice when a sale's
// tickets reached no printer.
#include "sales/janelas/venda.h"
#include "core/papel.h"
#include "ui_venda.h"
#include "sales/janelas/paginaabertos.h"
#include "sales/janelas/paginapagamentos.h"
#include "sales/janelas/paginapainel.h"

#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "printing/janelas/avisoimpressora.h"
#include "printing/janelas/filaimpressaojanela.h"

#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

void Venda::avisaImpressaoDaVenda(int atendimento)
{
    // Once per opening of the window: a station may print nothing on purpose.
    if (avisoImpressaoDado)
        return;
    if (!impressoraEscolhida(impressoras.impressora(EscolhaImpressoras::Atendimento))) {
        avisoImpressaoDado = true;
        avisaSemImpressora(this, QStringLiteral("O ticket do pedido"),
                           QString::fromUtf8("em Painel de Controle › Impressoras › Atendimento (\"Cupom+Comanda\")"));
    } else if (atendimento == Atendimento::Mesa && configuracoes().numVias < 2) {
        // A table's round prints only preparation tickets, one set per copy after the first.
        avisoImpressaoDado = true;
        QMessageBox::warning(this, QString::fromUtf8("Impressão"),
                             QString::fromUtf8("Pedido da mesa gravado sem ticket de preparo: \"Num. vias Recibo\" "
                                               "está em 1.\nPara imprimir o preparo de cada rodada, ponha 2 vias em "
                                               "Configuração da Loja › Regras › Impressora."));
    }
}

void Venda::habilitaImpressoras()
{
    ui->paginaPainel->mostrarUsuario();
    // The consignment page's printer stays with whoever works there.
    const bool gerente = ehGerencia();
    ui->paginaPainel->permitirEscolhaImpressora(gerente);
    ui->paginaPagamentos->permitirEscolhaImpressora(gerente);
    ui->paginaAbertos->permitirEscolhaImpressora(gerente);
}
