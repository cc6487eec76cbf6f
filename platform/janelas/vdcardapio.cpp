/*
 * Drives the online catalogue window: the local catalogue (an SQL model behind a sort proxy), the
 * platform's menu and complement sections, and the online items of the chosen section. Clicking a
 * section sets m_tipoSelecao and m_idSecao, double-clicking an online item sets the reference
 * mask, info and id, and the online combos hold the item filters; the upload, delete, copy and
 * edit operations read that state. lerCardapio must run first, as the models are null before it.
 * Operations are guarded by m_ocupado, and each stops at its first failed platform request,
 * keeping what was already sent.
 */
#include "platform/janelas/vdcardapio.h"
#include "ui_vdcardapio.h"

#include "access/janelas/formatadores.h"
#include "access/qjsontablemodel.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "platform/cliente.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "data/qu_catalogo.h"
#include "platform/api.h"
#include "platform/janelas/colunassecao.h"
#include "platform/janelas/editonline.h"
#include "platform/janelas/menuonline.h"
#include "platform/janelas/utf8.h"

#include <QJsonArray>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {

const QString ESTILO_AMARELO = QStringLiteral("QLabel{ background-color: yellow }");
const QString ESTILO_VERDE_VDCARDAPIO = QStringLiteral("QLabel{ background-color: green }");
const QString ESTILO_TRANSPARENTE = QStringLiteral("QLabel{ background-color: transparent }");

QString promptReferencia()
{
    return u("Selecione item para referência de complementos!!!!");
}

// The columns of the online items of a section, in their order.
namespace ColunaItemOnline {
enum : int {
    IdPrecoItem,
    DiaSemana,
    Codigo, // the local code the item was uploaded with
    Item,
    Mascara, // its complement groups
    Tamanho,
    Tipo,
    IdTamanho,
    IdTipo,
    Info,
    Ativo,
    Quantas // not a column: how many there are
};
} // namespace ColunaItemOnline

// One column of a JSON table: its position, its UTF-8 title and the JSON key it shows.
struct ColunaJson
{
    int coluna;
    const char *titulo;
    const char *chave;
};

// Each column in its place: a column written out of its enum's order would show one
// field under another's name and hand the wrong figure to the platform.
QJsonTableModel::Header cabecalho(const std::initializer_list<ColunaJson> &colunas)
{
    QJsonTableModel::Header h;
    for (const ColunaJson &c : colunas) {
        Q_ASSERT(c.coluna == h.size());
        // The model takes each column as an object whose "title" is shown and whose "index" is the
        // key read from each JSON row. The order check is a Q_ASSERT, so only debug builds stop on
        // it.
        h.append({{QStringLiteral("title"), u(c.titulo)}, {QStringLiteral("index"), QLatin1String(c.chave)}});
    }
    return h;
}

QJsonTableModel::Header cabecalhoSecoes()
{
    using namespace ColunaSecao;
    // Menus and complements share this header, so one ColunaSecao index reads the same field in
    // both models.
    return cabecalho({{IdMenu, "idMenu", "id_menu"},
                      {Menu, "Menu", "item_menu"},
                      {Mascara, "Máscara", "mascara"},
                      {MaxSel, "Max Sel", "max_sel"},
                      {MinSel, "Min Sel", "min_sel"},
                      {Opcional, "Opcional", "opcional"},
                      {Cardapio, "Cardapio", "cardapio"},
                      {Local, "Local", "local"},
                      {Inicio, "Inicio", "menu_ini"},
                      {Fim, "Fim", "menu_fim"},
                      {Ordem, "Ordem", "prioridade"},
                      {Ativo, "Ativo", "ativo"}});
}

