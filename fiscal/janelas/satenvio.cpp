// The coupon folders, the accountant's address and the account that mails the month's
// package, the manual copy of a chosen month and the monthly job.
#include "fiscal/janelas/satconfig.h"
#include "ui_satconfig.h"

#include "fiscal/servicosat.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/textcipher.h"
#include "core/texto.h"
#include "data/qu_config.h"
#include "data/qu_ibpt.h"
#include "messaging/enderecos.h"
#include "messaging/smtp.h"
#include "printing/canais.h"

#include <JlCompress.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSqlQueryModel>
#include <QTextStream>
#include "core/sessao.h"

namespace {

// At most 150 coupons go into one zip; for example, 320 files give parts of 150, 150 and 20, so
// three attachments.
constexpr int CUPONS_POR_ZIP = 150;
// The password is stored enciphered, and its enciphered text must fit in this many characters.
constexpr int TAMANHO_VALOR_CONFIG = 255;

// A folder as a path that compares equal however it was written.
QString caminhoNormal(const QString &pasta)
{
    // Two spellings of one existing folder both resolve to the same canonical path.
    const QFileInfo f(pasta);
    const QString canonico = f.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; the cleaned absolute path then
    // serves, so "a/b/../c/" compares equal to "a/c".
    return canonico.isEmpty() ? QDir::cleanPath(f.absoluteFilePath()) : canonico;
}

qint64 segundosInicioDoMes(const QDate &dia)
{
    // Midnight, local time, on day 1 of the given day's month; day 17 and day 1 of a month give
    // the same value.
    return QDateTime(QDate(dia.year(), dia.month(), 1), QTime(0, 0)).toSecsSinceEpoch();
}

// Shown when the mail server refuses or never takes the message; the job that started the
// sending is long gone, so nothing waits for this box.
void avisarFalhaDeEnvio(const QString &endereco)
{
    // The box lives on the heap because the sending ends long after the caller has returned.
    auto *caixa = new QMessageBox(
        QMessageBox::Critical, QStringLiteral("Envio de Cupons"),
        QString::fromUtf8("O e-mail com os cupons fiscais para %1 não foi entregue ao servidor "
                          "de envio.\nConfira a conta de envio em \"Configurar SAT\".")
            .arg(endereco),
        QMessageBox::Ok);
    // The box deletes itself when closed, so nothing has to keep or free it.
    caixa->setAttribute(Qt::WA_DeleteOnClose);
    caixa->setWindowModality(Qt::NonModal);
    // show() returns at once: the box does not block the signal that raised it.
    caixa->show();
}

} // namespace

// --- Folders -------------------------------------------------------------------------------

bool SatConfig::TestaPermissaoEscritaFolder(const QString &diretorio)
{
    // A blank path would make the probe file relative to the working folder, so it is refused
    // first.
    if (diretorio.trimmed().isEmpty()) {
        qCWarning(lcFiscal) << "arquivo não pôde ser aberto para gravação";
        return false;
    }
    // The folder is tested by actually writing a small probe file into it.
    QFile f(diretorio + QStringLiteral("/testeescrita.txt"));
    // Truncate replaces a probe left by an earlier test instead of appending to it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) {
        qCWarning(lcFiscal) << "arquivo não pôde ser aberto para gravação";
        return false;
    }
    QTextStream out(&f);
    out << "Teste de Escrita" << '\n';
    out.flush();
    f.close();
    return true;
}

void SatConfig::on_pushButton_findcupomdir_clicked()
{
    // A cancelled dialog returns an empty string, which empties the field.
    const QString pasta = QFileDialog::getExistingDirectory(
        this, QString::fromUtf8("Procurando diretório para gravação de Cupons"), QDir::currentPath(),
        QFileDialog::ShowDirsOnly);
    ui->lineEdit_cupomdir->setText(QDir::toNativeSeparators(pasta));
}

