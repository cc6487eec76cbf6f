/*
 * Reports the menu items sold and the ingredients used between two calendar days, and lets the
 * user change two stored settings: the daily-report flag and the host station. AtualizaTela is the
 * hub: each calendar click rebuilds the period from both calendars and refills both query models,
 * which the tables show through sorting proxies, while the CSV and Telegram actions read the same
 * models directly. Settings are written through ServicoLoja::gravarEtiqueta, and m_diario and
 * m_hostGravado keep the last stored value so the widgets can be put back when a save fails or is
 * declined. m_bot stays null until setBot, and enviaMensagens then reports SemBot.
 */
#include "reports/janelas/relatorios.h"
#include "ui_relatorios.h"

#include "access/janelas/formatadores.h"
#include "access/servicoloja.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "core/sessao.h"
#include "data/qu_config.h"
#include "data/qu_relatorios.h"
#include "messaging/telegrambot.h"
#include "printing/tickets/relatoriosimpressos.h"
#include "reports/janelas/saidarelatorio.h"
#include "reports/textorelatorio.h"

#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>

namespace {

const QString kTituloEnvio = QStringLiteral("Relatório de Faturamento");
const QString kDesativado = QStringLiteral("Desativado");

// Pads on the left with zeros up to the width and never cuts: zeros("7", 2) gives "07", while
// "123" at width 2 stays "123".
QString zeros(const QString &texto, int largura)
{
    return texto.rightJustified(largura, QLatin1Char('0'));
}

// Only Enviado counts as success; SemDestino, SemBot and Recusado all show the same error box.
void mostraEnvio(QWidget *pai, EnvioTelegram r)
{
    if (r == EnvioTelegram::Enviado)
        QMessageBox::information(pai, kTituloEnvio, QString::fromUtf8("O relatório foi enviado para o seu celular!"));
    else
        QMessageBox::critical(pai, kTituloEnvio, QString::fromUtf8("Erro no envio do relatório para o seu celular!"));
}

} // namespace

Relatorios::Relatorios(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::Relatorios),
      m_itens(new QSqlQueryModel(this)),
      m_ingredientes(new QSqlQueryModel(this)),
      m_proxyItens(new QSortFilterProxyModel(this)),
      m_proxyIngredientes(new QSortFilterProxyModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // The wait notice lives on the stack and is closed once the models and tables are set up,
    // before the first query runs in AtualizaTela.
    AvisoEspera aviso(QString::fromUtf8("Abrindo tela de relatórios ...."),
                      QStringLiteral("Lendo arquivos, por favor aguarde..."), this, Qt::ApplicationModal);
    // The host stored when the window opens is the value the combo box returns to when a change is
    // declined or fails.
    m_hostGravado = configuracoes().hostTarefas;
    // Dynamic sorting keeps a header sort in place when AtualizaTela refills the source models.
    for (QSortFilterProxyModel *p : {m_proxyItens, m_proxyIngredientes})
        p->setDynamicSortFilter(true);
    m_proxyItens->setSourceModel(m_itens);
    m_proxyIngredientes->setSourceModel(m_ingredientes);
    ui->tableView_itensmenu->setModel(m_proxyItens);
    ui->tableView_ingredientes->setModel(m_proxyIngredientes);
    for (QTableView *v : {ui->tableView_itensmenu, ui->tableView_ingredientes}) {
        ordenarPeloCabecalho(v);
        v->setWordWrap(true);
    }
    // Money columns get the number formatter; the proxies sort rows only, so these column indices
    // match both the source and the view.
    for (int c : {ColunaRelatorioItens::Total, ColunaRelatorioItens::Preco})
        ui->tableView_itensmenu->setItemDelegateForColumn(c, new NumberFormatDelegate(this));
    for (int c : {ColunaRelatorioIngredientes::Total, ColunaRelatorioIngredientes::PrecoEmbalagem})
        ui->tableView_ingredientes->setItemDelegateForColumn(c, new NumberFormatDelegate(this));
    // With no bot token configured the two Telegram buttons are hidden.
    if (configuracoes().telegramToken.isEmpty()) {
        ui->pushButton_celularmenu->hide();
        ui->pushButton_celularingred->hide();
    }
    ui->tabWidget->setCurrentIndex(0);
    aviso.fechar();

    // Both calendars start on today, so the first listing covers today from 00:00:00 to 23:59:59.
    const QDate hoje = Relogio::agora().date();
    ui->calendarWidget_inicio->setSelectedDate(hoje);
    ui->calendarWidget_final->setSelectedDate(hoje);
    AtualizaTela();

    QString valor;
    QueryUtility::Config::LerConfig(TagConfig::RelatorioDiario, valor);
    // A stored value that is not a number reads as 0, which leaves the box unchecked.
    m_diario = valor.toInt();
    ui->checkBox_diario->setChecked(m_diario != 0);

    // The combo holds Desativado first, then this station, then the stored host only when it
    // differs from both, so no entry repeats.
    ui->comboBox_host->addItem(kDesativado);
    ui->comboBox_host->addItem(sessao().estacao);
    if (!configuracoes().hostTarefas.isEmpty() && configuracoes().hostTarefas != sessao().estacao
        && configuracoes().hostTarefas != kDesativado)
        ui->comboBox_host->addItem(configuracoes().hostTarefas);
    selecionaHost(configuracoes().hostTarefas);
}