QJsonTableModel::Header cabecalhoItens()
{
    using namespace ColunaItemOnline;
    return cabecalho({{IdPrecoItem, "id_precoitem", "id_precoitem"},
                      {DiaSemana, "Dia Semana", "dia_semana"},
                      {Codigo, "ID", "id"},
                      {Item, "Item", "nome_item"},
                      {Mascara, "Máscara", "mask_cardapio"},
                      {Tamanho, "Tamanho", "nome"},
                      {Tipo, "Tipo", "tipocardapio"},
                      {IdTamanho, "id_tamanho", "id_tamanho"},
                      {IdTipo, "id_tipocardapio", "id_tipocardapio"},
                      {Info, "info_cardapio", "info_cardapio"},
                      {Ativo, "ativo", "ativo"}});
}

void ocultar(QTableView *v, std::initializer_list<int> colunas)
{
    for (int c : colunas)
        v->setColumnHidden(c, true);
}

} // namespace

VdCardapio::VdCardapio(QWidget *parent) : QDialog(parent), ui(new Ui::VdCardapio)
{
    ui->setupUi(this);
    ui->label_referencia->setText(promptReferencia());
    ui->label_referencia->setStyleSheet(ESTILO_AMARELO);
    ui->label_contador->clear();
    ui->label_contador->setStyleSheet(ESTILO_TRANSPARENTE);
}

VdCardapio::~VdCardapio()
{
    delete ui;
}

int VdCardapio::diasPlataforma(int diasLocal)
{
    // Local bit 64 moves to bit 0 and every other bit moves one place up: 65 (bits 0 and 6)
    // becomes 2 | 1 = 3, 3 becomes 6, and 128 becomes 256.
    return ((diasLocal & ~64) << 1) | ((diasLocal & 64) ? 1 : 0);
}

qint64 VdCardapio::inteiroJson(const QJsonValue &v)
{
    // Numbers are cut toward zero (12.9 gives 12); strings are trimmed and parsed, " 42 " giving
    // 42 and any non-numeric text 0; null, missing, booleans, arrays and objects give 0.
    if (v.isDouble())
        return static_cast<qint64>(v.toDouble());
    if (v.isString())
        return v.toString().trimmed().toLongLong();
    return 0;
}

QString VdCardapio::adicionaisPermitidos(int mascara, QJsonTableModel *modelo)
{
    return nomesComplementos(mascara, modelo);
}

void VdCardapio::lerCardapio(Login *login)
{
    m_login = login;

    // The local model exists before the type combo is filled: adding its first entry makes it
    // current, and that index change runs the handler that filters the local list through m_local.
    m_local = new QSqlQueryModel(this);
    m_proxyLocal = new QSortFilterProxyModel(this);
    m_proxyLocal->setDynamicSortFilter(true);
    m_proxyLocal->setSourceModel(m_local);
    ui->tableView_cardapio->setModel(m_proxyLocal);
    ui->tableView_cardapio->setSortingEnabled(true);

    m_tiposLocais = new QSqlQueryModel(this);
    QueryUtility::Catalogo::LerTipos(m_tiposLocais);
    // Entry 0 of each local combo is a heading with id 0; the handlers read only the entries'
    // text.
    ui->comboBox_tipolocal->addItem(QStringLiteral("Tipos"), 0);
    for (int i = 0; i < m_tiposLocais->rowCount(); ++i)
        ui->comboBox_tipolocal->addItem(m_tiposLocais->record(i).value(ColunaTipo::Nome).toString(),
                                        m_tiposLocais->record(i).value(ColunaTipo::Id).toInt());

    m_tamanhosLocais = new QSqlQueryModel(this);
    QueryUtility::Catalogo::LerTamanhos(m_tamanhosLocais);
    ui->comboBox_tamlocal->addItem(QStringLiteral("Tamanho"), 0);
    for (int i = 0; i < m_tamanhosLocais->rowCount(); ++i)
        ui->comboBox_tamlocal->addItem(m_tamanhosLocais->record(i).value(ColunaTamanho::Nome).toString(),
                                       m_tamanhosLocais->record(i).value(ColunaTamanho::Id).toInt());

    // m_itens is created before the online combos are filled at the end, because filling them
    // fires their index-change handlers, which reload the items through it.
    m_itens = new QJsonTableModel(cabecalhoItens(), this);

    m_menus = new QJsonTableModel(cabecalhoSecoes(), this);
    // Menus and complements are fetched once here; nothing in the window fetches them again.
    m_menus->setJson(Plataforma::apiLerMenu(Plataforma::cliente().idLoja));
    ui->tableView_menu->setModel(m_menus);
    ocultar(ui->tableView_menu, {ColunaSecao::IdMenu, ColunaSecao::Cardapio, ColunaSecao::Local});
    ui->tableView_menu->resizeColumnsToContents();

    m_complementos = new QJsonTableModel(cabecalhoSecoes(), this);
    m_complementos->setJson(Plataforma::apiLerComplemento(Plataforma::cliente().idLoja));
    ui->tableView_opcionais->setModel(m_complementos);
    ocultar(ui->tableView_opcionais, {ColunaSecao::IdMenu, ColunaSecao::Cardapio, ColunaSecao::Local});
    ui->tableView_opcionais->resizeColumnsToContents();

    lendoTipoOnline(Plataforma::cliente().idLoja, ui->comboBox_tipoonline);
    lendoTamanhoOnline(Plataforma::cliente().idLoja, ui->comboBox_tamanhoonline);
}

