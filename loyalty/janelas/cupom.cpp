/*
 * Edits discount coupons in a form beside a table of the stored ones. Checkboxes, radio buttons
 * and keypad buttons each keep a member in step: the weekday mask, mode, value, quantity and
 * validity. OK checks those members before gravarCupom hands them to ServicoCupons. Clicking a row
 * clears the form and refills it from that row, and the id it keeps makes the next save an update.
 * Clearing sets the id back to 0, and after each save or delete the table is re-read and the form
 * cleared.
 */
#include "loyalty/janelas/cupom.h"
#include "ui_cupom.h"

#include "loyalty/servicocupons.h"

#include "access/janelas/calendario.h"
#include "access/janelas/formatadores.h"
#include "cash/janelas/modopagtodelegate.h"
#include "access/janelas/keypad.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "data/qu_fidelidade.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlQueryModel>
#include <cmath>

namespace {

const QString kTitulo = QStringLiteral("Cupom");
const QString kDia = QStringLiteral("dd/MM/yy");

} // namespace

Cupom::Cupom(QWidget *parent) : QDialog(parent), ui(new Ui::Cupom), m_modelo(new QSqlQueryModel)
{
    m_validade = Relogio::agora().date();
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // The item data are the payment codes stored with a coupon and looked up again with findData
    // when a row is clicked: 1 for Dinheiro, 2 for Cartão.
    ui->comboBox_pagamento->addItem(QStringLiteral("Dinheiro"), 1);
    ui->comboBox_pagamento->addItem(QString::fromUtf8("Cartão"), 2);
    on_radioButton_fixo_clicked();
    showTabela();
}

Cupom::~Cupom()
{
    delete ui;
    delete m_modelo;
}

int Cupom::setarDiaSemana(int estado, int bit, int mascara) const
{
    // For example, mask 3 (Monday and Tuesday) with Sunday's 64 checked gives 67, and unchecking
    // Tuesday's 2 then gives 65.
    return estado != 0 ? (mascara | bit) : (mascara & ~bit);
}

// Bits run from Monday 1 to Saturday 32, with Sunday 64. The mask follows the boxes only through
// these slots, which fire on any real state change, including setChecked from code.
void Cupom::on_checkBox_dom_stateChanged(int e)
{
    m_mascara = setarDiaSemana(e, 64, m_mascara);
}
void Cupom::on_checkBox_seg_stateChanged(int e)
{
    m_mascara = setarDiaSemana(e, 1, m_mascara);
}
void Cupom::on_checkBox_ter_stateChanged(int e)
{
    m_mascara = setarDiaSemana(e, 2, m_mascara);
}
void Cupom::on_checkBox_qua_stateChanged(int e)
{
    m_mascara = setarDiaSemana(e, 4, m_mascara);
}
void Cupom::on_checkBox_qui_stateChanged(int e)
{
    m_mascara = setarDiaSemana(e, 8, m_mascara);
}
void Cupom::on_checkBox_sex_stateChanged(int e)
{
    m_mascara = setarDiaSemana(e, 16, m_mascara);
}
void Cupom::on_checkBox_sab_stateChanged(int e)
{
    m_mascara = setarDiaSemana(e, 32, m_mascara);
}

bool Cupom::lerCupons(QSqlQueryModel *modelo)
{
    return QueryUtility::Fidelidade::LerTodosCupons(modelo);
}

bool Cupom::apagarCupom(int idCupom, QString *erro)
{
    return ServicoCupons::apagar(idCupom, erro);
}

bool Cupom::gravarCupom(int id, const QString &tag, int modoPag, int diaSemana, int modo, Dinheiro valor, int quant,
                        const QDate &validade)
{
    EntradaCupom e;
    e.idCupom = id;
    e.tag = tag;
    e.modoPag = modoPag;
    e.diaSemana = diaSemana;
    e.modo = modo;
    e.valor = valor;
    e.quant = quant;
    // The day after the one chosen, at local midnight. Choosing 10/03 stores the first second of
    // 11/03, which on_tableView_cupons_clicked turns back into 10/03.
    e.validoAte = validade.addDays(1).startOfDay(Qt::LocalTime).toSecsSinceEpoch();
    // The form key for this id goes with the entry, and the outcome's incerta flag is handed back
    // to the key afterwards.
    e.chave = m_chave.para(id);
    m_ultima = ServicoCupons::gravar(e);
    m_chave.concluir(m_ultima.incerta);
    // Only Gravado counts as success. JaGravado also returns false, and the caller tells the two
    // apart through m_ultima.
    return m_ultima.status == QueryUtility::Chaves::GravacaoComChave::Status::Gravado;
}

