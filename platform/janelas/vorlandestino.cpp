/*
 * Loads the first platform settings row into the dialog, deciphers its token into read-only
 * fields, and saves or deletes the row through the account service. lerConfig must run before
 * either button, because it sets m_id, which makes a save insert (-1) or update and lets a delete
 * proceed. The host list keeps a placeholder at index 0, the stored host at 1, and this station
 * after it when that differs.
 */
#include "platform/janelas/vorlandestino.h"
#include "ui_vorlandestino.h"

#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/sessao.h"
#include "core/textcipher.h"
#include "data/qu_online.h"
#include "platform/servicoconta.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {
// The deciphered token must split into exactly this many colon-separated parts, or none of its
// fields are filled.
constexpr int CAMPOS_TOKEN = 10;
}

Vorlandestino::Vorlandestino(QWidget *parent) : QDialog(parent), ui(new Ui::Vorlandestino)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
}

Vorlandestino::~Vorlandestino()
{
    delete ui;
}

void Vorlandestino::lerConfig(Login *login)
{
    m_login = login;
    // Reset on every load, so a reload that finds no row makes the next save insert and a delete
    // refuse.
    m_id = -1;
    // Created once; later loads reuse the same model.
    if (!m_modelo)
        m_modelo = new QSqlQueryModel(this);
    ui->comboBox_hostname->clear();
    // Its data is empty, so saving with the placeholder chosen stores an empty host.
    ui->comboBox_hostname->addItem(QStringLiteral("Escolha Host..."), QString());
    QueryUtility::Online::LerVorlandestino(m_modelo);

    // Fields of the token by position; the 4th and 7th (passwords) are never shown.
    QLineEdit *const campos[CAMPOS_TOKEN] = {ui->lineEdit_servername,
                                             ui->lineEdit_serverdb,
                                             ui->lineEdit_serveruser,
                                             nullptr,
                                             ui->lineEdit_serverport,
                                             ui->lineEdit_brokeruser,
                                             nullptr,
                                             ui->lineEdit_brokerport,
                                             ui->lineEdit_brokervirtualhost,
                                             ui->lineEdit_apikey};
    for (QLineEdit *c : campos)
        if (c)
            c->setReadOnly(true);

    // With no row, only this station is offered, and the selection stays on the placeholder until
    // staff pick it.
    if (m_modelo->rowCount() == 0) {
        ui->comboBox_hostname->addItem(sessao().estacao, sessao().estacao);
        return;
    }
    const QSqlRecord reg = m_modelo->record(0);
    const QString token = reg.value(QStringLiteral("token")).toString();
    m_id = reg.value(QStringLiteral("id_vorlandestino")).toInt();
    ui->lineEdit_username->setText(reg.value(QStringLiteral("vd_user")).toString());
    ui->lineEdit_password->setText(reg.value(QStringLiteral("vd_pass")).toString());
    ui->lineEdit_token->setText(token);
    ui->lineEdit_token->setCursorPosition(0);
    ui->checkBox_ativo->setChecked(reg.value(QStringLiteral("ativo")).toInt() != 0);
    const QString host = reg.value(QStringLiteral("hostname")).toString();
    ui->comboBox_hostname->addItem(host, host);
    // Index 1 is the stored host just added after the placeholder.
    ui->comboBox_hostname->setCurrentIndex(1);
    // This station is added only when it differs, so it never appears twice.
    if (host != sessao().estacao)
        ui->comboBox_hostname->addItem(sessao().estacao, sessao().estacao);

    // Example: a token that deciphers to ten parts fills eight fields, because the two null slots
    // skip the 4th and 7th parts.
    const QStringList partes = TextCipher().decifrarTexto(token).split(QLatin1Char(':'));
    if (partes.size() != CAMPOS_TOKEN)
        return;
    for (int i = 0; i < CAMPOS_TOKEN; ++i)
        if (campos[i])
            campos[i]->setText(partes.at(i));
}

int Vorlandestino::GravarVorlandest(int id, const QString &usuario, const QString &senha, const QString &token,
                                    bool ativo, const QString &host)
{
    return ServicoContaPlataforma::gravar(id, usuario, senha, token, ativo, host, &m_erro);
}

bool Vorlandestino::apagarVorlandestino(int id)
{
    return ServicoContaPlataforma::apagar(id, &m_erro);
}

void Vorlandestino::on_pushButton_gravar_clicked()
{
    const int id = GravarVorlandest(m_id, ui->lineEdit_username->text(), ui->lineEdit_password->text(),
                                    ui->lineEdit_token->text(), ui->checkBox_ativo->isChecked(),
                                    ui->comboBox_hostname->currentData().toString());
    // A negative key means the save failed; the service may leave no reason, hence the generic
    // text.
    if (id < 0) {
        QMessageBox::warning(this, QStringLiteral("Vorlandestino"),
                             m_erro.isEmpty() ? QString::fromUtf8("Erro na gravação de dados!") : m_erro);
        return;
    }
    // A second save in the same opening updates the row just inserted.
    m_id = id;
    QMessageBox::information(this, QStringLiteral("Vorlandestino"),
                             QString::fromUtf8("Favor reiniciar programa para ativar modificações!"));
}

void Vorlandestino::on_pushButton_apagar_clicked()
{
    // A key of zero or below means nothing was loaded or the row was already deleted.
    if (m_id <= 0) {
        QMessageBox::information(this, QStringLiteral("Dados"), QString::fromUtf8("Configuração não encontrada"));
        return;
    }
    if (!confirma(QString::fromUtf8("Apagar configuração"), QStringLiteral("Confirma apagar config?")))
        return;
    if (!apagarVorlandestino(m_id)) {
        QMessageBox::warning(this, QStringLiteral("Vorlandestino"),
                             m_erro.isEmpty() ? QString::fromUtf8("Erro na gravação de dados!") : m_erro);
        return;
    }
    // With the key cleared, a later save in this opening inserts a new row.
    m_id = -1;
    limparFormulario();
}

void Vorlandestino::limparFormulario()
{
    ui->checkBox_ativo->setChecked(false);
    // Clears every line edit of the dialog, the login and token included, not only the token's
    // fields.
    for (QLineEdit *c : findChildren<QLineEdit *>())
        c->clear();
    ui->comboBox_hostname->setCurrentIndex(0);
}