void VdCardapio::lerCardapioLocal(const QString &tipo, const QString &tamanho, const QString &filtro,
                                  QSqlQueryModel *model, QTableView *view)
{
    // The query gets the combo texts as they are, heading entries included, and the free-text
    // filter; titles, hidden columns and delegates are set again after each query.
    QueryUtility::Catalogo::LerCardapioTipoTamanho(tipo, tamanho, filtro, model);
    using namespace ColunaCardapioTipoTamanho;
    const struct
    {
        int coluna;
        const char *titulo;
    } titulos[] = {{Codigo, "Código"},   {Item, "Item"},         {Descricao, "Descrição"},    {Tipo, "Categoria"},
                   {Tamanho, "Tamanho"}, {Preco, "Preço\n(R$)"}, {DiaSemana, "Dia da Semana"}};
    for (const auto &t : titulos)
        model->setHeaderData(t.coluna, Qt::Horizontal, u(t.titulo));
    ocultar(view, {IdCardapio, IdMenu, IdPreco, IdItem});
    view->setItemDelegateForColumn(Preco, new NumberFormatDelegate(view));
    view->setItemDelegateForColumn(DiaSemana, new WeekDayDelegate(view));
    view->resizeColumnsToContents();
}

void VdCardapio::lerItensOnline(int idMenu, QJsonTableModel *model, const QString &idTipo, const QString &idTamanho,
                                QTableView *view)
{
    // The filters go as strings, empty for no filter, as the callers give them; the view is given
    // the model again on every load.
    model->setJson(Plataforma::apiLerItensMenu(idMenu, idTipo, idTamanho));
    view->setModel(model);
    using namespace ColunaItemOnline;
    ocultar(view, {IdPrecoItem, DiaSemana, IdTamanho, IdTipo, Info, Ativo});
    view->resizeColumnsToContents();
}

void VdCardapio::recarregaItens()
{
    // Reloads the last section with the current online filters; before lerCardapio there is no
    // model and nothing happens.
    if (m_itens)
        lerItensOnline(m_idSecao, m_itens, m_filtroTipoOnline, m_filtroTamanhoOnline, ui->tableView_vditens);
}

