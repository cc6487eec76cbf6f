/*
 * Lists the mark-up ranges and edits one at a time in two boxes: clicking a row loads its id, name
 * and percentage and turns the button into an update, while idFaixa 0 means a new range. Saving
 * checks the name and the percentage, writes through ServicoEstoque, and on success clears the
 * boxes and rereads the list.
 */
#include "stock/janelas/percvenda.h"
#include "ui_percvenda.h"

#include "core/texto.h"
#include "data/qu_relatorios.h"
#include "stock/servicoestoque.h"

#include <QMessageBox>
#include <QSqlQueryModel>

namespace {
const QString TITULO_PERCVENDA = QStringLiteral("Faixa de %");
}

PercVenda::PercVenda(QWidget *parent) : QDialog(parent), ui(new Ui::PercVenda), model(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    QueryUtility::Relatorios::LerFaixas(model);
    model->setHeaderData(ColunaFaixa::Nome, Qt::Horizontal, QStringLiteral("Nome"));
    model->setHeaderData(ColunaFaixa::Percentual, Qt::Horizontal, QStringLiteral("%"));
    ui->tableView_faixas->setModel(model);
    // Hidden from view, the id is still read by the click handler.
    ui->tableView_faixas->hideColumn(ColunaFaixa::Id);
}

PercVenda::~PercVenda()
{
    delete ui;
}

void PercVenda::on_tableView_faixas_clicked(const QModelIndex &index)
{
    // The view shows the model with no proxy, so its row is the model's row.
    const int r = index.row();
    idFaixa = model->index(r, ColunaFaixa::Id).data().toInt();
    ui->lineEdit_faixa->setText(model->index(r, ColunaFaixa::Nome).data().toString());
    ui->lineEdit_perc->setText(model->index(r, ColunaFaixa::Percentual).data().toString());
    ui->pushButton_ok->setText(QStringLiteral("Atualizar"));
}

void PercVenda::novaFaixa()
{
    idFaixa = 0;
    ui->lineEdit_faixa->clear();
    ui->lineEdit_perc->clear();
    ui->pushButton_ok->setText(QStringLiteral("Ok"));
    QueryUtility::Relatorios::LerFaixas(model);
}

void PercVenda::on_pushButton_ok_clicked()
{
    if (ui->lineEdit_faixa->text().isEmpty()) {
        QMessageBox::information(this, TITULO_PERCVENDA, QStringLiteral("Favor digitar um nome para essa faixa!"));
        return;
    }
    bool ok = false;
    const QString texto = validaDecimal(ok, ui->lineEdit_perc->text());
    // "10%" or nothing at all would be a range of 0 %: asked again instead.
    double percentual = 0;
    // Both the check by validaDecimal and the parse of the text it returns must succeed.
    if (ok)
        percentual = texto.trimmed().toDouble(&ok);
    if (!ok) {
        QMessageBox::information(this, TITULO_PERCVENDA, QStringLiteral("Favor digitar um valor para essa faixa!"));
        return;
    }
    // On any status but Gravado the boxes keep what was typed, so the save can be tried again.
    if (ServicoEstoque().gravarFaixa(idFaixa, ui->lineEdit_faixa->text(), percentual) != StatusEstoque::Gravado) {
        QMessageBox::critical(this, TITULO_PERCVENDA, QString::fromUtf8("Erro na gravação de dados!"));
        return;
    }
    novaFaixa();
}