void Cupom::showTabela()
{
    lerCupons(m_modelo);
    const QList<QPair<int, QString>> titulos = {{ColunaCupom::Tag, QStringLiteral("Tag")},
                                                {ColunaCupom::ModoPag, QStringLiteral("Pagamento")},
                                                {ColunaCupom::DiaSemana, QStringLiteral("Dia da Semana")},
                                                {ColunaCupom::Modo, QStringLiteral("Modo")},
                                                {ColunaCupom::ValorMinimo, QStringLiteral("Valor")},
                                                {ColunaCupom::Quant, QStringLiteral("Quant")},
                                                {ColunaCupom::Validade, QStringLiteral("Validade")}};
    for (const auto &t : titulos)
        m_modelo->setHeaderData(t.first, Qt::Horizontal, t.second);
    // Delegates are installed only when the model is first attached, so refreshes do not stack new
    // ones. They are parented to the dialog.
    if (ui->tableView_cupons->model() != m_modelo) {
        ui->tableView_cupons->setModel(m_modelo);
        ui->tableView_cupons->setItemDelegateForColumn(ColunaCupom::ModoPag, new ModoPagtoDelegate(this));
        ui->tableView_cupons->setItemDelegateForColumn(ColunaCupom::DiaSemana, new WeekDayDelegate(this));
        ui->tableView_cupons->setItemDelegateForColumn(ColunaCupom::Modo, new ModoCupomDelegate(this));
        ui->tableView_cupons->setItemDelegateForColumn(ColunaCupom::ValorMinimo, new NumberFormatDelegate(this));
        ui->tableView_cupons->setItemDelegateForColumn(ColunaCupom::Quant, new QuantCupomDelegate(this));
        ui->tableView_cupons->setItemDelegateForColumn(ColunaCupom::Validade, new DateFormatDelegate(this));
    }
    ui->tableView_cupons->hideColumn(ColunaCupom::Id);
    ui->tableView_cupons->resizeColumnsToContents();
    // A reload also puts the quantity back to unlimited.
    checkIlimitado();
}

void Cupom::checkIlimitado()
{
    // Locks the form to an unlimited quantity, stored as -1. Form resets, table reloads and the
    // first-purchase box all end here.
    ui->checkBox_ilimitado->setChecked(true);
    ui->checkBox_ilimitado->setEnabled(false);
    ui->pushButton_quantCupom->setEnabled(false);
    m_ilimitado = true;
    m_quant = -1;
}

bool Cupom::existePrimeiraCompra() const
{
    // Only a first-purchase coupon still valid stands in the way of another.
    const qint64 agora = Relogio::agoraSegundos();
    // Looks only at the rows last loaded, so it is as current as the last showTabela. Mode 3 is
    // the first-purchase kind, and Validade holds the stored epoch seconds of the midnight after
    // the last valid day.
    for (int r = 0; r < m_modelo->rowCount(); ++r)
        if (m_modelo->index(r, ColunaCupom::Modo).data().toInt() == 3
            && m_modelo->index(r, ColunaCupom::Validade).data().toLongLong() > agora)
            return true;
    return false;
}

void Cupom::on_radioButton_fixo_clicked()
{
    // Mode 2 is a fixed amount, shown as money.
    m_modo = 2;
    ui->radioButton_fixo->setChecked(true);
    ui->pushButton_minValor->setText(m_valor.textoReais());
}

void Cupom::mostraPercentual()
{
    // The money value holds a percentage here: 100 × 100 cents stands for 100%, so typing 150
    // (15000 cents) is refused and reset to zero.
    if (m_valor > Dinheiro::centavos(100 * 100)) {
        QMessageBox::critical(this, kTitulo, QStringLiteral("Favor corrigir o valor do desconto"));
        m_valor = Dinheiro();
    }
    // Shown with up to six significant digits, so 12.5 becomes "12.5%".
    ui->pushButton_minValor->setText(QString::number(m_valor.emReais(), 'g', 6) + QLatin1Char('%'));
}

void Cupom::on_radioButton_perc_clicked()
{
    m_modo = 1;
    ui->radioButton_perc->setChecked(true);
    mostraPercentual();
}