void SatConfig::on_pushButton_gravardir_clicked()
{
    // The path is tested as typed before anything is stored.
    if (!TestaPermissaoEscritaFolder(ui->lineEdit_cupomdir->text())) {
        QMessageBox::critical(this, QString::fromUtf8("Permissão para gravação"),
                              QString::fromUtf8("Você não tem permissão para gravação nesse diretório!"));
        return;
    }
    QString erro;
    // The path is stored as shown, with native separators.
    if (ServicoSat::gravarConfiguracoes({{TagConfig::DirCupons, ui->lineEdit_cupomdir->text()}}, &erro))
        QMessageBox::information(this, QString::fromUtf8("Gravar Diretório"), QString::fromUtf8("Diretório Gravado!"));
    else
        QMessageBox::information(this, QString::fromUtf8("Gravar Diretório"),
                                 QString::fromUtf8("Erro na gravação de Diretório!"));
}

void SatConfig::on_pushButton_sendfindcupomdir_clicked()
{
    // Only a station with SAT chooses the monthly folder.
    if (sessao().modoSat == 0) {
        QMessageBox::information(this, QString::fromUtf8("Gravar Diretório"),
                                 QString::fromUtf8("Essa máquina não tem SAT!"));
        return;
    }
    const QString pasta = QFileDialog::getExistingDirectory(
        this, QString::fromUtf8("Procurando diretório para envio de Cupons"), QDir::currentPath(),
        QFileDialog::ShowDirsOnly);
    // Cancelling leaves the label and the stored folder as they were.
    if (pasta.isEmpty())
        return;
    ui->label_enviocupomdir->setText(QDir::toNativeSeparators(pasta));
    EnvioGravarDir();
}

void SatConfig::EnvioGravarDir()
{
    // The label is the only holder of the chosen path until it is stored.
    const QString pasta = ui->label_enviocupomdir->text();
    // The month's folder is emptied before each copy: it must never be the coupons' own.
    if (!configuracoes().dirCupons.isEmpty() && caminhoNormal(pasta) == caminhoNormal(configuracoes().dirCupons)) {
        QMessageBox::critical(this, QString::fromUtf8("Diretório de envio mensal"),
                              QString::fromUtf8("Diretório não pode ser o mesmo de gravação de Cupons!"));
        ui->label_enviocupomdir->clear();
        return;
    }
    if (!TestaPermissaoEscritaFolder(pasta)) {
        QMessageBox::critical(this, QString::fromUtf8("Permissão para gravação"),
                              QString::fromUtf8("Você não tem permissão para gravação nesse diretório!"));
        ui->label_enviocupomdir->clear();
        return;
    }
    QString erro;
    if (!ServicoSat::gravarConfiguracoes({{TagConfig::DirEnvioFiscal, pasta}}, &erro)) {
        QMessageBox::information(this, QString::fromUtf8("Gravar Diretório"),
                                 QString::fromUtf8("Erro na gravação de Diretório!"));
        ui->label_enviocupomdir->clear();
        return;
    }
    QMessageBox::information(this, QString::fromUtf8("Gravar Diretório"), QString::fromUtf8("Diretório Gravado!"));
    // The value is reread from the store, so the manual copy and the monthly job use exactly what
    // was saved.
    QueryUtility::Config::LerConfig(TagConfig::DirEnvioFiscal, pastaEnvio);
    ui->label_enviocupomdir->setText(pastaEnvio);
    // The label is locked once the folder is stored.
    ui->label_enviocupomdir->setEnabled(false);
}

// --- Accountant and sending account ----------------------------------------------------

void SatConfig::on_pushButton_2_clicked()
{
    const QString email = ui->lineEdit_email->text();
    // An empty address is accepted and stored, which removes the accountant's address; the monthly
    // job then stops with its error box.
    if (!email.isEmpty() && !validaEmail(email)) {
        QMessageBox::critical(this, QStringLiteral("EMail do Contador"), QString::fromUtf8("Email inválido!"));
        return;
    }
    QString erro;
    if (!ServicoSat::gravarConfiguracoes({{TagConfig::EmailContador, email}}, &erro)) {
        QMessageBox::critical(this, QStringLiteral("EMail do Contador"), erro);
        return;
    }
    // The member changes only after the store succeeds, so a failed write leaves the old address
    // in use.
    emailContador = email;
    QMessageBox::information(this, QStringLiteral("EMail do Contador"), QStringLiteral("Email gravado com sucesso!"));
}

