/*
 * Dialog that pauses and resumes catalogue entries, with the entries on sale in one table and the
 * paused ones in the other. lerMenus must run first: it creates the models, and until then
 * SearchItem and MostrarCardapio return at once. A one-second timer reloads both lists whenever
 * the filter text has changed. trocar switches the selected rows one at a time: on iFood per item
 * when the API version is below 4, then on the platform when a store is connected, then locally.
 * Version 4 and above sends one iFood batch after the loop. emAndamento keeps a run from
 * overlapping another run or a timer reload.
 */
#include "platform/online/janelas/ligarcardapio.h"
#include "ui_ligarcardapio.h"

#include "access/servicoauditoria.h"
#include "catalogue/servicocatalogo.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "ifood/cliente.h"
#include "data/qu_auditoria.h"
#include "data/qu_catalogo.h"
#include "data/qu_geral.h"
#include "core/integracoes.h"
#include "platform/api.h"
#include "platform/janelas/utf8.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {

constexpr int LINHAS = 100;

// The catalogue keeps "-" for an entry never linked to iFood.
bool temIdIfood(const QString &uuid)
{
    // An empty id also counts as not linked, so such entries are left out of trocar's iFood batch.
    return !uuid.isEmpty() && uuid != QLatin1String("-");
}

} // namespace

LigarCardapio::LigarCardapio(QWidget *parent) : QDialog(parent), ui(new Ui::LigarCardapio)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    // The filter box is polled once a second instead of on each keystroke. SearchItem reloads only
    // when the text differs from the filter last applied.
    connect(&m_timer, &QTimer::timeout, this, &LigarCardapio::SearchItem);
    m_timer.start(1000);
    ui->progressBar->hide();
}

LigarCardapio::~LigarCardapio()
{
    delete ui;
}

void LigarCardapio::lerMenus(Login *login)
{
    // Creates every model. SearchItem and MostrarCardapio test m_on, so both do nothing until this
    // has run.
    m_login = login;
    m_on = new QSqlQueryModel(this);
    m_off = new QSqlQueryModel(this);
    m_proxyOn = new QSortFilterProxyModel(this);
    m_proxyOff = new QSortFilterProxyModel(this);
    m_menus = new QSqlQueryModel(this);
    m_categorias = new QSqlQueryModel(this);

    QueryUtility::Catalogo::LerMenuByTipo(m_menus, 7);
    ui->comboBox_menu->addItem(QStringLiteral("Menu"), 0);
    for (int i = 0; i < m_menus->rowCount(); ++i)
        ui->comboBox_menu->addItem(m_menus->record(i).value(ColunaMenuTipo::Nome).toString(),
                                   m_menus->record(i).value(ColunaMenuTipo::Id).toInt());
    // Right after filling, the current item is the "Menu" placeholder, so idMenu starts at 0.
    idMenu = ui->comboBox_menu->currentData().toInt();

    QueryUtility::Catalogo::LerTipos(m_categorias);
    // The placeholder carries an empty string, so choosing it clears the category filter.
    ui->comboBox_categoria->addItem(QStringLiteral("Categoria"), QString());
    for (int i = 0; i < m_categorias->rowCount(); ++i) {
        const QString nome = m_categorias->record(i).value(ColunaTipo::Nome).toString();
        ui->comboBox_categoria->addItem(nome, nome);
    }

    recarregar();
    MostrarCardapio();
}

void LigarCardapio::conectarOnline(int id)
{
    // An id of 0 leaves idLoja at 0, and trocar then skips the platform call for every entry.
    if (id == 0)
        return;
    idLoja = id;
    // The dialog does not keep this connection object; it goes out of scope when the function
    // returns.
    QSqlDatabase semUso;
    Plataforma::ConectarBancoOnline(Plataforma::cliente().host, Plataforma::cliente().nomeBase,
                                    Plataforma::cliente().portaBase, Plataforma::cliente().usuarioBase,
                                    Plataforma::cliente().senhaBase, semUso);
}

void LigarCardapio::recarregar()
{
    // The on list reads the chosen menu with flag 1. The off list reads menu 0 with flag 0. Both
    // use the same text filter, the same category and the same LINHAS row limit.
    QueryUtility::Catalogo::LeCardapio(idMenu, filtro, QString(), categoria, m_on, 1, LINHAS);
    QueryUtility::Catalogo::LeCardapio(0, filtro, QString(), categoria, m_off, 0, LINHAS);
}

