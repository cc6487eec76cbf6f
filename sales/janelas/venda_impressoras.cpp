// The printer chosen per use at this station, who may change it, and the panel's buttons
// for the print queue, the platform test and the fiscal coupon of the sale.
#include "sales/janelas/venda.h"
#include "core/papel.h"
#include "ui_venda.h"
#include "sales/janelas/paginaabertos.h"
#include "sales/janelas/paginapagamentos.h"

#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "core/registro.h"
#include "data/qu_impressao.h"
#include "core/integracoes.h"
#include "printing/janelas/avisoimpressora.h"
#include "printing/janelas/filaimpressaojanela.h"

#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

void Venda::on_comboBox_impressoras_2_activated(const QString &)
{
    impressoras.escolher(EscolhaImpressoras::Atendimento, ui->comboBox_impressoras_2);
}

void Venda::on_comboBox_impressoras_3_activated(const QString &)
{
    impressoras.escolher(EscolhaImpressoras::Atendimento2, ui->comboBox_impressoras_3);
}

void Venda::on_comboBox_impressoras_pedidos_activated(const QString &)
{
    impressoras.escolher(EscolhaImpressoras::Pedidos, ui->comboBox_impressoras_pedidos);
}

void Venda::on_comboBox_impressora_pedidos_2_activated(const QString &)
{
    impressoras.escolher(EscolhaImpressoras::Pedidos2, ui->comboBox_impressora_pedidos_2);
}

void Venda::on_comboBox_impressora_final_activated(const QString &)
{
    impressoras.escolher(EscolhaImpressoras::Final, ui->comboBox_impressora_final);
}

void Venda::on_comboBox_impressora_final2_activated(const QString &)
{
    impressoras.escolher(EscolhaImpressoras::Final2, ui->comboBox_impressora_final2);
}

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
    ShowUser(ui->label_userid, ui->label_funcao);
    // The consignment page's printer stays with whoever works there.
    const bool gerente = ehGerencia();
    for (QComboBox *c : {ui->comboBox_impressoras_2, ui->comboBox_impressoras_pedidos, ui->comboBox_impressora_final,
                         ui->comboBox_impressoras_3, ui->comboBox_impressora_pedidos_2, ui->comboBox_impressora_final2})
        c->setEnabled(gerente);
    ui->paginaPagamentos->permitirEscolhaImpressora(gerente);
    ui->paginaAbertos->permitirEscolhaImpressora(gerente);
}

void Venda::on_pushButton_delFilaPrt_clicked()
{
    if (!confirma(QStringLiteral("Apagar"),
                  QStringLiteral("Apagar TODA a Fila de impressão?\nEssa operação não poderá ser desfeita!")))
        return;
    if (!QueryUtility::ApagarTodaFilaImpressao()) {
        qCWarning(lcSales) << "on_pushButton_delFilaPrt_clicked";
        return;
    }
    filaImpressaoErro &= ~1;
    avisoServidorImpressao = false;
    QMessageBox::information(this, QStringLiteral("Impressoras"), QStringLiteral("Fila de impressão foi apagada!"));
}

void Venda::on_pushButton_printFilaPrt_clicked()
{
    flagImprimir = true;
    avisoServidorImpressao = false;
}

void Venda::on_pushButton_teste_clicked()
{
    const auto &teste = Integracoes::instancia().apiTeste;
    if (teste && teste())
        QMessageBox::information(this, QStringLiteral("Vorlandestino"),
                                 QStringLiteral("Comunicação com %1 está OK").arg(Plataforma::cliente().host));
    else
        QMessageBox::information(this, QStringLiteral("Vorlandestino"),
                                 QStringLiteral("Erro! Verifique sua configuração ou sua conexão com internet"));
}

void Venda::on_checkBox_imprimircupom_clicked()
{
    impressoras.imprimirCupom = !impressoras.imprimirCupom;
}