void SatConfig::lerContaEnvio()
{
    // The four settings are fetched in one read; a tag that is not stored comes back as an empty
    // string.
    const QHash<int, QString> conta = QueryUtility::Config::LerConfigs(
        {TagConfig::SmtpServidor, TagConfig::SmtpPorta, TagConfig::SmtpUsuario, TagConfig::SmtpSenha});
    smtpServidor = conta.value(TagConfig::SmtpServidor).trimmed();
    // An empty or non-numeric port reads as 0, meaning the default port.
    smtpPorta = conta.value(TagConfig::SmtpPorta).toInt();
    smtpUsuario = conta.value(TagConfig::SmtpUsuario).trimmed();
    const QString cifrada = conta.value(TagConfig::SmtpSenha);
    // An empty stored value stays empty; anything else is deciphered.
    smtpSenha = cifrada.isEmpty() ? QString() : TextCipher().decifrarTexto(cifrada);

    ui->lineEdit_smtpServidor->setText(smtpServidor);
    // The placeholders show the defaults EnviarEmailCupons uses when the server is empty or the
    // port is 0.
    ui->lineEdit_smtpServidor->setPlaceholderText(hostSmtp);
    ui->lineEdit_smtpPorta->setText(smtpPorta > 0 ? QString::number(smtpPorta) : QString());
    ui->lineEdit_smtpPorta->setPlaceholderText(QString::number(portaSmtp));
    ui->lineEdit_smtpUsuario->setText(smtpUsuario);
    // The stored password is never put back on screen.
    ui->lineEdit_smtpSenha->clear();
    // The placeholder tells the user a password is stored without revealing it.
    ui->lineEdit_smtpSenha->setPlaceholderText(smtpSenha.isEmpty() ? QString() : QStringLiteral("(senha gravada)"));
}

void SatConfig::gravarContaEnvio()
{
    const QString titulo = QStringLiteral("Conta de envio");
    const QString servidor = ui->lineEdit_smtpServidor->text().trimmed();
    const QString textoPorta = ui->lineEdit_smtpPorta->text().trimmed();
    const QString usuario = ui->lineEdit_smtpUsuario->text().trimmed();
    const QString senhaDigitada = ui->lineEdit_smtpSenha->text();

    bool portaOk = true;
    // An empty field gives 0, the default port; "abc" fails toInt and 70000 fails the range, and
    // both are refused.
    const int porta = textoPorta.isEmpty() ? 0 : textoPorta.toInt(&portaOk);
    if (!portaOk || porta < 0 || porta > 65535) {
        QMessageBox::critical(this, titulo, QString::fromUtf8("Porta inválida!"));
        return;
    }
    QString cifrada;
    // A user name needs a valid address and a password, either typed now or already stored.
    if (!usuario.isEmpty()) {
        if (!validaEmail(usuario)) {
            QMessageBox::critical(this, titulo,
                                  QString::fromUtf8("Usuário inválido: informe o endereço de e-mail da conta."));
            return;
        }
        if (senhaDigitada.isEmpty() && smtpSenha.isEmpty()) {
            QMessageBox::critical(this, titulo, QStringLiteral("Informe a senha da conta!"));
            return;
        }
        // An empty password field keeps the stored password, which is enciphered again for the
        // write.
        const QString senha = senhaDigitada.isEmpty() ? smtpSenha : senhaDigitada;
        cifrada = TextCipher().cifrarTexto(senha);
        // The length is checked on the enciphered text, which is what the settings row holds.
        if (cifrada.size() > TAMANHO_VALOR_CONFIG) {
            QMessageBox::critical(this, titulo, QStringLiteral("Senha longa demais!"));
            return;
        }
    }
    // Without a user the account is removed whole: nothing is mailed until it is set again.
    QString erro;
    // Without a user, server and port are written empty along with the user and password; a port
    // of 0 is stored empty too.
    const bool ok = ServicoSat::gravarConfiguracoes(
        {{TagConfig::SmtpServidor, usuario.isEmpty() ? QString() : servidor},
         {TagConfig::SmtpPorta, usuario.isEmpty() || porta == 0 ? QString() : QString::number(porta)},
         {TagConfig::SmtpUsuario, usuario},
         {TagConfig::SmtpSenha, cifrada}},
        &erro);
    // The account is reread whatever the outcome, so the fields show what is stored and the
    // password field is emptied again.
    lerContaEnvio();
    if (!ok)
        QMessageBox::critical(this, titulo, erro);
    else if (usuario.isEmpty())
        QMessageBox::information(
            this, titulo, QString::fromUtf8("Conta de envio removida: os cupons não serão enviados por e-mail."));
    else
        QMessageBox::information(this, titulo, QStringLiteral("Conta de envio gravada!"));
}