void VdCardapio::preencheOnline(QComboBox *combo, const QJsonDocument &lista, const char *chaveNome,
                                const char *chaveId, const QString &primeira)
{
    combo->clear();
    // Entry 0 is the heading with id 0, which the filters read as no filter. String ids stay
    // strings and others go through inteiroJson, so entradas later turns a non-numeric string id
    // into 0.
    combo->addItem(primeira, qint64(0));
    for (const QJsonValue &v : lista.array()) {
        const QJsonObject o = v.toObject();
        const QJsonValue id = o.value(QLatin1String(chaveId));
        const QVariant dado = id.isString() ? QVariant(id.toString()) : QVariant(inteiroJson(id));
        combo->addItem(o.value(QLatin1String(chaveNome)).toString(), dado);
    }
}

void VdCardapio::lendoTipoOnline(int idLoja, QComboBox *combo)
{
    preencheOnline(combo, Plataforma::apiLerTipo(idLoja), "tipocardapio", "id_tipocardapio", QStringLiteral("Tipos"));
}

void VdCardapio::lendoTamanhoOnline(int idLoja, QComboBox *combo)
{
    preencheOnline(combo, Plataforma::apiLerTamanho(idLoja), "nome", "id_tamanho", QStringLiteral("Tamanho"));
}

void VdCardapio::limparReferencia()
{
    ui->label_referencia->setText(promptReferencia());
    ui->label_referencia->setStyleSheet(ESTILO_AMARELO);
    ui->label_complItem->clear();
    // m_refIdPreco -1 marks no reference, which the copy checks; m_refInfo is left as it was, and
    // uploads made now send mask 0.
    m_refMascara = 0;
    m_refIdPreco = -1;
}

// ---- selections and filters ----

void VdCardapio::selecionaSecao(int tipo, const QModelIndex &index)
{
    // Tipo 1 is the menu table and 2 the complement table, as the two click handlers pass them.
    QJsonTableModel *modelo = tipo == 1 ? m_menus : m_complementos;
    if (!modelo || !index.isValid())
        return;
    // Id and mask come from the row's JSON object, not its shown text, so a number sent as a
    // string still reads: "12" gives 12.
    const QJsonObject secao = modelo->objetoJson(modelo->index(index.row(), ColunaSecao::IdMenu));
    m_tipoSelecao = tipo;
    // m_idSecao is set before the combos are reset, since a reset that changes an index reloads
    // items through the handlers with it.
    m_idSecao = static_cast<int>(inteiroJson(secao.value(QStringLiteral("id_menu"))));
    (tipo == 1 ? ui->tableView_opcionais : ui->tableView_menu)->clearSelection();
    m_mascaraSecao = static_cast<int>(inteiroJson(secao.value(QStringLiteral("mascara"))));
    // Both branches end with the online filters at their first entry and the new section listed
    // unfiltered; a combo that was not at 0 adds one more reload through its handler.
    if (tipo == 1) {
        ui->comboBox_tipoonline->setCurrentIndex(0);
        ui->comboBox_tamanhoonline->setCurrentIndex(0);
        lerItensOnline(m_idSecao, m_itens, QString(), QString(), ui->tableView_vditens);
    } else {
        lerItensOnline(m_idSecao, m_itens, QString(), QString(), ui->tableView_vditens);
        ui->comboBox_tipoonline->setCurrentIndex(0);
        ui->comboBox_tamanhoonline->setCurrentIndex(0);
    }
    ui->label_Item->setText(modelo->index(index.row(), ColunaSecao::Menu).data().toString());
    // Only a menu shows its allowed complements; picking a complement section leaves the label as
    // it was.
    if (tipo == 1)
        ui->label_complMenu->setText(adicionaisPermitidos(m_mascaraSecao, m_complementos));
}

void VdCardapio::on_tableView_menu_clicked(const QModelIndex &index)
{
    selecionaSecao(1, index);
}

void VdCardapio::on_tableView_opcionais_clicked(const QModelIndex &index)
{
    selecionaSecao(2, index);
}

