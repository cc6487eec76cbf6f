/*
 * Edits the shop's iFood account and the integration's switches, keeping the form, the shared
 * Ifood::cliente() object and the stored account row in step. The constructor fills the form from
 * the first stored row and from the in-memory client, then reads two configuration tags. Salvar
 * copies the form into the client before writing the row through ServicoContaIfood, and keeps the
 * returned id so a later save changes that same row. The status buttons send availability to iFood
 * and record it locally, and the two check boxes store their tag through gravarAjuste. Linking the
 * app takes two steps: the user-code button first, then the token button, whose reply is stored
 * with gravarTokenIfood.
 */
#include "ifood/janelas/ifood.h"
#include "ui_ifood.h"

#include "access/servicoloja.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "ifood/cliente.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "data/qu_config.h"
#include "data/qu_ifood.h"
#include "data/qu_online.h"
#include "ifood/catalogo.h"
#include "ifood/janelas/categoriamenu.h"
#include "ifood/janelas/ifood_lojas.h"
#include "ifood/servicoconta.h"
#include "ifood/tokens.h"

#include <QDebug>
#include <QDesktopServices>
#include <QJsonObject>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QUrl>

// The model is parented to the dialog and goes with it; only ui is deleted by hand.
iFood::iFood(QWidget *parent) : QDialog(parent), ui(new Ui::iFood), model(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    ui->label_hostname->setText(sessao().estacao);

    // Only the first record is shown. When no row is read, idIfood stays 0, and Salvar then passes
    // 0 to gravar.
    if (QueryUtility::Online::LerIfood(model)) {
        const QSqlRecord linha = model->record(0);
        idIfood = linha.value(QStringLiteral("id_ifood")).toInt();
        ui->lineEdit_clientid->setText(linha.value(QStringLiteral("client_id")).toString());
        ui->lineEdit_clientsecret->setText(linha.value(QStringLiteral("client_secret")).toString());
        ui->lineEdit_username->setText(linha.value(QStringLiteral("username")).toString());
        ui->lineEdit_password->setText(linha.value(QStringLiteral("password")).toString());
        ui->lineEdit_merchantid->setText(linha.value(QStringLiteral("merchant_id")).toString());
        ui->checkBox_ativo->setChecked(linha.value(QStringLiteral("ativo")).toInt() != 0);
        ui->lineEdit_conveniencia->setText(linha.value(QStringLiteral("taxa")).toString());
        // The code and verifier come from the in-memory client, not from the stored row.
        ui->lineEdit_authCode->setText(Ifood::cliente().authCode);
        ui->lineEdit_authCodeVerifier->setText(Ifood::cliente().authCodeVerifier);
        // Any nonzero round_mode becomes 1, so there are only two states; for example, a stored 2
        // checks radioButton_50.
        arredondamento = linha.value(QStringLiteral("round_mode")).toInt() != 0 ? 1 : 0;
        (arredondamento ? ui->radioButton_50 : ui->radioButton_10)->setChecked(true);
        // The stored station is offered only when it differs from this one. Added first, it
        // becomes the combo's current text.
        const QString estacao = linha.value(QStringLiteral("hostname")).toString();
        if (estacao != sessao().estacao)
            ui->comboBox_hostname->addItem(estacao);
        ui->label_status->setText(configuracoes().ifoodStatusLoja);
    }
    // This station is always offered, last, so no name appears twice.
    ui->comboBox_hostname->addItem(sessao().estacao);

    QString valor;
    QueryUtility::Config::LerConfig(TagConfig::IfoodConfereItem, valor);
    // An empty value or "0" means off, and any other text means on.
    ui->checkBox_chkitem->setChecked(!valor.isEmpty() && valor != QLatin1String("0"));
    // Cleared so that, should the second read leave the string untouched, the first tag's text
    // cannot pass for the API version.
    valor.clear();
    QueryUtility::Config::LerConfig(TagConfig::VersaoApiIfood, valor);
    configuracoes().ifoodVersaoApi = valor;
    // Only "4" checks the box; "3", an empty value or anything else leaves it unchecked.
    ui->checkBox_v2021->setChecked(valor.toInt() == 4);
    StatusAlarm();
}

iFood::~iFood()
{
    delete ui;
}

void iFood::StatusAlarm()
{
    ui->label_statusalarme->setText(alarmeLigado ? QStringLiteral("Alarme ON") : QStringLiteral("Alarme OFF"));
}

