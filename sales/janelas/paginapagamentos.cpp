/*
 * Lists installment payments for a calendar day or for a search text in one query model, sums them
 * by payment mode, and queues receipts for the selected rows on the installments printer. iniciar
 * lends the connection and the printer choices and fills the printer combo. The printing paths and
 * the combo handler use those, so iniciar must run first. The print button and a double click both
 * write an audit entry with their slot's name and then go through imprimirRecibos.
 */
#include "sales/janelas/paginapagamentos.h"
#include "ui_paginapagamentos.h"

#include "access/servicoauditoria.h"

#include "access/janelas/formatadores.h"
#include "cash/janelas/modopagtodelegate.h"
#include "access/janelas/pintores.h"
#include "core/dinheiro.h"
#include "core/janelas/utilitariosjanela.h"
#include "core/relogio.h"
#include "data/qu_parcelas.h"
#include "printing/impressao.h"
#include "printing/janelas/filaimpressaojanela.h"
#include "sales/janelas/escolhaimpressoras.h"
#include "sales/janelas/listaparcelas.h"

#include <QMessageBox>
#include <QSqlQueryModel>

using namespace ListaParcelas;

PaginaPagamentos::PaginaPagamentos(QWidget *parent)
    : QWidget(parent), ui(new Ui::PaginaPagamentos), modelo(new QSqlQueryModel(this))
{
    ui->setupUi(this);
}

PaginaPagamentos::~PaginaPagamentos()
{
    delete ui;
}

void PaginaPagamentos::iniciar(Login *conexao, EscolhaImpressoras *impressoras)
{
    this->conexao = conexao;
    this->impressoras = impressoras;
    // The combo lists the Parcelas printer choices, and picking one stores it back through
    // escolher.
    impressoras->mostrar(EscolhaImpressoras::Parcelas, ui->comboBox_parcelas);
}

void PaginaPagamentos::permitirEscolhaImpressora(bool permitir)
{
    ui->comboBox_parcelas->setEnabled(permitir);
}

void PaginaPagamentos::limpar()
{
    modelo->clear();
}

void PaginaPagamentos::on_comboBox_parcelas_activated(int)
{
    impressoras->escolher(EscolhaImpressoras::Parcelas, ui->comboBox_parcelas);
}

void PaginaPagamentos::on_calendarWidget_pagto_clicked(const QDate &data)
{
    // diaLido is emitted before the read. The search text is cleared so the day is listed without
    // it.
    emit diaLido();
    ui->lineEdit_pagto->clear();
    QueryUtility::Parcelas::LerParcelasPeriodo(data, modelo, 1, 0);
    mostrarPagamentos();
}

void PaginaPagamentos::on_pushButton_pagto_clicked()
{
    // An empty search is refused with a message, and the list stays as it was.
    if (ui->lineEdit_pagto->text().isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Pagamento"),
                              QStringLiteral("Favor digitar nome ou número do pedido"));
        return;
    }
    QueryUtility::Parcelas::LerParcelas(ui->lineEdit_pagto->text(), modelo, 1);
    mostrarPagamentos();
}