void VdCardapio::on_tableView_vditens_doubleClicked(const QModelIndex &index)
{
    if (!m_itens || !index.isValid())
        return;
    const int r = index.row();
    const auto texto = [this, r](int c) { return m_itens->index(r, c).data().toString(); };
    ui->label_referencia->setText(
        QStringLiteral("%1 (%2-%3)")
            .arg(texto(ColunaItemOnline::Item), texto(ColunaItemOnline::Tamanho), texto(ColunaItemOnline::Tipo)));
    ui->label_referencia->setStyleSheet(ESTILO_VERDE_VDCARDAPIO);
    // The reference mask, info and id are read from the row's JSON object and kept until another
    // double-click or limparReferencia.
    const QJsonObject item = m_itens->objetoJson(m_itens->index(r, ColunaItemOnline::IdPrecoItem));
    m_refMascara = static_cast<int>(inteiroJson(item.value(QStringLiteral("mask_cardapio"))));
    m_refInfo = static_cast<int>(inteiroJson(item.value(QStringLiteral("info_cardapio"))));
    m_refIdPreco = static_cast<int>(inteiroJson(item.value(QStringLiteral("id_precoitem"))));
    ui->label_complItem->setText(adicionaisPermitidos(m_refMascara, m_complementos));
}

void VdCardapio::on_comboBox_tipoonline_currentIndexChanged(int index)
{
    // The type filter reloads with the old size filter first; resetting the size combo then, if it
    // was elsewhere, clears that filter and reloads again, so the list ends filtered by type only.
    m_filtroTipoOnline = index > 0 ? ui->comboBox_tipoonline->currentData().toString() : QString();
    // A list being refilled passes through "no entry": nothing to show for it.
    if (index >= 0)
        recarregaItens();
    ui->comboBox_tamanhoonline->setCurrentIndex(0);
}

void VdCardapio::on_comboBox_tamanhoonline_currentIndexChanged(int index)
{
    // The size filter is the entry's data string with accents removed; the heading gives an empty
    // filter.
    m_filtroTamanhoOnline = index > 0 ? removeAcentos(ui->comboBox_tamanhoonline->currentData().toString()) : QString();
    if (index >= 0)
        recarregaItens();
}

void VdCardapio::on_comboBox_tipoonline_activated(int)
{
    // activated fires only on a user's choice, not on the refills and resets that change the
    // index, so only a choice drops the reference.
    limparReferencia();
}

void VdCardapio::on_comboBox_tamanhoonline_activated(int)
{
    limparReferencia();
}

void VdCardapio::filtraLocal(const QString &tipo)
{
    // The type text, the stored local size and the free-text filter are passed together; before
    // lerCardapio there is no model and only the type is stored.
    m_tipoLocal = tipo;
    if (m_local)
        lerCardapioLocal(m_tipoLocal, m_tamanhoLocal, ui->lineEdit_filtro->text(), m_local, ui->tableView_cardapio);
}

void VdCardapio::on_comboBox_tipolocal_currentIndexChanged(int)
{
    filtraLocal(ui->comboBox_tipolocal->currentText());
}

void VdCardapio::on_pushButton_filtrar_clicked()
{
    filtraLocal(ui->comboBox_tipolocal->currentText());
}

// ---- operations ----

bool VdCardapio::ocupadoRecusa()
{
    // An operation started while another runs gets this message and does nothing.
    if (!m_ocupado)
        return false;
    QMessageBox::critical(this, QStringLiteral("Subindo itens"), u("Favor aguardar término da operação anterior"));
    return true;
}

void VdCardapio::comecaOperacao(const QString &progresso)
{
    m_ocupado = true;
    // An empty text marks the window busy without touching the counter; each completed step calls
    // it again with its count.
    if (!progresso.isEmpty()) {
        ui->label_contador->setText(progresso);
        ui->label_contador->setStyleSheet(ESTILO_AMARELO);
    }
}

void VdCardapio::terminaOperacao()
{
    m_ocupado = false;
    ui->label_contador->clear();
    ui->label_contador->setStyleSheet(ESTILO_TRANSPARENTE);
}