void iFood::on_pushButton_salvar_clicked()
{
    // Only these five fields are required. The fee and the two authorization fields may stay
    // empty.
    for (const QLineEdit *campo : {ui->lineEdit_clientid, ui->lineEdit_clientsecret, ui->lineEdit_username,
                                   ui->lineEdit_password, ui->lineEdit_merchantid}) {
        if (campo->text().isEmpty()) {
            QMessageBox::critical(this, QString::fromUtf8("Formuário iFood"),
                                  QString::fromUtf8("Favor completar formulário!"));
            return;
        }
    }
    // This is the station read when the window opened, since the model is not re-queried. With no
    // row it is empty, and no question is asked.
    const QString estacao = model->rowCount() > 0 ? model->record(0).value(QStringLiteral("hostname")).toString()
                                                  : QString();
    // Declining returns before the client is touched, so nothing changes in memory or in storage.
    if (!estacao.isEmpty() && estacao != sessao().estacao
        && !confirma(QStringLiteral("Trocar Hostname"),
                     QStringLiteral("Quer trocar [%1] por [%2]").arg(estacao, sessao().estacao)))
        return;

    // The shared client takes the new values before the write, so they stay in memory even when
    // gravar fails.
    Ifood::cliente().ativo = ui->checkBox_ativo->isChecked();
    Ifood::cliente().clientId = ui->lineEdit_clientid->text().trimmed();
    Ifood::cliente().clientSecret = ui->lineEdit_clientsecret->text().trimmed();
    Ifood::cliente().username = ui->lineEdit_username->text().trimmed();
    Ifood::cliente().password = ui->lineEdit_password->text().trimmed();
    Ifood::cliente().merchantId = ui->lineEdit_merchantid->text().trimmed();
    // Non-numeric text gives 0; for example, "abc" or "2,5" is stored as 0.
    Ifood::cliente().taxa = ui->lineEdit_conveniencia->text().toInt();
    Ifood::cliente().roundMode = arredondamento;
    Ifood::cliente().hostname = ui->comboBox_hostname->currentText().trimmed();
    Ifood::cliente().authCode = ui->lineEdit_authCode->text().trimmed();
    Ifood::cliente().authCodeVerifier = ui->lineEdit_authCodeVerifier->text().trimmed();
    // The catalogue's token belonged to the account as it was.
    Ifood::esquecerTokenCatalogo();

    QueryUtility::Ifood::ConfigIfood c;
    c.clientId = Ifood::cliente().clientId;
    c.clientSecret = Ifood::cliente().clientSecret;
    c.username = Ifood::cliente().username;
    c.password = Ifood::cliente().password;
    c.merchantId = Ifood::cliente().merchantId;
    c.hostname = Ifood::cliente().hostname;
    c.ativo = Ifood::cliente().ativo;
    c.roundMode = Ifood::cliente().roundMode;
    c.taxa = Ifood::cliente().taxa;
    c.authCode = Ifood::cliente().authCode;
    c.authCodeVerifier = Ifood::cliente().authCodeVerifier;
    QString erro;
    // A return of 0 means failure, with the reason in erro; any other value is the row's id.
    const int id = ServicoContaIfood::gravar(c, idIfood, &erro);
    if (id == 0) {
        QMessageBox::critical(this, QString::fromUtf8("Gravação de Dados"), erro);
        return;
    }
    // A second "Salvar" changes the row the first one made.
    idIfood = id;
}

void iFood::alterarStatus(bool disponivel)
{
    // The token is renewed before the call. The local status, tag and label change without looking
    // at iFood's answer, and the message warns that iFood takes minutes to apply it.
    Ifood::renovaToken();
    Ifood::ifoodAlteraStatusLoja(Ifood::cliente().merchantId, disponivel, Ifood::cliente().token);
    configuracoes().ifoodStatusLoja = disponivel ? QStringLiteral("AVAILABLE") : QStringLiteral("UNAVAILABLE");
    ServicoLoja::gravarEtiquetaLivre(TagConfig::IfoodStatusLoja, configuracoes().ifoodStatusLoja);
    ui->label_status->setText(configuracoes().ifoodStatusLoja);
    QMessageBox::information(this, QStringLiteral("Status iFood"),
                             QString::fromUtf8("Em alguns minutos seu STATUS será atualizado pelo iFood"));
}

void iFood::on_pushButton_liga_clicked()
{
    alterarStatus(true);
}

void iFood::on_pushButton_desliga_clicked()
{
    alterarStatus(false);
}

void iFood::on_pushButton_play_clicked()
{
    // alarmeLigado is not a member of this class; the window only sets it and shows its state.
    alarmeLigado = true;
    StatusAlarm();
}

void iFood::on_pushButton_stop_clicked()
{
    alarmeLigado = false;
    StatusAlarm();
}

void iFood::on_radioButton_10_clicked()
{
    // arredondamento is read only by Salvar, as the client's roundMode.
    arredondamento = 0;
}

void iFood::on_radioButton_50_clicked()
{
    arredondamento = 1;
}

void iFood::on_pushButton_ifoodCardapio_clicked()
{
    // The catalogue window runs modally on the stack, and this returns when it closes.
    CategoriaMenu janela;
    janela.setModal(true);
    janela.exec();
}

