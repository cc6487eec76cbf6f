/*
 * Drives the printer settings window. Clicking a row of the register table (read into m_lista)
 * fills the editing boxes, and the save, delete and detect buttons write through
 * ServicoImpressoras, then reread and redraw the register. Combo boxes keyed by use codes 11, 22,
 * 15, 18 and 23 store this station's printer for each use, and radio buttons store the print mode,
 * with the broker mode allowed only while a broker host is set. A second tab keeps the command
 * servers in m_servidores and follows the same pattern of select, edit, store and reload.
 * lerImpressoras must run first, because it sets m_db, which every register read and write uses.
 */
#include "printing/janelas/impressoras.h"
#include "ui_impressoras.h"

#include "access/janelas/formatadores.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "access/janelas/login.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "data/qu_config.h"
#include "data/qu_impressao.h"
#include "printing/canais.h"
#include "printing/janelas/filaimpressaojanela.h"
#include "printing/impressao.h"
#include "printing/servicoimpressoras.h"

#include <QHostAddress>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QSqlRecord>

namespace {

// A function-local static, so setListaSistema replaces the printer-name source for every window at
// once.
std::function<QStringList()> &listaSistema()
{
    static std::function<QStringList()> f = [] { return QPrinterInfo::availablePrinterNames(); };
    return f;
}

QString erroGravacao()
{
    return QString::fromUtf8("Erro na gravação de dados!");
}

} // namespace

void Impressoras::setListaSistema(std::function<QStringList()> lista)
{
    // An empty function is replaced by Qt's list, because calling an empty std::function would
    // throw std::bad_function_call.
    listaSistema() = lista ? std::move(lista) : [] { return QPrinterInfo::availablePrinterNames(); };
}

Impressoras::Impressoras(QWidget *parent) : QDialog(parent), ui(new Ui::Impressoras)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window);
    atualizaServers();
    QString colunas;
    QueryUtility::Config::LerConfig(TagConfig::ColunasImpressora, colunas);
    // With no stored column count the box starts at 255, and a non-numeric stored value gives 0.
    // setupUi has already connected on_spinBox_prtsys_valueChanged, so if this value differs from
    // the box's starting value it is written back at once.
    ui->spinBox_prtsys->setValue(colunas.isEmpty() ? 255 : colunas.toInt());
}

Impressoras::~Impressoras()
{
    delete ui;
}

void Impressoras::lerImpressoras(Login *login)
{
    // Every later register query and write goes through this connection.
    m_db = Login::bancoDe(login);
    lerLista();
    mostraImpressoras();

    const QStringList modelos = modelosImpressora();
    ui->comboBox_modelo->clear();
    // Each entry's data is its own index. A save of an existing row reads that data back as
    // e.indice.
    for (int i = 0; i < modelos.size(); ++i)
        ui->comboBox_modelo->addItem(modelos.at(i), i);

    QueryUtility::Impressao::LerImpressoras(&m_todas);
    // All five boxes are filled from the same printer model. m_especs keeps the returned
    // "name:station" choice for each use code, and escolher updates it.
    m_especs.insert(11, preencheComboImpressoras(11, &m_todas, ui->comboBox_celular));
    m_especs.insert(22, preencheComboImpressoras(22, &m_todas, ui->comboBox_celular2));
    m_especs.insert(15, preencheComboImpressoras(15, &m_todas, ui->comboBox_prtcomanda));
    m_especs.insert(18, preencheComboImpressoras(18, &m_todas, ui->comboBox_prtcomanda_2));
    m_especs.insert(23, preencheComboImpressoras(23, &m_todas, ui->comboBox_admin));

    ui->tabWidget->setCurrentIndex(0);
    // For establishment type 1 only the Cupom destination is offered. The other destination boxes
    // are hidden and Cupom is locked as checked, which limparCaixas also restores.
    if (configuracoes().tipoEstabelecimento == 1) {
        ui->checkBox_chapa->hide();
        ui->checkBox_cozinha->hide();
        ui->checkBox_bebidas->hide();
        ui->checkBox_principal->setChecked(true);
        ui->checkBox_principal->setEnabled(false);
    }

    // The local broker and the print mode.
    const int tags[] = {TagConfig::BrokerHost, TagConfig::BrokerPorta, TagConfig::BrokerVhost, TagConfig::BrokerUsuario,
                        TagConfig::BrokerSenha};
    QLineEdit *campos[] = {ui->lineEdit_brokerserver, ui->lineEdit_brokerport, ui->lineEdit_virtualhost,
                           ui->lineEdit_brokeruser, ui->lineEdit_brokerpass};
    for (int i = 0; i < 5; ++i) {
        QString valor;
        QueryUtility::Config::LerConfig(tags[i], valor);
        campos[i]->setText(valor);
    }
    // With no broker host the broker button is disabled. A stored mode 2 then falls back to mode
    // 0, while any other mode is stored again as it is.
    if (ui->lineEdit_brokerserver->text().isEmpty()) {
        ui->radioButton_broker->setEnabled(false);
        if (configuracoes().printModo == 2)
            on_radioButton_tempo_clicked();
        else
            aplicarModo(configuracoes().printModo);
    } else {
        aplicarModo(configuracoes().printModo);
    }

    ui->label_dllTP650->setText(modoImpressoraDll != 0 ? QStringLiteral("DLL TP 650 carregada")
                                                       : QString::fromUtf8("DLL TP 650 não carregada"));
}