// The proxy sits between the model and the view, so clicking a header sorts without a new query.
// For the same reason, trocar has to map the selected indexes back through the proxy to reach
// model rows.
void LigarCardapio::mostrarLista(QSqlQueryModel *model, QSortFilterProxyModel *proxy, QTableView *view)
{
    const struct
    {
        int coluna;
        const char *titulo;
    } titulos[] = {{ColunaCardapio::Codigo, "Código"},       {ColunaCardapio::Item, "Nome"},
                   {ColunaCardapio::Descricao, "Descrição"}, {ColunaCardapio::Tipo, "Categoria"},
                   {ColunaCardapio::Tamanho, "Tamanho"},     {ColunaCardapio::ItemMenu, "Menu"}};
    for (const auto &t : titulos)
        model->setHeaderData(t.coluna, Qt::Horizontal, u(t.titulo));
    // Re-sorts when recarregar replaces the model's rows.
    proxy->setDynamicSortFilter(true);
    proxy->setSourceModel(model);
    view->setModel(proxy);
    view->setSortingEnabled(true);
    using namespace ColunaCardapio;
    // Ids, price, menu options and flags stay hidden. trocar still reads Codigo, IdPreco and Uuid
    // from the model records.
    for (int c : {IdCardapio, Preco, IdMenu, TipoMenu, Opcoes, MinSel, VendaFrac, Variavel, IdPreco})
        view->setColumnHidden(c, true);
    view->setWordWrap(true);
    view->resizeColumnsToContents();
}

void LigarCardapio::MostrarCardapio()
{
    if (!m_on)
        return;
    mostrarLista(m_on, m_proxyOn, ui->tableView_on);
    mostrarLista(m_off, m_proxyOff, ui->tableView_off);
    ui->label_resitemon->setText(QStringLiteral("(%1)").arg(m_on->rowCount()));
    ui->label_resitemoff->setText(QStringLiteral("(%1)").arg(m_off->rowCount()));
}

void LigarCardapio::SearchItem()
{
    // A run works through the rows it was given: the lists stay as they are until it ends.
    if (!m_on || emAndamento || ui->lineEdit_filtrar->text() == filtro)
        return;
    // Stored before reloading so that the next timer tick sees no change.
    filtro = ui->lineEdit_filtrar->text();
    recarregar();
    MostrarCardapio();
}

void LigarCardapio::on_comboBox_categoria_activated(int index)
{
    categoria = ui->comboBox_categoria->itemData(index).toString();
    // The box and filtro are both emptied, so the next timer tick does not reload a second time.
    ui->lineEdit_filtrar->clear();
    filtro = ui->lineEdit_filtrar->text();
    recarregar();
    MostrarCardapio();
}

void LigarCardapio::on_comboBox_menu_activated(int index)
{
    idMenu = ui->comboBox_menu->itemData(index).toInt();
    // Does not call MostrarCardapio. The views already show these models through their proxies.
    recarregar();
}

void LigarCardapio::on_pushButton_desligar_clicked()
{
    trocar(false);
}

void LigarCardapio::on_pushButton_ligar_clicked()
{
    trocar(true);
}

void LigarCardapio::on_tableView_on_doubleClicked(const QModelIndex &)
{
    // A double click switches the current selection, not only the clicked cell; the index itself
    // is ignored.
    trocar(false);
}

void LigarCardapio::on_tableView_off_doubleClicked(const QModelIndex &)
{
    trocar(true);
}