bool iFood::gravarAjuste(int tag, const QString &valor, QCheckBox *caixa)
{
    QString erro;
    StatusLoja status;
    // On failure, textoFalha turns the status and error into the message, with a generic text as
    // fallback.
    if (ServicoLoja::gravarEtiqueta(tag, valor, &erro, &status))
        return true;
    QMessageBox::critical(this, QStringLiteral("iFood"),
                          ServicoLoja::textoFalha(status, erro, QString::fromUtf8("Erro na gravação de dados!")));
    // clicked() fires after the box has already toggled, so flipping it restores the state from
    // before the click. The blocker keeps that flip from emitting toggled or stateChanged.
    const QSignalBlocker bloqueio(caixa);
    caixa->setChecked(!caixa->isChecked());
    return false;
}

void iFood::on_checkBox_v2021_clicked(bool checked)
{
    const QString versao = checked ? QStringLiteral("4") : QStringLiteral("3");
    // The global version changes only after a successful write, so it and the box never disagree.
    if (gravarAjuste(TagConfig::VersaoApiIfood, versao, ui->checkBox_v2021))
        configuracoes().ifoodVersaoApi = versao;
}

void iFood::on_checkBox_chkitem_clicked(bool checked)
{
    // Stored as "1" or "0", which the constructor reads back as on and off.
    gravarAjuste(TagConfig::IfoodConfereItem, checked ? QStringLiteral("1") : QStringLiteral("0"),
                 ui->checkBox_chkitem);
}

void iFood::on_pushButton_userCode_clicked()
{
    // The client id is taken from the field as typed, so this works before Salvar.
    const QString clientId = ui->lineEdit_clientid->text();
    if (clientId.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Client ID"), QStringLiteral("Favor preencher Client ID"));
        return;
    }
    // The whole reply is kept for the link button, and only its keys are logged.
    respostaUserCode = Ifood::getUserCode(clientId);
    const QJsonObject r = respostaUserCode.object();
    qCDebug(lcIfood) << "userCode recebido iFood:" << r.keys();
    ui->label_userCode->setText(r.value(QStringLiteral("userCode")).toString());
    // The verifier shown here reaches the token request only after Salvar copies it into the
    // client.
    ui->lineEdit_authCodeVerifier->setText(r.value(QStringLiteral("authorizationCodeVerifier")).toString());
}

void iFood::on_pushButton_userCodeLink_clicked()
{
    // Before any user code has been requested the text is empty, so nothing is opened.
    const QUrl link(respostaUserCode.object().value(QStringLiteral("verificationUrlComplete")).toString(),
                    QUrl::TolerantMode);
    if (!link.isEmpty())
        QDesktopServices::openUrl(link);
}

void iFood::on_pushButton_token_clicked()
{
    // The time is taken before the request, so the expiry counts from before the network wait.
    const QDateTime agora = Relogio::agora();
    const QString clientId = ui->lineEdit_clientid->text();
    // The code and verifier sent are the saved ones (the client's authCode and authCodeVerifier).
    const QJsonDocument d = Ifood::ifoodOAuthToken(QString(), clientId, ui->lineEdit_clientsecret->text(),
                                                   QStringLiteral("authorization_code"));
    const QJsonObject r = d.object();
    qCDebug(lcIfood) << "on_pushButton_token_clicked" << r.keys();
    // An error object in the reply wins over any tokens it may carry.
    const QJsonObject erro = r.value(QStringLiteral("error")).toObject();
    if (!erro.isEmpty()) {
        QMessageBox::critical(this, QString::fromUtf8("Código Autorização"),
                              erro.value(QStringLiteral("message")).toString());
        return;
    }
    const QString acesso = r.value(QStringLiteral("accessToken")).toString();
    if (acesso.isEmpty()) {
        // No reply, or one without tokens: the stored pair stays.
        QMessageBox::critical(this, QString::fromUtf8("Código Autorização"),
                              QString::fromUtf8("O iFood não enviou o token de acesso."));
        return;
    }
    // A missing expiresIn is stored as 0.
    if (Ifood::gravarTokenIfood(clientId, r.value(QStringLiteral("expiresIn")).toInt(), acesso,
                                r.value(QStringLiteral("refreshToken")).toString(), agora))
        QMessageBox::information(this, QStringLiteral("Token"), QStringLiteral("Dados Gravados com sucesso!"));
    else
        QMessageBox::critical(this, QStringLiteral("Token"), QString::fromUtf8("Erro na gravação de dados!!!"));
}

void iFood::on_pushButton_lerlojas_clicked()
{
    // The store list runs modally and returns when it is closed.
    ifood_lojas janela;
    janela.setModal(true);
    janela.exec();
}