// --- Month choice and manual copy ------------------------------------------------------

void SatConfig::on_calendarWidget_datacupons_clicked(const QDate &date)
{
    // Whatever day is clicked, the range runs from day 1 of that month to day 1 of the next; in
    // December addMonths moves into January of the next year.
    const QDate inicio(date.year(), date.month(), 1);
    const QDate fim = inicio.addMonths(1);
    const QString textoInicio = QString::asprintf("%02d/%02d/%04d 00:00:00", 1, inicio.month(), inicio.year());
    const QString textoFim = QString::asprintf("%02d/%02d/%04d 00:00:00", 1, fim.month(), fim.year());
    const QString formato = QStringLiteral("dd/MM/yyyy HH:mm:ss");
    // The range is built as text and parsed back in local time, the same form the labels show.
    inicioMes = QDateTime::fromString(textoInicio, formato).toSecsSinceEpoch();
    fimMes = QDateTime::fromString(textoFim, formato).toSecsSinceEpoch();
    // mesEscolhido ("MM/yyyy") names the month in the mail body and the messages.
    mesEscolhido = inicio.toString(QStringLiteral("MM/yyyy"));
    // The folder name has an unpadded month, e.g. month 3 gives "3_" followed by the four-digit
    // year.
    pastaMes = QStringLiteral("%1_%2").arg(inicio.month()).arg(inicio.year());
    // The copy button refuses until a day has been clicked at least once.
    mesSelecionado = true;
    ui->label_datainicio->setText(QStringLiteral("Inicio: %1").arg(textoInicio));
    ui->label_datafinal->setText(QStringLiteral("Fim   : %1").arg(textoFim));
}

void SatConfig::on_pushButton_copiarcupons_clicked()
{
    // The checks run in order: SAT present, monthly folder chosen, month picked.
    if (sessao().modoSat == 0) {
        QMessageBox::information(this, QString::fromUtf8("Gravar Diretório"),
                                 QString::fromUtf8("Essa máquina não tem SAT!"));
        return;
    }
    if (pastaEnvio.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Copiar Cupons"),
                                 QString::fromUtf8("Escolha um diretório para envio de cupons!"));
        return;
    }
    if (!mesSelecionado) {
        QMessageBox::information(this, QStringLiteral("Copiar Cupons"),
                                 QString::fromUtf8("Selecione o mês para copiar!"));
        return;
    }
    // The month's folder lies inside the monthly folder.
    const QString pasta = QDir(pastaEnvio).absoluteFilePath(pastaMes);
    if (QFileInfo::exists(pasta)) {
        if (!confirma(QStringLiteral("Apagar Pasta"),
                      QString::fromUtf8("Confirma apagar conteúdo da pasta para envio:") + pasta))
            return;
        // An existing folder is passed to listaArquivos only after the user confirms clearing it;
        // declining stops the copy.
        listaArquivos(pasta);
        QMessageBox::information(this, QStringLiteral("Pasta de Envio"), QStringLiteral("Limpeza da Pasta OK!"));
    } else {
        // mkpath also creates any missing parent folders.
        if (!QDir().mkpath(pasta)) {
            QMessageBox::critical(this, QStringLiteral("Pasta de Envio"),
                                  QString::fromUtf8("Não foi possível criar a pasta %1").arg(pasta));
            return;
        }
        QMessageBox::information(this, QStringLiteral("Pasta de Envio"),
                                 QString::fromUtf8("Criada pasta do mês corrente"));
    }

    // The chosen range's coupons are read into a local model that is dropped when the method ends.
    QSqlQueryModel cupons;
    LerArquivos(int(inicioMes), int(fimMes), &cupons);
    QStringList nomes;
    for (int i = 0; i < cupons.rowCount(); ++i) {
        const QString nome = cupons.index(i, ColunaCupomPeriodo::NomeArquivo).data().toString();
        // QFile::copy does not overwrite and its result is not checked; a coupon whose file fails
        // to arrive is caught later as missing.
        QFile::copy(QStringLiteral("%1/%2.xml").arg(configuracoes().dirCupons, nome),
                    QStringLiteral("%1/%2.xml").arg(pasta, nome));
        nomes << nome;
    }
    // The zip base is the month folder's path plus the shop name with spacing collapsed and spaces
    // removed; "Loja Central" gives "..._LojaCentral", and zips "..._LojaCentral_1.zip" onward.
    const QString base = pasta + QLatin1Char('_') + configuracoes().nomeLoja.simplified().remove(QLatin1Char(' '));
    // The manual copy has no extra attachment.
    const bool ok = EnviarEmailCupons(mesEscolhido, base, pasta, emailContador, nomes, QString());
    mostrarResultadoPacote(mesEscolhido, ok, false);
}

