/*
 * The dialog holds one online item's complement mask in m_mascara: setDados loads it and ticks
 * each of the sixteen slot boxes from its bit, each box click flips one bit through marcaSlot, and
 * OK sends the whole mask in a single apiEditaComplemento request. m_aceito turns true only when
 * that request succeeds, and nothing resets it.
 */
#include "platform/janelas/editonline.h"
#include "ui_editonline.h"

#include "core/registro.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "platform/api.h"
#include "platform/janelas/colunassecao.h"

#include <QDebug>
#include <QMessageBox>

EditOnline::EditOnline(QWidget *parent) : QDialog(parent), ui(new Ui::EditOnline)
{
    ui->setupUi(this);
}

EditOnline::~EditOnline()
{
    delete ui;
}

QCheckBox *EditOnline::caixaSlot(int slot) const
{
    // Boxes are found by object name with no zero padding: slot 3 looks for "checkBox_ad3", slot
    // 12 for "checkBox_ad12".
    return findChild<QCheckBox *>(QStringLiteral("checkBox_ad%1").arg(slot));
}

void EditOnline::setDados(int idLoja, int idPrecoItem, const QString &codigo, const QString &nome, const QString &tipo,
                          const QString &tamanho, int mascara, const QAbstractItemModel *complementos)
{
    m_idLoja = idLoja;
    m_idPrecoItem = idPrecoItem;
    m_mascara = mascara;
    m_complementos = complementos;
    ui->label_id->setText(codigo);
    ui->label_nome->setText(nome);
    ui->label_tipo->setText(tipo);
    ui->label_tamanho->setText(tamanho);
    // Each box k is labelled with the names nomesComplementos gives for the single bit 1 << k and
    // ticked from the same bit of the item's mask: mask 5 ticks slots 0 and 2.
    for (int k = 0; k < 16; ++k) {
        QCheckBox *c = caixaSlot(k);
        ajustaBotao(c, nomesComplementos(1 << k, complementos), false);
        c->setChecked(mascara & (1 << k));
    }
}

// Only the slot's bit changes, so bits above 15 survive: with mask 0x10005, unticking slot 2
// leaves 0x10001.
void EditOnline::marcaSlot(int slot, bool marcado)
{
    if (marcado)
        m_mascara |= 1 << slot;
    else
        m_mascara &= ~(1 << slot);
}

void EditOnline::on_checkBox_ad0_clicked(bool marcado)
{
    marcaSlot(0, marcado);
}
void EditOnline::on_checkBox_ad1_clicked(bool marcado)
{
    marcaSlot(1, marcado);
}
void EditOnline::on_checkBox_ad2_clicked(bool marcado)
{
    marcaSlot(2, marcado);
}
void EditOnline::on_checkBox_ad3_clicked(bool marcado)
{
    marcaSlot(3, marcado);
}
void EditOnline::on_checkBox_ad4_clicked(bool marcado)
{
    marcaSlot(4, marcado);
}
void EditOnline::on_checkBox_ad5_clicked(bool marcado)
{
    marcaSlot(5, marcado);
}
void EditOnline::on_checkBox_ad6_clicked(bool marcado)
{
    marcaSlot(6, marcado);
}
void EditOnline::on_checkBox_ad7_clicked(bool marcado)
{
    marcaSlot(7, marcado);
}
void EditOnline::on_checkBox_ad8_clicked(bool marcado)
{
    marcaSlot(8, marcado);
}
void EditOnline::on_checkBox_ad9_clicked(bool marcado)
{
    marcaSlot(9, marcado);
}
void EditOnline::on_checkBox_ad10_clicked(bool marcado)
{
    marcaSlot(10, marcado);
}
void EditOnline::on_checkBox_ad11_clicked(bool marcado)
{
    marcaSlot(11, marcado);
}
void EditOnline::on_checkBox_ad12_clicked(bool marcado)
{
    marcaSlot(12, marcado);
}
void EditOnline::on_checkBox_ad13_clicked(bool marcado)
{
    marcaSlot(13, marcado);
}
void EditOnline::on_checkBox_ad14_clicked(bool marcado)
{
    marcaSlot(14, marcado);
}
void EditOnline::on_checkBox_ad15_clicked(bool marcado)
{
    marcaSlot(15, marcado);
}

void EditOnline::on_buttonBox_accepted()
{
    const QString titulo = QString::fromUtf8("Atualizar Máscara");
    // Both ids stay 0 until setDados gives them, so a dialog opened without data sends nothing.
    if (m_idPrecoItem == 0 || m_idLoja == 0) {
        QMessageBox::information(this, titulo, QString::fromUtf8("ID pizzaria ou ID item não encontrado!"));
        return;
    }
    // A failed request leaves m_aceito unchanged, so the opener reloads only after a stored mask.
    if (Plataforma::apiEditaComplemento(m_idLoja, m_idPrecoItem, m_mascara)) {
        QMessageBox::information(this, titulo, QStringLiteral("Item atualizado!"));
        m_aceito = true;
    } else {
        QMessageBox::information(this, titulo, QStringLiteral("Erro ao gravar dados!"));
    }
    qCDebug(lcPlatform) << "EditOnline mascara" << m_mascara;
}