void PaginaPagamentos::mostrarPagamentos()
{
    const QList<QPair<int, QString>> titulos = {{ColunaParcela::Data, QStringLiteral("Data do\nPagamento")},
                                                {ColunaParcela::Numero, QStringLiteral("Parcela")},
                                                {ColunaParcela::Nome, QStringLiteral("Cliente")},
                                                {ColunaParcela::Pedido, QStringLiteral("Pedido")},
                                                {ColunaParcela::Venda, QStringLiteral("Data da Venda")},
                                                {ColunaParcela::Valor, QStringLiteral("Valor (R$)")},
                                                {ColunaParcela::Fone, QStringLiteral("Fone")},
                                                {ColunaParcela::Celular, QStringLiteral("Celular")},
                                                {ColunaParcela::Modo, QStringLiteral("Pagto")},
                                                {ColunaParcelaPeriodo::Caixa, QStringLiteral("Caixa")}};
    for (const auto &t : titulos)
        modelo->setHeaderData(t.first, Qt::Horizontal, t.second);
    QTableView *v = ui->tableView_pagto;
    v->setModel(modelo);
    // Delegates are installed once; the Modo delegate's type marks that the others were set too.
    // This keeps rereads from adding new delegate objects to the view.
    if (!qobject_cast<ModoPagtoDelegate *>(v->itemDelegateForColumn(ColunaParcela::Modo))) {
        v->setItemDelegateForColumn(ColunaParcela::Data, new DateFormatDelegate(v));
        v->setItemDelegateForColumn(ColunaParcela::Venda, new DateFormatDelegate(v));
        v->setItemDelegateForColumn(ColunaParcela::Valor, new NumberFormatDelegate(v));
        v->setItemDelegateForColumn(ColunaParcela::Modo, new ModoPagtoDelegate(v));
    }
    v->hideColumn(ColunaParcela::Id);
    v->hideColumn(ColunaParcela::IdModo);
    v->resizeColumnsToContents();
    v->setWordWrap(true);

    Dinheiro emDinheiro;
    Dinheiro cartao;
    Dinheiro total;
    // Mode code 1 adds to the cash sum, 2 to the card sum, and every mode to the total. For
    // example, rows of 50,00 (1), 30,00 (2) and 20,00 (other) give 50,00, 30,00 and 100,00.
    for (int r = 0; r < modelo->rowCount(); ++r) {
        const Dinheiro valor = Dinheiro::deVariant(modelo->index(r, ColunaParcela::Valor).data());
        const int modo = modelo->index(r, ColunaParcela::Modo).data().toInt();
        total += valor;
        if (modo == 1)
            emDinheiro += valor;
        else if (modo == 2)
            cartao += valor;
    }
    ui->label_pagtodinheiro_2->setText(emDinheiro.textoReais());
    ui->label_pagtocartao_2->setText(cartao.textoReais());
    // Every payment listed, PIX and the other codes too.
    ui->label_pagtototal_2->setText(total.textoReais());
}

void PaginaPagamentos::imprimirRecibos()
{
    if (modelo->rowCount() == 0)
        return;
    // Rows come from linhasDistintas over the view's selection. An empty result is refused with a
    // message.
    const QList<int> linhas = linhasDistintas(ui->tableView_pagto);
    if (linhas.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Pagamento Parcelas"), QStringLiteral("Favor Selecionar Parcelas!"));
        return;
    }
    const QString impressora = impressoras->impressora(EscolhaImpressoras::Parcelas);
    // A single timestamp, taken before the loop, is shared by every receipt in this batch.
    const qint64 agora = Relogio::agora().toSecsSinceEpoch();
    for (int r : linhas) {
        // Each receipt is queued under its row's order and installment Id, with TipoParcela. The
        // first failure stops the loop, and receipts queued before it stay queued.
        if (!enfileiraImpressao(conexao, modelo->index(r, ColunaParcela::Pedido).data().toInt(), impressora,
                                TipoParcela, modelo->index(r, ColunaParcela::Id).data().toInt(), agora, QString())) {
            QMessageBox::critical(this, QStringLiteral("Pagamento Parcelas"),
                                  QStringLiteral("Não foi possível enviar o recibo para a impressora!"));
            break;
        }
    }
    // The print server is notified even after a failure, for the receipts queued before it.
    avisaServidorImpressao(impressora);
}

void PaginaPagamentos::on_pushButton_printpagto_clicked()
{
    ServicoAuditoria::registrar(QStringLiteral("on_pushButton_printpagto_clicked"));
    imprimirRecibos();
}

void PaginaPagamentos::on_tableView_pagto_doubleClicked(const QModelIndex &)
{
    ServicoAuditoria::registrar(QStringLiteral("on_tableView_pagto_doubleClicked"));
    imprimirRecibos();
}

void PaginaPagamentos::on_pushButton_pagtovisualizar_clicked()
{
    mostrarPedido(this, ui->tableView_pagto, QStringLiteral("Pagamento"));
}