void Impressoras::lerLista()
{
    // The model is fetched to its end so that rowCount covers every row. Without this, the table
    // and the detect check would see only the first batch that Qt loads.
    QueryUtility::Impressao::LerListaImpressoras(&m_lista, m_db);
    while (m_lista.canFetchMore())
        m_lista.fetchMore();
}

void Impressoras::mostraImpressoras()
{
    QTableWidget *t = ui->tableWidget_impressoras;
    // clear() also drops the header labels, so they are set again below on every redraw.
    t->clear();
    t->setRowCount(m_lista.rowCount());
    // The table shows the list's columns in their places, the drawer as yes or no.
    using namespace ColunaListaImpressora;
    t->setColumnCount(Quantas);
    QStringList titulos;
    // One empty title per column comes first, so columns without a named title keep a blank
    // header; Id and Fabricante are hidden further down.
    for (int c = 0; c < Quantas; ++c)
        titulos << QString();
    titulos[NomeSistema] = QStringLiteral("Nome Sistema");
    titulos[PrinterName] = QStringLiteral("Impressora");
    titulos[Hostname] = QStringLiteral("Host Name");
    titulos[Path] = QStringLiteral("Caminho");
    titulos[Modelo] = QStringLiteral("Modelo");
    titulos[Gaveta] = QStringLiteral("Gaveta");
    t->setHorizontalHeaderLabels(titulos);
    for (int i = 0; i < m_lista.rowCount(); ++i) {
        const QSqlRecord r = m_lista.record(i);
        for (int c = 0; c < Quantas; ++c)
            if (c != Gaveta)
                t->setItem(i, c, new QTableWidgetItem(r.value(c).toString()));
        t->setItem(
            i, Gaveta,
            new QTableWidgetItem(r.value(Gaveta).toInt() != 0 ? QStringLiteral("Sim") : QString::fromUtf8("Não")));
        // How the print run reaches it and what it prints, said where the path shows: the
        // number after the colon is the sum of the boxes (Cupom 1, Chapa 2, Cozinha 4, Bebidas 8).
        const QStringList caminho = r.value(Path).toString().split(QLatin1Char(':'));
        // The path has the form "device:mask", and with no colon the mask counts as 1 (Cupom
        // only). For example, "/dev/usb/lp0:6" gives device "/dev/usb/lp0" and mask 6, which means
        // Chapa and Cozinha.
        const QString mascara = caminho.size() > 1 ? caminho.at(1) : QStringLiteral("1");
        t->item(i, Path)->setToolTip(
            QString::fromUtf8("%1\nImprime: %2 (\":%3\" no fim do caminho)")
                .arg(descricaoCanal(caminho.at(0)),
                     RegraTexto::impressoras(mascara).simplified().replace(QLatin1Char(' '), QStringLiteral(", ")),
                     mascara));
    }
    // Hidden columns keep their items: the row click still reads Fabricante from the table to set
    // the model box.
    t->hideColumn(Id);
    t->hideColumn(Fabricante);
    t->resizeColumnsToContents();
    // Every redraw leaves the editing boxes empty, so a stale selection never shows over the new
    // table.
    ui->lineEdit_printername->clear();
    ui->lineEdit_hostname->clear();
    ui->lineEdit_path->clear();
    ui->comboBox_modelo->setCurrentIndex(0);
}

