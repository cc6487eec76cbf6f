/*
 * Lists the delivery fee rows matching a search and copies the activated row into the edit fields.
 * Its id is kept in `idEntregaSelecionada`, where 0 means none is picked. Saving parses the three
 * fields, writes them for that id through `ServicoTaxas`, clears the form and lists again with the
 * same search. `listar` refills one model that lives as long as the dialog, at construction and
 * after each search or save.
 */
#include "delivery/janelas/precoentrega.h"
#include "ui_precoentrega.h"

#include "access/janelas/formatadores.h"
#include "core/registro.h"
#include "data/qu_cep.h"
#include "core/utilitarios.h"
#include "delivery/servicotaxas.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlQueryModel>

namespace {

// The text of a masked field as a number; an empty field (only the mask's point) is
// `vazio`. False when it holds something else that is no number.
bool lerCampo(const QString &texto, double vazio, double *valor)
{
    // For example, " . " loses its point, is empty, and gives `vazio`. "12.50" gives 12.5, while
    // "1,5" fails to read as a number.
    QString t = texto.trimmed();
    // The point is removed from a copy, so `t` keeps it for the number read.
    if (QString(t).remove(QLatin1Char('.')).trimmed().isEmpty()) {
        *valor = vazio;
        return true;
    }
    bool ok = false;
    *valor = t.toDouble(&ok);
    return ok;
}

} // namespace

PrecoEntrega::PrecoEntrega(QWidget *parent) : QDialog(parent), ui(new Ui::PrecoEntrega)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // The model and the delegate have the dialog as parent and go with it; only `ui` is deleted by
    // hand.
    modelPrecoEntrega = new QSqlQueryModel(this);
    formato = new NumberFormatDelegate(this);
    listar(filtroInicial);
}

PrecoEntrega::~PrecoEntrega()
{
    delete ui;
}

void PrecoEntrega::listar(const QString &filtro)
{
    // The same model is refilled, so headers, hidden key columns and delegates are set again each
    // time.
    QueryUtility::Cep::LerPrecoEntrega(filtro, modelPrecoEntrega);
    using namespace ColunaPrecoEntrega;
    const QPair<int, const char *> titulos[] = {
        {Bairro, "Bairro"}, {Cidade, "Cidade"}, {Valor, "Valor (R$)"}, {Percentual, "%"}, {Extra, "Taxa Extra (R$)"}};
    for (const auto &t : titulos)
        modelPrecoEntrega->setHeaderData(t.first, Qt::Horizontal, QString::fromUtf8(t.second));
    ui->tableView_entrega->setModel(modelPrecoEntrega);
    for (int c : {Id, ChaveBairro, ChaveCidade})
        ui->tableView_entrega->hideColumn(c);
    ui->tableView_entrega->resizeColumnsToContents();
    ui->tableView_entrega->setItemDelegateForColumn(Valor, formato);
    ui->tableView_entrega->setItemDelegateForColumn(Extra, formato);
}

void PrecoEntrega::on_pushButton_procurar_clicked()
{
    const QString filtro = ui->lineEdit_procurabairro->text();
    qCDebug(lcDelivery) << "on_pushButton_procurarcliente" << filtro;
    listar(filtro);
}

void PrecoEntrega::on_tableView_entrega_activated(const QModelIndex &index)
{
    qCDebug(lcDelivery) << index.data().toString();
    const int r = index.row();
    using namespace ColunaPrecoEntrega;
    auto celula = [this, r](int c) { return modelPrecoEntrega->index(r, c).data().toString(); };
    idEntregaSelecionada = modelPrecoEntrega->index(r, Id).data().toInt();
    ui->label_bairro->setText(celula(Bairro));
    ui->label_cidade->setText(celula(Cidade));
    ui->lineEdit_valor->setText(celula(Valor));
    ui->lineEdit_percentual->setText(celula(Percentual));
    ui->lineEdit_extra->setText(celula(Extra));
}

void PrecoEntrega::on_pushButton_gravar_clicked()
{
    const QString titulo = QStringLiteral("Inserir Valor de Entrega");
    const QString filtro = ui->lineEdit_procurabairro->text();
    if (idEntregaSelecionada == 0) {
        QMessageBox::critical(this, titulo, QString::fromUtf8("Bairro não selecionado!"));
        return;
    }
    // The fee must be typed; an empty percent or extra is 0.
    double valor = 0, percentual = 0, extra = 0;
    // The fee is tested apart because `lerCampo` would turn an empty fee into 0.
    const bool valorVazio = QString(ui->lineEdit_valor->text()).remove(QLatin1Char('.')).trimmed().isEmpty();
    if (valorVazio || !lerCampo(ui->lineEdit_valor->text(), 0, &valor)
        || !lerCampo(ui->lineEdit_percentual->text(), 0, &percentual)
        || !lerCampo(ui->lineEdit_extra->text(), 0, &extra)) {
        QMessageBox::critical(this, titulo, QString::fromUtf8("Erro na digitação de valores!!!"));
        return;
    }
    ServicoTaxas::ValoresBairro taxa;
    taxa.id = idEntregaSelecionada;
    taxa.valor = Dinheiro::reais(valor);
    taxa.percentual = percentual;
    taxa.extra = Dinheiro::reais(extra);
    // One row is written on the default connection.
    if (!ServicoTaxas::gravarValoresBairros(QSqlDatabase::database(), {taxa})) {
        QMessageBox::critical(this, titulo, QString::fromUtf8("Erro na gravação de dados!"));
        return;
    }
    ui->label_bairro->clear();
    ui->label_cidade->clear();
    ui->lineEdit_valor->clear();
    ui->lineEdit_percentual->clear();
    ui->lineEdit_extra->clear();
    // The selection is dropped, so another save needs a new row to be picked.
    idEntregaSelecionada = 0;
    listar(filtro);
}