VdCardapio::ListaOnline VdCardapio::entradas(const QComboBox *combo)
{
    ListaOnline lista;
    for (int i = 0; i < combo->count(); ++i)
        lista.append({combo->itemText(i), combo->itemData(i).toLongLong()});
    return lista;
}

qint64 VdCardapio::idPorNome(const ListaOnline &lista, const QString &nome)
{
    // Exact text match, first wins; 0 when no entry has the name, which the upload reads as not
    // registered.
    for (const auto &e : lista)
        if (e.first == nome)
            return e.second;
    return 0;
}

void VdCardapio::on_pushButton_inserir_clicked()
{
    if (ocupadoRecusa())
        return;
    // m_tipoSelecao stays 0 until a section row has been clicked.
    if (m_tipoSelecao == 0) {
        QMessageBox::critical(this, QStringLiteral("Selecionar Menu"),
                              QStringLiteral("Favor selecionar Menu ou Complemento"));
        return;
    }
    QTableView *secoes = m_tipoSelecao == 1 ? ui->tableView_menu : ui->tableView_opcionais;
    // Exactly one selected index is required in the table of the kind last clicked.
    if (secoes->selectionModel()->selectedIndexes().size() != 1) {
        QMessageBox::critical(this, QStringLiteral("Selecionar Menu"),
                              QStringLiteral("Favor selecionar somente um item Menu/Complemento"));
        return;
    }
    // Everything the upload needs, as it is now: clicks during the requests do not
    // move the remaining entries elsewhere.
    QList<QSqlRecord> registros;
    for (int linha : linhasDistintas(ui->tableView_cardapio))
        registros << m_local->record(linha);
    const int secao = m_idSecao;
    const int mascara = m_refMascara;
    const int info = m_refInfo;
    const ListaOnline tipos = entradas(ui->comboBox_tipoonline);
    const ListaOnline tamanhos = entradas(ui->comboBox_tamanhoonline);

    comecaOperacao(QString());
    QString erro;
    int enviados = 0;
    using namespace ColunaCardapioTipoTamanho;
    // The loop stops at the first bad record, and items already sent stay on the platform: of five
    // rows whose third has an unknown size, two are uploaded and the error is shown.
    for (const QSqlRecord &r : registros) {
        const QString codigo = r.value(Codigo).toString();
        if (codigo.isEmpty()) {
            erro = u("Código PDV em branco!");
            break;
        }
        // Size and type are found by the local record's names among the online combo entries taken
        // at the start.
        const int tamanho = static_cast<int>(idPorNome(tamanhos, r.value(Tamanho).toString()));
        if (tamanho == 0) {
            erro = u("Tamanho não cadastrado no site!");
            break;
        }
        const int tipo = static_cast<int>(idPorNome(tipos, r.value(Tipo).toString()));
        if (tipo == 0) {
            erro = u("Categoria não Cadastrado no site!");
            break;
        }
        // Price goes through Dinheiro::deVariant and the days through diasPlataforma; mask, info
        // and section are the ones taken at the start.
        if (!Plataforma::apiInsereItem(Plataforma::cliente().idLoja, codigo, r.value(Item).toString(),
                                       r.value(Descricao).toString(), tipo, tamanho,
                                       Dinheiro::deVariant(r.value(Preco)), secao, mascara,
                                       diasPlataforma(r.value(DiaSemana).toInt()), info)) {
            erro = u("Erro no gravação dos Dados!");
            break;
        }
        ++enviados;
        comecaOperacao(QStringLiteral("Upload %1 de %2").arg(enviados).arg(registros.size()));
    }
    if (!erro.isEmpty()) {
        QMessageBox::critical(this, QStringLiteral("Erro!"), erro);
    } else {
        // Only a complete upload reloads the online items; after an error the list stays as it
        // was.
        recarregaItens();
        QMessageBox::information(this, u("Atualização"), QStringLiteral("Dados gravados!"));
    }
    // The window stays busy until the message box closes.
    terminaOperacao();
}