int Impressoras::mascara() const
{
    // This sums the checked destinations using the values in the path tooltip. For example, Cupom
    // and Bebidas checked give 1 + 8 = 9, which the save appends to the path.
    return (ui->checkBox_principal->isChecked() ? DestinoCupom : 0)
        + (ui->checkBox_chapa->isChecked() ? DestinoChapa : 0)
        + (ui->checkBox_cozinha->isChecked() ? DestinoCozinha : 0)
        + (ui->checkBox_bebidas->isChecked() ? DestinoBebidas : 0);
}

void Impressoras::limparCaixas()
{
    ui->checkBox_gaveta->setChecked(false);
    ui->checkBox_chapa->setChecked(false);
    ui->checkBox_cozinha->setChecked(false);
    ui->checkBox_bebidas->setChecked(false);
    // Cupom goes back to checked for establishment type 1, since that box is disabled there and
    // the user cannot check it again.
    ui->checkBox_principal->setChecked(configuracoes().tipoEstabelecimento == 1);
}

void Impressoras::on_tableWidget_impressoras_clicked(const QModelIndex &)
{
    // selectedIndexes lists every selected cell, so one selected row runs this loop once per
    // visible cell. Each pass fills the same boxes, and the last cell's row is the one that
    // remains.
    const QModelIndexList selecionadas = ui->tableWidget_impressoras->selectionModel()->selectedIndexes();
    for (const QModelIndex &i : selecionadas) {
        const int r = i.row();
        QTableWidget *t = ui->tableWidget_impressoras;
        m_linha = r;
        ui->lineEdit_printername->setText(t->item(r, ColunaListaImpressora::PrinterName)->text());
        ui->lineEdit_hostname->setText(t->item(r, ColunaListaImpressora::Hostname)->text());
        // Only the device part goes into the path box. The mask after the colon sets the
        // destination boxes instead and is rebuilt by mascara() on save.
        const QStringList caminho = t->item(r, ColunaListaImpressora::Path)->text().split(QLatin1Char(':'));
        ui->lineEdit_path->setText(caminho.value(0));
        const int m = caminho.size() >= 2 ? caminho.at(1).toInt() : 1;
        // The stored Fabricante number is used directly as the model box's index. This works
        // because lerImpressoras adds the models in modelosImpressora's order.
        ui->comboBox_modelo->setCurrentIndex(t->item(r, ColunaListaImpressora::Fabricante)->text().toInt());
        // The id and the drawer flag come from the model record, because the table shows the
        // drawer only as "Sim" or "Não".
        const QSqlRecord reg = m_lista.record(r);
        m_idImpressora = reg.value(QStringLiteral("id_impressora")).toInt();
        ui->checkBox_gaveta->setChecked(reg.value(QStringLiteral("gaveta")).toInt() != 0);
        ui->checkBox_principal->setChecked(m & DestinoCupom);
        ui->checkBox_chapa->setChecked(m & DestinoChapa);
        ui->checkBox_cozinha->setChecked(m & DestinoCozinha);
        ui->checkBox_bebidas->setChecked(m & DestinoBebidas);
    }
}