// --- The package ------------------------------------------------------------------------

bool SatConfig::EnviarEmailCupons(const QString &mes, const QString &baseZip, const QString &pasta,
                                  const QString &endereco, const QStringList &arquivos, const QString &anexoExtra)
{
    // The result is reset first, so it always describes only this package.
    m_pacote = ResultadoPacote();
    QStringList anexos;
    QStringList parte;
    // Each zip is numbered after those already made (1, 2, ...), and a successful zip empties the
    // current part for the next files.
    const auto fecharParte = [&]() {
        const QString zip = QStringLiteral("%1_%2.zip").arg(baseZip).arg(anexos.size() + 1);
        // A zip that fails ends the whole package with false; zips already made stay in the folder
        // and nothing is mailed.
        if (!JlCompress::compressFiles(zip, parte)) {
            qCDebug(lcFiscal) << "EnviarEmailCupons: zip" << zip;
            return false;
        }
        anexos << zip;
        parte.clear();
        return true;
    };
    for (const QString &nome : arquivos) {
        const QString arquivo = QStringLiteral("%1/%2.xml").arg(pasta, nome);
        // A coupon whose file did not reach the folder is named, never zipped as missing.
        if (!QFileInfo(arquivo).isFile()) {
            // Missing coupons are collected for the result message and do not count toward any
            // part.
            m_pacote.faltando << nome;
            continue;
        }
        parte << arquivo;
        // A part is closed the moment it reaches 150 files.
        if (parte.size() == CUPONS_POR_ZIP && !fecharParte())
            return false;
    }
    // The files left over form the last, smaller zip.
    if (!parte.isEmpty() && !fecharParte())
        return false;
    // partes counts only zips; the extra attachment is not included.
    m_pacote.partes = anexos.size();

    // The subject carries the date of sending, while the body names the month of the coupons.
    const QString assunto = QStringLiteral("Envio de Cupons Fiscais (%1) - %2 ")
                                .arg(Relogio::agora().toString(QStringLiteral("dd/MM/yy")), configuracoes().nomeLoja);
    const QString corpo = QString::fromUtf8("Olá, esta é uma mensagem automática enviada pelo Sistema Vorlandestino.\n"
                                            "Segue o arquivo contendo os cupons fiscais emitidos no mês %1 por %2\n"
                                            "Favor não responder esse email.\n"
                                            "Att. %3\n\n")
                              .arg(mes, configuracoes().nomeLoja, configuracoes().nomeLoja);
    // With no zips nothing is mailed, not even the extra attachment; partes stays 0, which the
    // result message reads as an empty month or missing files.
    if (anexos.isEmpty())
        return true;
    // The extra attachment goes last, after every zip.
    if (!anexoExtra.isEmpty())
        anexos << anexoExtra;
    // Without an address or an account the zips stay in the folder and the reason is recorded;
    // this still counts as success.
    if (endereco.isEmpty()) {
        m_pacote.semEnvio = QString::fromUtf8("o e-mail do contador não está gravado");
        return true;
    }
    if (smtpUsuario.isEmpty()) {
        m_pacote.semEnvio = QString::fromUtf8("a conta de envio não está configurada");
        return true;
    }
    // The client outlives this window: it deletes itself when the dialogue ends.
    auto *smtp = new Smtp(smtpUsuario, smtpSenha, smtpServidor.isEmpty() ? hostSmtp : smtpServidor,
                          smtpPorta > 0 ? smtpPorta : portaSmtp, tempoLimiteSmtp);
    // Both connections use the client as their context, so they end when it is deleted.
    connect(smtp, &Smtp::aviso, smtp,
            [](const QString &titulo, const QString &texto) { QMessageBox::warning(nullptr, titulo, texto); });
    // Any status other than "Message sent" raises the failure box for this address.
    connect(smtp, &Smtp::status, smtp, [endereco](const QString &estado) {
        if (estado != QLatin1String("Message sent"))
            avisarFalhaDeEnvio(endereco);
    });
    smtp->sendMail(smtpUsuario, endereco, assunto, corpo, anexos);
    // True here means the mail was handed to the client, not that it was delivered.
    m_pacote.envioIniciado = true;
    return true;
}