void VdCardapio::on_pushButton_apagar_clicked()
{
    // Rows are read before the busy check and turned into ids before any request.
    const QList<int> linhas = linhasDistintas(ui->tableView_vditens);
    if (ocupadoRecusa())
        return;
    if (!confirma(QStringLiteral("Apagar Itens"), QStringLiteral("Confirma?")))
        return;
    QList<int> ids;
    for (int linha : linhas)
        ids << static_cast<int>(inteiroJson(m_itens->objetoJson(m_itens->index(linha, ColunaItemOnline::IdPrecoItem))
                                                .value(QStringLiteral("id_precoitem"))));

    comecaOperacao(QString());
    int apagados = 0;
    bool falhou = false;
    // Deletion stops at the first failed request; the list is reloaded either way, so it shows the
    // items already removed.
    for (int id : ids) {
        if (!Plataforma::apiApagaItem(id)) {
            falhou = true;
            break;
        }
        ++apagados;
        comecaOperacao(QStringLiteral("Apagando %1 de %2...").arg(apagados).arg(ids.size()));
    }
    recarregaItens();
    if (falhou)
        QMessageBox::critical(this, QStringLiteral("Apagar"), u("Erro na remoção do Item online"));
    else
        QMessageBox::information(this, QStringLiteral("Apagar"), QStringLiteral("Item removido do cardapio online"));
    terminaOperacao();
}

void VdCardapio::on_pushButton_cpCompl_clicked()
{
    if (ocupadoRecusa())
        return;
    // Without a reference the copy would wipe the complements of every selected item.
    if (m_refIdPreco == -1) {
        QMessageBox::critical(this, QStringLiteral("Copiar Complementos"),
                              u("Escolha antes o item de referência (duplo clique na lista de itens online)."));
        return;
    }
    const int mascara = m_refMascara;
    const int referencia = m_refIdPreco;
    struct Alvo
    {
        int id;
        QString codigo;
    };
    QList<Alvo> alvos;
    for (int linha : linhasDistintas(ui->tableView_vditens))
        alvos.append(
            {static_cast<int>(inteiroJson(m_itens->objetoJson(m_itens->index(linha, ColunaItemOnline::IdPrecoItem))
                                              .value(QStringLiteral("id_precoitem")))),
             m_itens->index(linha, ColunaItemOnline::Codigo).data().toString()});

    comecaOperacao(QString());
    QString erro;
    int feitos = 0;
    for (const Alvo &a : alvos) {
        if (a.codigo.isEmpty()) {
            erro = u("Código PDV em branco!");
            break;
        }
        // The reference item is skipped without a request but counted: selecting it and two others
        // sends two requests and ends at "Update 3 de 3".
        if (a.id != referencia && !Plataforma::apiEditaComplemento(Plataforma::cliente().idLoja, a.id, mascara)) {
            erro = u("Erro no gravação dos Dados!");
            break;
        }
        ++feitos;
        comecaOperacao(QStringLiteral("Update %1 de %2").arg(feitos).arg(alvos.size()));
    }
    // Here busy ends before the message; only a complete copy reloads the items.
    terminaOperacao();
    if (!erro.isEmpty())
        QMessageBox::critical(this, QStringLiteral("Erro!"), erro);
    else
        recarregaItens();
}