void Impressoras::on_pushButton_salvar_clicked()
{
    const QString titulo = QStringLiteral("Atualizar Impressoras");
    const QString nome = ui->lineEdit_printername->text();
    // A new printer (no row selected) must have a name. An edited row may leave the name box
    // empty.
    if (m_linha < 0 && nome.isEmpty()) {
        QMessageBox::critical(this, titulo, QStringLiteral("Nenhuma impressora selecionada"));
        return;
    }
    // A ":" would end the name in a printer choice, or the device part of the path, so the
    // printer would never be found or never print.
    if ((m_linha < 0 && nome.contains(QLatin1Char(':'))) || ui->lineEdit_path->text().contains(QLatin1Char(':'))) {
        QMessageBox::critical(this, titulo,
                              QString::fromUtf8("O nome e o caminho da impressora não podem conter \":\"."));
        return;
    }
    // For example, "/dev/usb/lp0" with Chapa and Cozinha checked is stored as "/dev/usb/lp0:6".
    const QString path = QStringLiteral("%1:%2").arg(ui->lineEdit_path->text()).arg(mascara());
    EntradaImpressora e;
    e.nome = nome;
    e.host = ui->lineEdit_hostname->text();
    e.path = path;
    e.modelo = ui->comboBox_modelo->currentText();
    e.gaveta = ui->checkBox_gaveta->isChecked();
    // An edited row keeps its id and takes the model box's data, while a new printer takes the
    // box's index. These agree because each entry's data is its index, except on an empty box,
    // where the data gives 0 and the index gives -1.
    if (m_linha >= 0) {
        e.idImpressora = m_idImpressora;
        e.indice = ui->comboBox_modelo->currentData().toInt();
        // The selection ends here, so the next save without a row click adds a new printer.
        m_linha = -1;
    } else {
        e.indice = ui->comboBox_modelo->currentIndex();
    }
    // The boxes are cleared and the register reread whatever the outcome, and an error is shown
    // only after the redraw.
    const bool ok = ServicoImpressoras::gravarImpressora(e, m_db);
    limparCaixas();
    lerLista();
    mostraImpressoras();
    // temImpressora is recomputed for this station after each register change: save, delete and
    // detect.
    temImpressora = QueryUtility::Impressao::TemImpressoraHost(sessao().estacao);
    if (!ok)
        QMessageBox::critical(this, titulo, erroGravacao());
}

void Impressoras::on_pushButton_detectar_2_clicked()
{
    const QString titulo = QStringLiteral("Apagar Impressora");
    if (m_linha < 0) {
        QMessageBox::critical(this, titulo, QStringLiteral("Nenhuma impressora selecionada"));
        return;
    }
    if (!confirma(titulo, QStringLiteral("Confirma apagar impressora selecionada?")))
        return;
    const bool ok = ServicoImpressoras::apagarImpressora(m_idImpressora, m_db);
    // The selection is dropped before rereading, because the deleted row's number no longer points
    // at that printer.
    m_linha = -1;
    lerLista();
    limparCaixas();
    mostraImpressoras();
    temImpressora = QueryUtility::Impressao::TemImpressoraHost(sessao().estacao);
    if (!ok)
        QMessageBox::critical(this, titulo, QStringLiteral("Erro ao apagar dados!"));
}

void Impressoras::on_pushButton_detectar_clicked()
{
    // The register holds every station's printers, so a system name already registered from
    // another station is skipped too.
    QStringList conhecidas;
    for (int i = 0; i < m_lista.rowCount(); ++i)
        conhecidas << m_lista.record(i).value(ColunaListaImpressora::NomeSistema).toString();
    QStringList novas;
    for (const QString &nome : listaSistema()()) {
        if (conhecidas.contains(nome))
            continue;
        novas << nome;
        // Each queued name joins conhecidas at once, so a name the system lists twice is added
        // only once.
        conhecidas << nome;
    }
    const bool ok = ServicoImpressoras::acrescentarDoSistema(novas, sessao().estacao, m_db);
    lerLista();
    mostraImpressoras();
    temImpressora = QueryUtility::Impressao::TemImpressoraHost(sessao().estacao);
    if (!ok)
        QMessageBox::critical(this, QStringLiteral("Detectar Impressoras"), erroGravacao());
}

void Impressoras::on_pushButton_cadHost_clicked()
{
    ui->lineEdit_hostname->setText(sessao().estacao);
}

