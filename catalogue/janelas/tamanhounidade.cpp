/*
 * Edits the list of stock package sizes, each a name, a quantity and a base unit. iniciar keeps
 * the login and fills the table through LerEstTam. Clicking a row copies it into the fields, keeps
 * its id in idEditado and turns the button into "Atualizar". The OK button hands the fields and
 * idEditado to ServicoCatalogo; on success it reloads the table and resets the fields to a new
 * entry with idEditado back at 0. Deleting sends the ids of the selected rows to the same service.
 */
#include "catalogue/janelas/tamanhounidade.h"
#include "ui_tamanhounidade.h"

#include "catalogue/servicocatalogo.h"
#include "core/janelas/dialogos.h"
#include "core/registro.h"
#include "data/qu_estoque.h"
#include "data/qu_geral.h"

#include <QDebug>
#include <QMessageBox>
#include <QSet>
#include <QSqlQueryModel>

TamanhoUnidade::TamanhoUnidade(QWidget *parent)
    : QDialog(parent), ui(new Ui::TamanhoUnidade), modelo(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // The item data is the numeric unit code that is sent when saving. The text is sent too, and a
    // clicked row is matched back to this combo by that text.
    ui->comboBox_unid->addItem(QStringLiteral("Unid"), 0);
    ui->comboBox_unid->addItem(QStringLiteral("Kg"), 1);
    ui->comboBox_unid->addItem(QStringLiteral("L"), 2);
}

TamanhoUnidade::~TamanhoUnidade()
{
    delete ui;
}

void TamanhoUnidade::iniciar(Login *c)
{
    conexao = c;
    AtualizaTela();
}

void TamanhoUnidade::AtualizaTela()
{
    QueryUtility::Estoque::LerEstTam(modelo);
    modelo->setHeaderData(ColunaEstTam::Nome, Qt::Horizontal, QStringLiteral("Nome"));
    modelo->setHeaderData(ColunaEstTam::QtdePac, Qt::Horizontal, QStringLiteral("Quant"));
    modelo->setHeaderData(ColunaEstTam::UnidStr, Qt::Horizontal, QStringLiteral("Unidade"));
    ui->tableView_unidades->setModel(modelo);
    // The id and the numeric unit code stay in the model for the click handler but are hidden. The
    // unit is shown through its text column.
    ui->tableView_unidades->setColumnHidden(ColunaEstTam::Id, true);
    ui->tableView_unidades->setColumnHidden(ColunaEstTam::Unidade, true);
    for (int c : {ColunaEstTam::Nome, ColunaEstTam::QtdePac, ColunaEstTam::UnidStr})
        ui->tableView_unidades->resizeColumnToContents(c);
}

void TamanhoUnidade::on_pushButton_ok_clicked()
{
    const QString nome = ui->lineEdit_nome->text();
    const int codigo = ui->comboBox_unid->currentData().toInt();
    const QString unidade = ui->comboBox_unid->currentText();
    const double quant = ui->lineEdit_qde->text().toDouble();
    qCDebug(lcCatalogue) << "TamanhoUnidade quantidade" << quant;
    if (nome.isEmpty() || !(quant > 0))
        return;
    const ResultadoCatalogo r = ServicoCatalogo().gravarUnidadeTamanho(idEditado, nome, quant, codigo, unidade);
    if (!r.gravado()) {
        // What was typed stays, so nothing is lost.
        QMessageBox::critical(this, QStringLiteral("Unidades"),
                              r.mensagens.isEmpty() ? QStringLiteral("Erro na gravação de dados!")
                                                    : r.mensagens.first());
        return;
    }
    AtualizaTela();
    idEditado = 0;
    ui->pushButton_ok->setText(QStringLiteral("Novo"));
    ui->lineEdit_nome->clear();
    ui->comboBox_unid->setCurrentIndex(0);
    ui->lineEdit_qde->clear();
}

void TamanhoUnidade::on_tableView_unidades_clicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int r = index.row();
    // The match is exact and case-sensitive. A unit text that is not among the three entries gives
    // -1, which leaves the combo with no current entry.
    const int pos = ui->comboBox_unid->findText(modelo->index(r, ColunaEstTam::UnidStr).data().toString(),
                                                Qt::MatchExactly | Qt::MatchCaseSensitive);
    qCDebug(lcCatalogue) << "TamanhoUnidade unidade" << pos;
    if (modelo->rowCount() == 0)
        return;
    idEditado = modelo->index(r, ColunaEstTam::Id).data().toInt();
    ui->lineEdit_nome->setText(modelo->index(r, ColunaEstTam::Nome).data().toString());
    ui->comboBox_unid->setCurrentIndex(pos);
    ui->lineEdit_qde->setText(modelo->index(r, ColunaEstTam::QtdePac).data().toString());
    ui->pushButton_ok->setText(QStringLiteral("Atualizar"));
}

void TamanhoUnidade::on_pushButton_apagar_clicked()
{
    if (modelo->rowCount() == 0)
        return;
    if (!confirma(QStringLiteral("Apagar Unidades"), QStringLiteral("Confirma apagar?")))
        return;
    QVariantList ids;
    QSet<int> vistos;
    // selectedIndexes has one index per selected cell, so a row picked across its three visible
    // columns gives the same id three times; vistos keeps only one of them.
    for (const QModelIndex &i : ui->tableView_unidades->selectionModel()->selectedIndexes()) {
        const int id = modelo->index(i.row(), ColunaEstTam::Id).data().toInt();
        if (!vistos.contains(id)) {
            vistos.insert(id);
            ids << id;
        }
    }
    const ResultadoCatalogo r = ServicoCatalogo().apagarUnidadesTamanho(ids);
    if (r.gravado())
        AtualizaTela();
    else if (!r.mensagens.isEmpty())
        QMessageBox::critical(this, QStringLiteral("Unidades"), r.mensagens.first());
}

void TamanhoUnidade::on_pushButton_cancelar_clicked()
{
    reject();
}