void Cupom::on_pushButton_minValor_clicked()
{
    m_valor = digitaNovoValor(m_valor);
    // The redisplay follows the mode in force. A first-purchase value goes through the 100% check
    // without its mode falling back to 1, while mode 1 redisplays through
    // on_radioButton_perc_clicked.
    if (m_modo == 2)
        on_radioButton_fixo_clicked();
    else if (m_modo == 3)
        mostraPercentual(); // a first-purchase coupon stays one
    else
        on_radioButton_perc_clicked();
}

void Cupom::on_pushButton_validade_clicked()
{
    Calendario cal;
    cal.dataDeSegundos(0);
    cal.setModal(true);
    cal.exec();
    m_validade = cal.selectedDate();
    const QDate hoje = Relogio::agora().date();
    // A past day is replaced by today, and today itself is allowed.
    if (m_validade < hoje) {
        QMessageBox::critical(this, kTitulo, QString::fromUtf8("Data Inválida!!!"));
        m_validade = hoje;
    }
    ui->pushButton_validade->setText(m_validade.toString(kDia));
}

void Cupom::on_checkBox_1aCompra_clicked(bool checked)
{
    // A second first-purchase coupon is refused only when adding a new one (id 0) with a date not
    // yet past while a valid one is listed. Editing an existing coupon skips this check.
    if (checked && m_idCupom == 0 && m_validade >= Relogio::agora().date() && existePrimeiraCompra()) {
        ui->checkBox_1aCompra->setChecked(false);
        QMessageBox::critical(this, kTitulo, QString::fromUtf8("1a Compra válida e já existente"));
        return;
    }
    m_primeira = checked;
    // First purchase implies unlimited, and checkIlimitado below locks that in.
    ui->checkBox_ilimitado->setChecked(checked);
    on_checkBox_ilimitado_clicked(checked);
    if (checked) {
        // A first-purchase coupon is a percentage, so the fixed-amount radio stays disabled until
        // the box is cleared.
        m_modo = 3;
        ui->radioButton_perc->setChecked(true);
        ui->radioButton_fixo->setEnabled(false);
        mostraPercentual();
    } else {
        ui->radioButton_fixo->setEnabled(true);
        on_radioButton_fixo_clicked();
    }
    checkIlimitado();
}

void Cupom::on_checkBox_ilimitado_clicked(bool checked)
{
    m_ilimitado = checked;
    // -1 marks unlimited. 0 means no quantity yet, which OK refuses.
    m_quant = checked ? -1 : 0;
    ui->pushButton_quantCupom->setEnabled(!checked);
}

void Cupom::on_pushButton_quantCupom_clicked()
{
    m_quant = int(digitaNovoValor(m_quant));
    ui->pushButton_quantCupom->setText(QString::number(m_quant));
}

void Cupom::on_pushButton_ok_clicked()
{
    QString erro;
    // The checks run in order and only the first failure is shown: duplicate first purchase, empty
    // tag, no weekday, zero value, then zero quantity.
    if (ui->checkBox_1aCompra->isChecked() && m_idCupom == 0 && m_validade >= Relogio::agora().date()
        && existePrimeiraCompra())
        erro = QString::fromUtf8("1a Compra já existente");
    else if (ui->lineEdit_tag->text().isEmpty())
        erro = QStringLiteral("Favor preencher o TAG do cupom");
    else if (m_mascara == 0)
        erro = QStringLiteral("Favor escolher os dias da semana");
    else if (m_valor.zero())
        erro = QStringLiteral("Favor escolher o valor do desconto");
    else if (m_quant == 0)
        erro = QStringLiteral("Favor a quantidade de cupons");
    if (!erro.isEmpty()) {
        QMessageBox::critical(this, kTitulo, erro);
        return;
    }
    // The tag is stored in upper case, and the payment code is the selected item's data.
    if (!gravarCupom(m_idCupom, ui->lineEdit_tag->text().toUpper(), ui->comboBox_pagamento->currentData().toInt(),
                     m_mascara, m_modo, m_valor, m_quant, m_validade)) {
        // Already saved is reported as information, then the table is reloaded and the form
        // cleared as after a success.
        if (m_ultima.status == QueryUtility::Chaves::GravacaoComChave::Status::JaGravado) {
            QMessageBox::information(this, kTitulo, m_ultima.mensagem);
        } else {
            // The form stays filled, to be saved again.
            QMessageBox::critical(this, kTitulo,
                                  m_ultima.mensagem.isEmpty() ? QString::fromUtf8("Erro na gravação de dados!")
                                                              : m_ultima.mensagem);
            return;
        }
    }
    showTabela();
    on_pushButton_clicked();
}

