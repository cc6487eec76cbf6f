/*
 * Implements the station takeover dialog. The role combo is filled from a fixed list of captions
 * and role bits. Choosing a role reloads the user combo with that role's active users. OK asks
 * ServicoUsuarios to switch to the chosen user with the typed password. funcaoSelecionada, not
 * declared here, remembers the last role index, so a new dialog starts on the role used last.
 */
#include "access/janelas/senhausuario.h"
#include "ui_senhausuario.h"

#include "access/servicousuarios.h"
#include "core/globais.h"
#include "access/caixanaestacao.h"
#include "core/sessao.h"
#include "data/qu_usuarios.h"

#include <QMessageBox>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {

// This dialog's own captions and order (waiter before kitchen and delivery).
const QList<QPair<QString, int>> &funcoes()
{
    // Each entry pairs a caption with one role bit. The list order is the combo order, so
    // funcaoSelecionada stores a position in this list, not a bit.
    static const QList<QPair<QString, int>> lista = {
        {QStringLiteral("Admin"), 1},    {QStringLiteral("Gerente"), 2}, {QStringLiteral("Caixa"), 4},
        {QStringLiteral("Operador"), 8}, {QStringLiteral("Garçom"), 64}, {QStringLiteral("Cozinha"), 32},
        {QStringLiteral("Entrega"), 16},
    };
    return lista;
}

} // namespace

SenhaUsuario::SenhaUsuario(QWidget *parent) : QDialog(parent), ui(new Ui::SenhaUsuario), m_usuarios(nullptr)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    m_usuarios = new QSqlQueryModel(this);

    for (const auto &f : funcoes())
        ui->comboBox_funcao->addItem(f.first, f.second);

    // A remembered index outside the list falls back to the first entry, Admin.
    int indice = funcaoSelecionada;
    if (indice < 0 || indice >= ui->comboBox_funcao->count())
        indice = 0;
    ui->comboBox_funcao->setCurrentIndex(indice);
    // Called directly because setCurrentIndex does not emit activated; without this call the user
    // combo would start empty.
    on_comboBox_funcao_activated(indice);

    ui->lineEdit_senha->setFocusPolicy(Qt::StrongFocus);
    ui->lineEdit_senha->setFocus();
}

SenhaUsuario::~SenhaUsuario()
{
    delete ui;
}

void SenhaUsuario::on_comboBox_funcao_activated(int index)
{
    funcaoSelecionada = index;
    // The role's bit is the item data. The combo is cleared before refilling so users of the
    // previous role do not linger.
    QueryUtility::Usuarios::LerUsuarios(ui->comboBox_funcao->itemData(index).toInt(), m_usuarios, 1);
    ui->comboBox_usuario->clear();
    for (int i = 0; i < m_usuarios->rowCount(); ++i) {
        const QSqlRecord r = m_usuarios->record(i);
        ui->comboBox_usuario->addItem(r.value("username").toString(), r.value("id_usuario"));
    }
    on_comboBox_usuario_activated(ui->comboBox_usuario->currentIndex());
}

void SenhaUsuario::on_comboBox_usuario_activated(int)
{
    ui->lineEdit_senha->setFocusPolicy(Qt::StrongFocus);
    ui->lineEdit_senha->setFocus();
}

void SenhaUsuario::on_pushButton_ok_clicked()
{
    // A refusal is said: without it the person cannot tell a wrong password from a click
    // that did nothing. The dialog stays open for another try.
    const int linha = ui->comboBox_usuario->currentIndex();
    // Index -1 means the chosen role has no active user; the upper bound also catches a combo and
    // model out of step.
    if (linha < 0 || linha >= m_usuarios->rowCount()) {
        QMessageBox::warning(
            this, windowTitle(),
            QString::fromUtf8("Nenhum usuário ativo com a função \"%1\".").arg(ui->comboBox_funcao->currentText()));
        return;
    }
    if (!ServicoUsuarios::trocarUsuario(ui->comboBox_usuario->currentData().toInt(), ui->lineEdit_senha->text())) {
        QMessageBox::warning(
            this, windowTitle(),
            QString::fromUtf8("Senha incorreta para \"%1\"! Digite de novo.").arg(ui->comboBox_usuario->currentText()));
        ui->lineEdit_senha->selectAll();
        ui->lineEdit_senha->setFocus();
        return;
    }
    // The login is noted only after a successful switch.
    anotarLogin();
    close();
}