void VdCardapio::on_pushButton_editComplemento_clicked()
{
    // Before a model is set the view has no selection model, and the list is empty.
    const QModelIndexList sel = ui->tableView_vditens->selectionModel()
        ? ui->tableView_vditens->selectionModel()->selectedIndexes()
        : QModelIndexList();
    // Exactly one selected index is required; this check runs before the busy check.
    if (sel.size() != 1) {
        QMessageBox::information(this, QStringLiteral("Apagar"), QStringLiteral("Favor selecionar somente um item"));
        return;
    }
    if (ocupadoRecusa())
        return;
    const int r = sel.first().row();
    const QJsonObject item = m_itens->objetoJson(m_itens->index(r, ColunaItemOnline::IdPrecoItem));
    const auto texto = [this, r](int c) { return m_itens->index(r, c).data().toString(); };
    EditOnline dialogo;
    dialogo.setDados(Plataforma::cliente().idLoja,
                     static_cast<int>(inteiroJson(item.value(QStringLiteral("id_precoitem")))),
                     texto(ColunaItemOnline::Codigo), texto(ColunaItemOnline::Item), texto(ColunaItemOnline::Tipo),
                     texto(ColunaItemOnline::Tamanho),
                     static_cast<int>(inteiroJson(item.value(QStringLiteral("mask_cardapio")))), m_complementos);
    dialogo.setModal(false);
    // exec blocks until the dialog closes, and the list reloads only if it stored a new mask.
    dialogo.exec();
    if (dialogo.getAceito())
        recarregaItens();
}

void VdCardapio::on_pushButton_menuOnline_clicked()
{
    MenuOnline dialogo;
    // The section dialog gets the complement model for its slot names; nothing comes back from it.
    dialogo.setDados(m_complementos);
    dialogo.setModal(false);
    dialogo.exec();
}

void VdCardapio::novaEntradaOnline(bool tipo, const QString &nome)
{
    QComboBox *combo = tipo ? ui->comboBox_tipoonline : ui->comboBox_tamanhoonline;
    // An exact, case-sensitive text match ends here; the local heading "Tipos" or "Tamanho"
    // matches the online heading of the same text, so it is never offered.
    if (combo->findText(nome) >= 0)
        return;
    const QString titulo = tipo ? QStringLiteral("Novo Tipo") : QStringLiteral("Novo Tamanho");
    if (!confirma(titulo,
                  tipo ? QStringLiteral("Inserir novo tipo em Vorlandestino")
                       : QStringLiteral("Inserir novo tamanho em Vorlandestino")))
        return;
    comecaOperacao(tipo ? QStringLiteral("Inserindo novo Tipo...") : QStringLiteral("Inserindo novo Tamanho..."));
    const auto reler = [this, tipo, combo] {
        if (tipo)
            lendoTipoOnline(Plataforma::cliente().idLoja, combo);
        else
            lendoTamanhoOnline(Plataforma::cliente().idLoja, combo);
    };
    // Rereading refills the combo, which returns it to its heading, clears that online filter and
    // reloads the items through its index-change handler; it runs before the insert and again
    // after a success.
    reler();
    const bool ok = tipo ? Plataforma::apiInsereTipo(Plataforma::cliente().idLoja, nome)
                         : Plataforma::apiInsereTamanho(Plataforma::cliente().idLoja, nome);
    // A refused insert shows no message and rereads nothing.
    if (ok) {
        reler();
        QMessageBox::information(this, titulo,
                                 tipo ? QStringLiteral("Novo Tipo inserido em Vorlandestino")
                                      : QStringLiteral("Novo Tamanho inserido em Vorlandestino"));
    }
    terminaOperacao();
}

void VdCardapio::on_comboBox_tipolocal_activated(int index)
{
    if (ocupadoRecusa())
        return;
    // The local list itself is filtered through currentIndexChanged; activation only offers the
    // type to the platform.
    novaEntradaOnline(true, ui->comboBox_tipolocal->itemText(index));
}

void VdCardapio::on_comboBox_tamlocal_activated(int index)
{
    // The local size is stored and the list refiltered before the busy check, so filtering still
    // works during an operation; only the offer is refused.
    m_tamanhoLocal = ui->comboBox_tamlocal->itemText(index);
    filtraLocal(ui->comboBox_tipolocal->currentText());
    if (ocupadoRecusa())
        return;
    novaEntradaOnline(false, m_tamanhoLocal);
}