void Cupom::on_pushButton_clicked()
{
    ui->lineEdit_tag->clear();
    m_validade = Relogio::agora().date();
    ui->pushButton_validade->setText(m_validade.toString(kDia));
    ui->comboBox_pagamento->setCurrentIndex(0);
    // Unchecking each box runs its stateChanged slot, which clears its bit, so m_mascara returns
    // to 0 along with the boxes.
    for (QCheckBox *c : {ui->checkBox_dom, ui->checkBox_seg, ui->checkBox_ter, ui->checkBox_qua, ui->checkBox_qui,
                         ui->checkBox_sex, ui->checkBox_sab})
        c->setChecked(false);
    ui->checkBox_1aCompra->setChecked(false);
    m_primeira = false;
    m_valor = Dinheiro();
    ui->radioButton_fixo->setEnabled(true);
    on_radioButton_fixo_clicked();
    // These lines enable an explicit quantity, but checkIlimitado at the end locks the form to
    // unlimited again.
    m_quant = 0;
    ui->pushButton_quantCupom->setText(QStringLiteral("0"));
    ui->checkBox_ilimitado->setChecked(false);
    ui->checkBox_ilimitado->setEnabled(true);
    ui->pushButton_quantCupom->setEnabled(true);
    // Id 0 makes the next save an insert.
    m_idCupom = 0;
    checkIlimitado();
}

void Cupom::on_pushButton_cancelar_clicked()
{
    close();
}

void Cupom::on_tableView_cupons_clicked(const QModelIndex &index)
{
    // Clearing first empties the weekday mask, so checking the row's days below rebuilds it
    // through the slots.
    on_pushButton_clicked();
    const int r = index.row();
    auto col = [&](int c) { return m_modelo->index(r, c).data(); };
    m_idCupom = col(ColunaCupom::Id).toInt();
    ui->lineEdit_tag->setText(col(ColunaCupom::Tag).toString());
    // The stored midnight after the last valid day, moved back one day, gives the day to show.
    m_validade = QDateTime::fromSecsSinceEpoch(col(ColunaCupom::Validade).toLongLong()).date().addDays(-1);
    ui->pushButton_validade->setText(m_validade.toString(kDia));
    ui->comboBox_pagamento->setCurrentIndex(ui->comboBox_pagamento->findData(col(ColunaCupom::ModoPag).toInt()));
    // The value is set before the mode is applied, so the percentage paths check and show this
    // row's value.
    m_valor = Dinheiro::deVariant(col(ColunaCupom::ValorMinimo));
    const int modo = col(ColunaCupom::Modo).toInt();
    if (modo == 1) {
        on_radioButton_perc_clicked();
    } else if (modo == 2) {
        on_radioButton_fixo_clicked();
    } else {
        ui->checkBox_1aCompra->setChecked(true);
        on_checkBox_1aCompra_clicked(true);
    }
    // Read after the mode handlers, which set the quantity to unlimited, so the stored count wins.
    m_quant = col(ColunaCupom::Quant).toInt();
    ui->pushButton_quantCupom->setText(QString::number(m_quant));
    const int mascara = col(ColunaCupom::DiaSemana).toInt();
    // The same bits as the weekday slots, Monday 1 to Saturday 32 and Sunday 64. For example, 65
    // checks Monday and Sunday.
    const QList<QPair<QCheckBox *, int>> dias = {{ui->checkBox_dom, 64}, {ui->checkBox_seg, 1}, {ui->checkBox_ter, 2},
                                                 {ui->checkBox_qua, 4},  {ui->checkBox_qui, 8}, {ui->checkBox_sex, 16},
                                                 {ui->checkBox_sab, 32}};
    for (const auto &d : dias)
        if (mascara & d.second)
            d.first->setChecked(true);
}

void Cupom::on_pushButton_apagar_clicked()
{
    if (!confirma(QStringLiteral("Apagar Cupom?"), QStringLiteral("Confirma apagar registro?")))
        return;
    QString erro;
    // m_idCupom is the row last clicked, or 0 after a clear.
    if (!apagarCupom(m_idCupom, &erro)) {
        QMessageBox::critical(this, kTitulo, erro.isEmpty() ? QString::fromUtf8("Erro na gravação de dados!") : erro);
        return;
    }
    showTabela();
    on_pushButton_clicked();
}