// Chooses the closing message from m_pacote; `automatico` selects the monthly job's wording.
void SatConfig::mostrarResultadoPacote(const QString &mes, bool ok, bool automatico)
{
    const QString titulo = QStringLiteral("Pasta de Envio");
    // When zipping failed the only message is the error box.
    if (!ok) {
        QMessageBox::critical(this, titulo,
                              automatico
                                  ? QString::fromUtf8("Falha na criação do arquivo ZIP!\nOs cupons NÃO foram enviados!")
                                  : QString::fromUtf8("Falha na criação do arquivo ZIP!"));
        return;
    }
    QString texto;
    // Zero parts with nothing missing means the month had no coupons; zero parts with missing
    // names means every coupon file was missing.
    if (m_pacote.partes == 0 && m_pacote.faltando.isEmpty())
        texto = QString::fromUtf8("Nenhum cupom fiscal emitido em %1").arg(mes);
    else if (m_pacote.partes == 0)
        texto = QString::fromUtf8("Nenhum arquivo de cupom de %1 foi encontrado; nada foi enviado.").arg(mes);
    else if (m_pacote.envioIniciado)
        texto = automatico
            ? QString::fromUtf8("Arquivo ZIP com cupons criado e enviado para o email: %1").arg(emailContador)
            : QString::fromUtf8("Os arquivos foram copiados e enviados com sucesso!");
    else
        texto = QString::fromUtf8("Os cupons foram compactados na pasta de envio, mas NÃO foram enviados: %1.")
                    .arg(m_pacote.semEnvio);
    // The missing names are appended to any of the messages above, one per line, under the coupon
    // folder's path.
    if (!m_pacote.faltando.isEmpty())
        texto += QString::fromUtf8("\n\nCupons sem arquivo em %1:\n%2")
                     .arg(configuracoes().dirCupons, m_pacote.faltando.join(QLatin1Char('\n')));
    // An information box appears only when sending started and nothing was missing, or when the
    // month had no coupons; every other outcome is a warning.
    if (m_pacote.envioIniciado && m_pacote.faltando.isEmpty())
        QMessageBox::information(this, titulo, texto);
    else if (m_pacote.partes == 0 && m_pacote.faltando.isEmpty())
        QMessageBox::information(this, titulo, texto);
    else
        QMessageBox::warning(this, titulo, texto);
}

// --- Monthly job ---------------------------------------------------------------------------