void LigarCardapio::trocar(bool ligar)
{
    // Switching on takes rows from the off list, and switching off takes rows from the on list.
    QTableView *origem = ligar ? ui->tableView_off : ui->tableView_on;
    QSqlQueryModel *lista = ligar ? m_off : m_on;
    QSortFilterProxyModel *proxy = ligar ? m_proxyOff : m_proxyOn;
    // selectedIndexes lists cells, not rows, so a row with several selected cells appears several
    // times.
    const QModelIndexList celulas = origem->selectionModel() ? origem->selectionModel()->selectedIndexes()
                                                             : QModelIndexList();
    if (emAndamento) {
        QMessageBox::information(this, QStringLiteral("Liga/Desliga"), u("Aguarde finalização de operação anterior"));
        return;
    }
    emAndamento = true;
    if (ligar)
        ServicoAuditoria::registrar(QStringLiteral("LigarCardapio::on_pushButton_ligar_clicked"));

    Integracoes &api = Integracoes::instancia();
    // The token is fetched again for each run. An empty token means no iFood call is made at all.
    Ifood::cliente().token = api.ifoodToken ? api.ifoodToken() : QString();
    const QString token = Ifood::cliente().token;
    const bool comIfood = !token.isEmpty();
    // Below version 4, each entry is switched on iFood inside the loop. From version 4 on, one
    // batch is sent after the loop.
    const bool porItem = comIfood && configuracoes().ifoodVersaoApi.toInt() < 4;
    // This only warns. The loop still stops after MAXIMO_POR_VEZ cells.
    if (celulas.size() > MAXIMO_POR_VEZ && comIfood)
        QMessageBox::critical(
            this, QStringLiteral("Máximo permitido por vez"),
            u("Permitido ligar/desligar somente até %1 itens por vez\n(limitação do iFood)").arg(MAXIMO_POR_VEZ));

    ui->progressBar->show();
    QJsonArray lote;
    int tratadas = 0;
    int trocadas = 0;
    bool ultimaGravou = false;
    QString erroBanco;
    QSet<int> feitas;
    const QString erroIfood = u("Erro na comunicação com iFood!\nErro de Internet ou código em branco");
    for (const QModelIndex &celula : celulas) {
        // The cap applies with or without iFood and counts cells, repeated rows included. With 4
        // rows of 6 selected cells each, cells 1 to 6 switch row one, cell 7 switches row two, and
        // the loop ends at 10 cells with two rows switched.
        if (tratadas >= MAXIMO_POR_VEZ)
            break;
        const int linha = proxy->mapToSource(celula).row();
        // Several cells of one row switch the entry once.
        if (feitas.contains(linha)) {
            ++tratadas;
            continue;
        }
        const QSqlRecord r = lista->record(linha);
        const QString codigo = r.value(ColunaCardapio::Codigo).toString();
        // Rows done over cells selected, in percent. With several cells per row, the bar never
        // reaches 100.
        ui->progressBar->setValue(trocadas * 100 / celulas.size());
        // An iFood failure stops the run before this row's platform and local writes, so the row
        // stays unchanged everywhere.
        if (porItem
            && (!api.ifoodStatusSku || !api.ifoodStatusSku(Ifood::cliente().merchantId, codigo, ligar, token))) {
            QMessageBox::critical(this, QStringLiteral("Erro"), erroIfood);
            break;
        }
        // The platform takes 1 for on sale and 0 for paused.
        if (idLoja != 0 && !Plataforma::apiStatusPdv(idLoja, codigo, ligar ? 1 : 0)) {
            QMessageBox::critical(
                this, QStringLiteral("Erro"),
                u("Erro encontrado para pausar/voltar itens.\nConfira o cardápio em %1").arg(Plataforma::site()));
            break;
        }
        // The local write comes last, so a row is changed locally only after its remote calls
        // succeeded. erroBanco receives the reason for a failure.
        ultimaGravou = ServicoCatalogo().ligarPreco(r.value(ColunaCardapio::IdPreco).toInt(), ligar, &erroBanco);
        if (!ultimaGravou)
            break;
        ++trocadas;
        ++tratadas;
        feitas.insert(linha);
        // Only rows that passed every step and carry an iFood id join the batch.
        if (temIdIfood(r.value(ColunaCardapio::Uuid).toString()))
            lote.append(QJsonObject{
                {QStringLiteral("resources"), QJsonArray{QStringLiteral("ITEM"), QStringLiteral("OPTION")}},
                {QStringLiteral("status"), ligar ? QStringLiteral("AVAILABLE") : QStringLiteral("UNAVAILABLE")},
                {QStringLiteral("externalCode"), codigo}});
        ui->label_contador->setText((ligar ? QStringLiteral("Ligando %1 de %2") : QStringLiteral("Desligando %1 de %2"))
                                        .arg(trocadas)
                                        .arg(celulas.size()));
    }
    ui->progressBar->hide();
    ui->label_contador->clear();

    // Sent once after the loop, holding only the entries switched in this run.
    if (comIfood && !porItem && (!api.ifoodStatusProdutos || !api.ifoodStatusProdutos(QJsonDocument(lote), token)))
        QMessageBox::critical(this, QStringLiteral("Erro"), erroIfood);

    // The lists are reloaded only when the last local write succeeded. Otherwise the failure, with
    // erroBanco, is audited and shown.
    if (ultimaGravou) {
        recarregar();
        MostrarCardapio();
    } else {
        const QString mensagem = u("Erro na gravação de dados!\n") + erroBanco;
        ServicoAuditoria::registrar((ligar ? QStringLiteral("LigarCardapio::on_pushButton_ligar_clicked - ")
                                           : QStringLiteral("LigarCardapio::on_pushButton_desligar_clicked - "))
                                    + mensagem);
        QMessageBox::critical(this, QStringLiteral("Erro"), mensagem);
    }
    // Shown in every case. Clearing emAndamento afterwards lets new runs and timer reloads start
    // again.
    QMessageBox::information(this, QStringLiteral("Operação Finalizada"), u("Operação Finalizada!!!"));
    emAndamento = false;
}