void Impressoras::escolher(int codigo, QComboBox *combo)
{
    gravaImpressoraCombo(codigo, combo, sessao().estacao);
    // The box is refilled from the stored choice, so it and m_especs show what was actually kept
    // for this use code.
    m_especs.insert(codigo, preencheComboImpressoras(codigo, &m_todas, combo));
}

void Impressoras::on_comboBox_celular_activated(int)
{
    escolher(11, ui->comboBox_celular);
}
void Impressoras::on_comboBox_celular2_activated(int)
{
    escolher(22, ui->comboBox_celular2);
}
void Impressoras::on_comboBox_prtcomanda_activated(int)
{
    escolher(15, ui->comboBox_prtcomanda);
}
void Impressoras::on_comboBox_prtcomanda_2_activated(int)
{
    escolher(18, ui->comboBox_prtcomanda_2);
}
void Impressoras::on_comboBox_admin_activated(int)
{
    escolher(23, ui->comboBox_admin);
}

void Impressoras::on_spinBox_prtsys_valueChanged(int valor)
{
    // The in-memory column count changes only when the write succeeds.
    if (ServicoImpressoras::gravarConfiguracoes({{TagConfig::ColunasImpressora, QString::number(valor)}}))
        configuracoes().colunasImpressora = valor;
}

void Impressoras::aplicarModo(int modo)
{
    // The button order matches mode numbers 0 to 3, and both branches below index this array by
    // mode.
    QRadioButton *botoes[] = {ui->radioButton_tempo, ui->radioButton_evento, ui->radioButton_broker,
                              ui->radioButton_server};
    // A mode outside 0 to 3 changes neither the store nor the buttons.
    if (modo < 0 || modo > 3)
        return;
    if (!ServicoImpressoras::gravarConfiguracoes({{TagConfig::ModoImpressao, QString::number(modo)}})) {
        // Refused or failed: the buttons show the mode in force.
        if (configuracoes().printModo >= 0 && configuracoes().printModo <= 3)
            botoes[configuracoes().printModo]->setChecked(true);
        return;
    }
    // The in-memory mode follows only a successful store, so configuracoes() never holds a mode
    // that was not saved.
    configuracoes().printModo = modo;
    botoes[modo]->setChecked(true);
}

void Impressoras::on_radioButton_tempo_clicked()
{
    aplicarModo(0);
}
void Impressoras::on_radioButton_evento_clicked()
{
    aplicarModo(1);
}
void Impressoras::on_radioButton_broker_clicked()
{
    aplicarModo(2);
}
void Impressoras::on_radioButton_server_clicked()
{
    aplicarModo(3);
}

void Impressoras::on_pushButton_save_clicked()
{
    const QString titulo = QStringLiteral("Broker Config");
    const QString host = ui->lineEdit_brokerserver->text();
    // A port typed is a port: anything else would be saved and read as 0 later.
    int porta = 0;
    const QString textoPorta = ui->lineEdit_brokerport->text().trimmed();
    // A blank port is allowed and stored as empty text, while a typed port must be 1 to 65535.
    if (!textoPorta.isEmpty() && !inteiroDigitado(textoPorta, 1, 65535, &porta)) {
        QMessageBox::critical(this, titulo,
                              QString::fromUtf8("Porta do broker inválida: \"%1\".\nDigite um número de 1 a 65535.")
                                  .arg(ui->lineEdit_brokerport->text()));
        return;
    }
    // The trimmed text is stored rather than the parsed number, so " 5672 " is saved as "5672".
    const QList<QPair<int, QString>> valores = {
        {TagConfig::BrokerHost, host},
        {TagConfig::BrokerPorta, textoPorta},
        {TagConfig::BrokerVhost, ui->lineEdit_virtualhost->text()},
        {TagConfig::BrokerUsuario, ui->lineEdit_brokeruser->text()},
        {TagConfig::BrokerSenha, ui->lineEdit_brokerpass->text()},
    };
    if (!ServicoImpressoras::gravarConfiguracoes(valores)) {
        QMessageBox::critical(this, titulo, erroGravacao());
        return;
    }
    // Clearing the host ends the broker mode: if mode 2 is in force it switches to mode 0 before
    // the button is disabled.
    if (host.isEmpty()) {
        if (configuracoes().printModo == 2)
            on_radioButton_tempo_clicked();
        ui->radioButton_broker->setEnabled(false);
    } else {
        ui->radioButton_broker->setEnabled(true);
    }
    QMessageBox::information(this, titulo, QStringLiteral("Config Broker Server Ok"));
}

