/*
 * Lets the user edit one order line's quantity and remark in a modal window that writes nothing.
 * editar shows the row, runs the window and reports whether either value differs from the row.
 * getQtde gives back the stored quantity untouched unless the box was moved, so the box's
 * three-decimal rounding cannot alter an unedited line.
 */
#include "tables/janelas/alteraitem.h"
#include "ui_alteraitem.h"

#include "core/globais.h"
#include "core/configuracoes.h"
#include "orders/linhaspedido.h"

#include <QSqlQueryModel>

#include <cmath>

SpinQuantidade::SpinQuantidade(QWidget *parent) : QDoubleSpinBox(parent)
{
    setDecimals(3);
    setRange(0, 99);
}

// Formats with three decimals, then strips trailing zeros and a bare decimal point, but only when
// the text holds the locale's point. For example, 2.500 becomes "2.5", 0.250 becomes "0.25" and
// 2.000 becomes "2".
QString SpinQuantidade::textFromValue(double valor) const
{
    QString t = locale().toString(valor, 'f', decimals());
    const QChar ponto = locale().decimalPoint();
    if (t.contains(ponto)) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(ponto))
            t.chop(1);
    }
    return t;
}

AlteraItem::AlteraItem(QWidget *parent) : QDialog(parent), ui(new Ui::AlteraItem)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    ui->spinBox_qtde->setMinimum(0);
    if (configuracoes().tipoEstabelecimento == 1)
        ui->lineEdit_obs->setEnabled(false);
    // Any change of the box, including a setValue from code, marks the quantity as edited. For
    // that reason MostrarItem and cancel clear the flag after their own setValue.
    connect(ui->spinBox_qtde, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [this] { qtdeMexida = true; });
}

AlteraItem::~AlteraItem()
{
    delete ui;
}

void AlteraItem::MostrarItem(Login *login, int linha_, QSqlQueryModel *modelo_)
{
    conexao = login;
    linha = linha_;
    modelo = modelo_;
    qtdeGuardada = modelo->index(linha, ColunaLinha::Qtde).data().toDouble();
    ui->label_item->setText(modelo->index(linha, ColunaLinha::Nome).data().toString());
    // A line above the usual 99 (or sold by weight) shows as stored, and Ok keeps it.
    ui->spinBox_qtde->setMaximum(std::max(99.0, std::ceil(qtdeGuardada)));
    ui->spinBox_qtde->setValue(qtdeGuardada);
    ui->lineEdit_obs->setText(modelo->index(linha, ColunaLinha::Obs).data().toString());
    qtdeMexida = false;
}

bool AlteraItem::editar(Login *login, int linha, QSqlQueryModel *modelo, double *qtde, QString *obs)
{
    AlteraItem janela;
    janela.MostrarItem(login, linha, modelo);
    janela.setModal(true);
    janela.exec();
    *qtde = janela.getQtde();
    *obs = janela.getObs();
    // Compares against the row itself. An untouched quantity comes back as the exact stored value,
    // so it never counts as a change, and cancel restores both fields so it reports false.
    return *qtde != modelo->index(linha, ColunaLinha::Qtde).data().toDouble()
        || *obs != modelo->index(linha, ColunaLinha::Obs).data().toString();
}

double AlteraItem::getQtde() const
{
    return qtdeMexida ? ui->spinBox_qtde->value() : qtdeGuardada;
}

QString AlteraItem::getObs() const
{
    return ui->lineEdit_obs->text();
}

void AlteraItem::on_pushButton_ok_clicked()
{
    close();
}

void AlteraItem::on_pushButton_cancelar_clicked()
{
    if (modelo) {
        ui->lineEdit_obs->setText(modelo->index(linha, ColunaLinha::Obs).data().toString());
        ui->spinBox_qtde->setValue(qtdeGuardada);
    }
    qtdeMexida = false;
    close();
}