Relatorios::~Relatorios()
{
    delete ui;
}

void Relatorios::selecionaHost(const QString &host)
{
    // An empty host, or one not in the list, falls back to index 0, the Desativado entry.
    const int i = host.isEmpty() ? -1 : ui->comboBox_host->findText(host, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui->comboBox_host->setCurrentIndex(i < 0 ? 0 : i);
}

void Relatorios::AtualizaTela()
{
    // The period spans whole days: from 00:00:00 of the start day to 23:59:59 of the end day.
    m_inicio = QDateTime(ui->calendarWidget_inicio->selectedDate(), QTime(0, 0));
    m_fim = QDateTime(ui->calendarWidget_final->selectedDate(), QTime(23, 59, 59));
    const QString formato = QStringLiteral("dd/MM/yy hh:mm:ss");
    ui->label_inicio->setText(m_inicio.toString(formato));
    ui->label_fim->setText(m_fim.toString(formato));
    const qint64 ini = m_inicio.toSecsSinceEpoch();
    const qint64 fim = m_fim.toSecsSinceEpoch();

    QueryUtility::Relatorios::RelatorioItens(ini, fim, m_itens);
    // QSqlQueryModel loads rows in batches; fetching all of them makes rowCount, the CSV text and
    // the Telegram text cover the whole period.
    while (m_itens->canFetchMore())
        m_itens->fetchMore();
    namespace I = ColunaRelatorioItens;
    const QList<QPair<int, QString>> titulosItens = {{I::Ocorrencias, QString::fromUtf8("Ocorrências")},
                                                     {I::Nome, QStringLiteral("Item")},
                                                     {I::Tipo, QStringLiteral("Tipo")},
                                                     {I::Tamanho, QStringLiteral("Tamanho")},
                                                     {I::Vendidos, QStringLiteral("Vendidos")},
                                                     {I::Total, QStringLiteral("Total\nVendido (R$)")},
                                                     {I::Preco, QString::fromUtf8("Preço\nUnitário (R$)")}};
    // Titles are keyed by column constant rather than by position, so a column the list omits
    // keeps the name the query gives it.
    for (const auto &t : titulosItens)
        m_itens->setHeaderData(t.first, Qt::Horizontal, t.second);
    // IdPreco is only hidden from view; it stays in the model.
    ui->tableView_itensmenu->setColumnHidden(I::IdPreco, true);
    ui->tableView_itensmenu->resizeColumnsToContents();

    QueryUtility::Relatorios::RelatorioIngredientes(ini, fim, m_ingredientes);
    while (m_ingredientes->canFetchMore())
        m_ingredientes->fetchMore();
    namespace G = ColunaRelatorioIngredientes;
    const QList<QPair<int, QString>> titulosIngredientes = {{G::Nome, QStringLiteral("Ingrediente")},
                                                            {G::Quant, QStringLiteral("Quant.\nUtilizada")},
                                                            {G::Embalagem, QStringLiteral("Quant.\nEmbalagem")},
                                                            {G::Tamanho, QStringLiteral("Unidade")},
                                                            {G::Total, QString::fromUtf8("Unitário\n(R$)")},
                                                            {G::PrecoEmbalagem, QStringLiteral("Embalagem\n(R$)")}};
    for (const auto &t : titulosIngredientes)
        m_ingredientes->setHeaderData(t.first, Qt::Horizontal, t.second);
    ui->tableView_ingredientes->resizeColumnsToContents();
}

void Relatorios::on_calendarWidget_inicio_clicked(const QDate &)
{
    AtualizaTela();
}

void Relatorios::on_calendarWidget_final_clicked(const QDate &)
{
    AtualizaTela();
}

// Appends a line with both days as dd/MM/yy after the title, which must supply its own trailing
// newline.
QString Relatorios::periodo(const QString &titulo) const
{
    return titulo
        + QStringLiteral("De %1 a %2\n")
              .arg(m_inicio.toString(QStringLiteral("dd/MM/yy")), m_fim.toString(QStringLiteral("dd/MM/yy")));
}

// Joins the folder, the report name and both days as ddMM, e.g. consumoitemmenu_0503_1203.csv for
// the 5th of the 3rd month to the 12th; the year is left out, so the same days of another year
// give the same name.
QString Relatorios::nomeArquivo(const QString &pasta, const QString &relatorio) const
{
    return QStringLiteral("%1/%2_%3_%4.csv")
        .arg(pasta, relatorio, m_inicio.toString(QStringLiteral("ddMM")), m_fim.toString(QStringLiteral("ddMM")));
}

// Reads m_itens rather than the proxy, so the file keeps the query's row order whatever sort the
// table shows; the Item column is the 1-based row number.
QString Relatorios::textoCsvItens() const
{
    QString t = periodo(QString::fromUtf8("Relatório de itens vendidos no período\n"))
        + QString::fromUtf8("Item;Ocorrências;Nome;Tipo;Tamanho;Vendidos;Total(R$);Preço Unit.(R$)\n");
    for (int r = 0; r < m_itens->rowCount(); ++r) {
        auto col = [this, r](int c) { return m_itens->index(r, c).data(); };
        using namespace ColunaRelatorioItens;
        t += QStringLiteral("%1;%2;%3;%4;%5;%6;%7;%8\n")
                 .arg(QString::number(r + 1), col(Ocorrencias).toString(), campoCsv(col(Nome).toString()),
                      campoCsv(col(Tipo).toString()), campoCsv(col(Tamanho).toString()), col(Vendidos).toString(),
                      Dinheiro::deVariant(col(Total)).texto(), Dinheiro::deVariant(col(Preco)).texto());
    }
    return t;
}

QString Relatorios::textoCsvIngredientes() const
{
    QString t = periodo(QString::fromUtf8("Relatório de Ingredientes consumidos no período\n"))
        + QStringLiteral("Item;Nome;Quant;Embalagem;Unidade;Total(R$);Custo Embalagem(R$)\n");
    for (int r = 0; r < m_ingredientes->rowCount(); ++r) {
        auto col = [this, r](int c) { return m_ingredientes->index(r, c).data(); };
        using namespace ColunaRelatorioIngredientes;
        // Quantity is written with two decimals; only the text fields go through campoCsv, while
        // numbers and money are written as they are.
        t += QStringLiteral("%1;%2;%3;%4;%5;%6;%7\n")
                 .arg(QString::number(r + 1), campoCsv(col(Nome).toString()),
                      QString::number(col(Quant).toDouble(), 'f', 2), col(Embalagem).toString(),
                      campoCsv(col(Tamanho).toString()), Dinheiro::deVariant(col(Total)).texto(),
                      Dinheiro::deVariant(col(PrecoEmbalagem)).texto());
    }
    return t;
}

void Relatorios::on_pushButton_csvmenu_clicked()
{
    gravaCsv(
        this, [this](const QString &pasta) { return nomeArquivo(pasta, QStringLiteral("consumoitemmenu")); },
        textoCsvItens());
}

void Relatorios::on_pushButton_csvingred_clicked()
{
    gravaCsv(
        this, [this](const QString &pasta) { return nomeArquivo(pasta, QStringLiteral("consumoingredientes")); },
        textoCsvIngredientes());
}

void Relatorios::on_pushButton_celularmenu_clicked()
{
    // Nothing is sent for an empty period; the user is told instead.
    if (m_itens->rowCount() == 0) {
        QMessageBox::information(this, kTituloEnvio, QString::fromUtf8("Nenhum item vendido no período!"));
        return;
    }
    const QString cabecalho = periodo(QString::fromUtf8("Relatório de itens vendidos no período\n"))
        + QString::fromUtf8("Item|Ocorrências|Vendidos|Total(R$)|Preço Unit.(R$)|Nome|Tipo|Tamanho\n");
    QStringList linhas;
    for (int r = 0; r < m_itens->rowCount(); ++r) {
        auto col = [this, r](int c) { return m_itens->index(r, c).data(); };
        using namespace ColunaRelatorioItens;
        // Zero padding gives the numeric columns a fixed width in the message (money to 7 and 5
        // characters), and the free-text name, type and size go last.
        linhas << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8\n")
                      .arg(zeros(QString::number(r + 1), 2), zeros(col(Ocorrencias).toString(), 2),
                           zeros(col(Vendidos).toString(), 3), zeros(Dinheiro::deVariant(col(Total)).texto(), 7),
                           zeros(Dinheiro::deVariant(col(Preco)).texto(), 5), col(Nome).toString(),
                           col(Tipo).toString(), col(Tamanho).toString());
    }
    // blocosRelatorio takes the header and the lines, and enviaMensagens sends the messages it
    // returns one by one.
    mostraEnvio(this, enviaMensagens(m_bot, blocosRelatorio(cabecalho, linhas)));
}

void Relatorios::on_pushButton_celularingred_clicked()
{
    if (m_ingredientes->rowCount() == 0) {
        QMessageBox::information(this, kTituloEnvio, QString::fromUtf8("Nenhum ingrediente consumido no período!"));
        return;
    }
    // The ingredient report is built and sent by relatorioIngredientes; a chat id of 0, meaning
    // the user has none, is passed as an empty string.
    const qint64 chat = Telegram::chatIdDoUsuario(sessao().email);
    const bool ok = relatorioIngredientes(m_inicio, m_fim, m_bot, chat == 0 ? QString() : QString::number(chat));
    // A false result is shown as Recusado, so every failure gets the same error box.
    mostraEnvio(this, ok ? EnvioTelegram::Enviado : EnvioTelegram::Recusado);
}

void Relatorios::on_checkBox_diario_clicked()
{
    // XOR with 1 flips 0 to 1 and 1 to 0; m_diario holds the last value stored, not the box's
    // current state.
    const int novo = m_diario ^ 1;
    QString erro;
    StatusLoja status;
    if (!ServicoLoja::gravarEtiqueta(TagConfig::RelatorioDiario, QString::number(novo), &erro, &status)) {
        QMessageBox::critical(this, QString::fromUtf8("Diário"),
                              ServicoLoja::textoFalha(status, erro, QString::fromUtf8("Erro na gravação de dados!")));
        // The click has already toggled the box, so on failure it is set back from the stored
        // value.
        ui->checkBox_diario->setChecked(m_diario != 0);
        return;
    }
    m_diario = novo;
}

void Relatorios::on_comboBox_host_activated(const QString &texto)
{
    // Activation has already changed the selection, so declining puts the combo back on the stored
    // host.
    if (!confirma(QStringLiteral("Alterar Host"), QString::fromUtf8("Confirma alteração?"))) {
        selecionaHost(m_hostGravado);
        return;
    }
    QString erro;
    StatusLoja status;
    if (!ServicoLoja::gravarEtiqueta(TagConfig::HostTarefas, texto, &erro, &status)) {
        QMessageBox::critical(this, QStringLiteral("Alterar Host"),
                              ServicoLoja::textoFalha(status, erro, QString::fromUtf8("Erro na gravação de dados!")));
        selecionaHost(m_hostGravado);
        return;
    }
    // The in-memory setting and the remembered host change only after the write succeeds.
    configuracoes().hostTarefas = texto;
    m_hostGravado = texto;
}