void Impressoras::atualizaServers()
{
    cleanServer();
    QueryUtility::Impressao::LerServidores(&m_servidores);
    ui->tableView_servidores->setModel(&m_servidores);
    // The Id column is hidden, but the row click still reads it from the record as m_idServidor.
    ui->tableView_servidores->hideColumn(ColunaServidor::Id);
    ui->tableView_servidores->resizeColumnsToContents();
}

void Impressoras::cleanServer()
{
    ui->lineEdit_ip->clear();
    ui->lineEdit_porta->clear();
    ui->lineEdit_servidor->clear();
    // Resetting the id means the next gravar passes 0 unless a row is clicked first.
    m_idServidor = 0;
}

void Impressoras::on_tableView_servidores_clicked(const QModelIndex &index)
{
    const QSqlRecord r = m_servidores.record(index.row());
    m_idServidor = r.value(ColunaServidor::Id).toInt();
    ui->lineEdit_servidor->setText(r.value(ColunaServidor::Servidor).toString());
    ui->lineEdit_ip->setText(r.value(ColunaServidor::Ip).toString());
    ui->lineEdit_porta->setText(r.value(ColunaServidor::Porta).toString());
}

void Impressoras::on_pushButton_hostname_clicked()
{
    ui->lineEdit_servidor->setText(sessao().estacao);
}

void Impressoras::on_pushButton_ip_clicked()
{
    ui->lineEdit_ip->setText(lerIpLocal());
}

void Impressoras::on_pushButton_gravar_clicked()
{
    const QString titulo = QStringLiteral("Server Config");
    const QString host = ui->lineEdit_servidor->text();
    const QString ip = ui->lineEdit_ip->text();
    const QString porta = ui->lineEdit_porta->text();
    if (host.isEmpty() || porta.isEmpty() || ip.isEmpty()) {
        QMessageBox::information(this, titulo, QString::fromUtf8("Obrigatório preencher todos os campos!"));
        return;
    }
    // Four numbers of 0 to 255, as the command server's address must be.
    const QHostAddress endereco(ip);
    if (ip.split(QLatin1Char('.')).size() != 4 || endereco.protocol() != QAbstractSocket::IPv4Protocol) {
        QMessageBox::information(this, titulo, QStringLiteral("Favor corrigir IP para o formato X.X.X.X!"));
        return;
    }
    int numeroPorta = 0;
    if (!inteiroDigitado(porta, 1, 65535, &numeroPorta)) {
        QMessageBox::information(
            this, titulo, QString::fromUtf8("Porta inválida: \"%1\".\nDigite um número de 1 a 65535.").arg(porta));
        return;
    }
    // Unlike the broker port, the parsed number is stored here, not the typed text.
    if (!ServicoImpressoras::gravarServidor(m_idServidor, host, ip, numeroPorta)) {
        QMessageBox::critical(this, QStringLiteral("Cadastrar Servidores"), erroGravacao());
        return;
    }
    // Reloading also runs cleanServer, so the boxes empty and the id returns to 0.
    atualizaServers();
    QMessageBox::information(this, titulo, QStringLiteral("Favor reiniciar programa para iniciar servidor!"));
}

void Impressoras::on_pushButton_apagar_clicked()
{
    if (!confirma(QStringLiteral("Apagar Servidor"), QStringLiteral("Confirma apagar Dados?")))
        return;
    // This passes the current m_idServidor, which is 0 when no row has been clicked since the last
    // reload.
    if (!ServicoImpressoras::apagarServidor(m_idServidor)) {
        QMessageBox::critical(this, QStringLiteral("Apagar Servidore"), QStringLiteral("Erro ao apagar dados!"));
        return;
    }
    atualizaServers();
}