bool SatConfig::EnviarCuponsMes(const QDateTime &agora)
{
    // The folder is reread from the store; emailContador was set by the constructor.
    QueryUtility::Config::LerConfig(TagConfig::DirEnvioFiscal, pastaEnvio);
    if (pastaEnvio.isEmpty() || emailContador.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Envio de Cupons"),
                              QString::fromUtf8("ERRO! Verifique pasta para gravação e endereço de email para envio!"));
        return false;
    }
    // The previous month is taken by addMonths(-1), which clamps the day when that month is
    // shorter; only its month and year are used.
    const QDate anterior = agora.date().addMonths(-1);
    inicioMes = segundosInicioDoMes(anterior);
    // The range runs from day 1 of the previous month to day 1 of the current month, both at local
    // midnight.
    fimMes = segundosInicioDoMes(agora.date());
    // The job's folder name uses two-digit month and year, e.g. "03_" followed by the last two
    // digits of the year.
    pastaMes = anterior.toString(QStringLiteral("MM_yy"));
    const QString mes = anterior.toString(QStringLiteral("MM/yyyy"));

    const QString pasta = QDir(pastaEnvio).absoluteFilePath(pastaMes);
    // An existing month folder is passed to listaArquivos without asking, since no one answers the
    // job.
    if (QFileInfo::exists(pasta))
        listaArquivos(pasta);
    else
        QDir().mkpath(pasta);

    QSqlQueryModel cupons;
    // The coupons are read with the same range and casts as the manual copy.
    LerArquivos(int(inicioMes), int(fimMes), &cupons);

    // The summary is written beside the month folders, not inside them; if it cannot be opened the
    // job returns false without a message.
    QFile resumo(QStringLiteral("%1/rel_%2.csv").arg(pastaEnvio, pastaMes));
    if (!resumo.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
        return false;
    QString texto =
        QString::fromUtf8("Relatório de cupons fiscais emitidos em %1-%2\n").arg(mes, configuracoes().nomeLoja);
    // The columns are separated by semicolons.
    texto += QStringLiteral("Data;Valor(R$);Desconto(R$);Total(R$);Arquivo XML\n");
    QStringList nomes;
    for (int i = 0; i < cupons.rowCount(); ++i) {
        const QString nome = cupons.index(i, ColunaCupomPeriodo::NomeArquivo).data().toString();
        const QVariant total = cupons.index(i, ColunaCupomPeriodo::Total).data();
        const QVariant desconto = cupons.index(i, ColunaCupomPeriodo::Desconto).data();
        QFile::copy(QStringLiteral("%1/%2.xml").arg(configuracoes().dirCupons, nome),
                    QStringLiteral("%1/%2.xml").arg(pasta, nome));
        // One row per coupon: its date from the stored timestamp, total and discount as stored,
        // the net amount and the file name. Dinheiro computes the net, so a total of 10.00 with
        // 1.50 discount gives 8.50 before texto formats it.
        texto += QStringLiteral("%1;%2;%3;%4;%5\n")
                     .arg(QDateTime::fromSecsSinceEpoch(
                              cupons.index(i, ColunaCupomPeriodo::Timestamp).data().toLongLong())
                              .toString(QStringLiteral("dd/MM/yyyy")),
                          total.toString(), desconto.toString(),
                          (Dinheiro::deVariant(total) - Dinheiro::deVariant(desconto)).texto(), nome);
        nomes << nome;
    }
    // The whole report is built in memory and written once after the loop.
    QTextStream saida(&resumo);
    saida << texto;
    saida.flush();
    resumo.close();

    QString loja = configuracoes().nomeLoja;
    // Spaces in the shop name become underscores in this copy only; "Loja Central" gives
    // "..._Loja_Central". The stored name is not changed.
    const QString base = pasta + QLatin1Char('_') + loja.replace(QLatin1Char(' '), QLatin1Char('_'));
    // The summary goes as the last attachment, but only when at least one coupon file was zipped.
    const bool ok = EnviarEmailCupons(mes, base, pasta, emailContador, nomes, resumo.fileName());
    mostrarResultadoPacote(mes, ok, true);
    // The result is false only when the summary could not be opened or a zip failed; a mail that
    // was not sent still returns true.
    return ok;
}
