/*
 * Manages four kinds of promotion in one tabbed dialog: quantity promotions on priced items, a
 * happy-hour list, free-delivery settings and holidays. init must run before exec: it fills the
 * menu, type and size combos, loads the promotion list and the free-delivery settings, and starts
 * on tab 0. The list tabs share one search text and one type and size filter, reset on each tab
 * change, and show their query models through sort proxies, so clicks map back to source rows.
 * Free-delivery changes are stored at once as config tags. Holidays are written to the platform
 * through Integracoes hooks and then to the local table.
 */
#include "loyalty/janelas/promocao.h"
#include "ui_promocao.h"

#include "access/janelas/calendario.h"
#include "access/janelas/formatadores.h"
#include "access/janelas/keypad.h"
#include "access/servicoloja.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "platform/cliente.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "data/qu_catalogo.h"
#include "data/qu_config.h"
#include "data/qu_promocao.h"
#include "loyalty/servicopromocao.h"
#include "core/integracoes.h"

#include <QDebug>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>

namespace {

// Config tags of the free-delivery settings, read with LerConfig and written with
// ServicoLoja::gravarEtiqueta.
enum TagsEntrega { TagValorMinimo = 51, TagInicio = 52, TagFim = 53, TagDias = 54 };

const QString kFormatoDia = QStringLiteral("dd/MM/yyyy");
// Free-delivery moments are stored as text to the minute, so fimDoDia's 23:59:59 comes back as
// 23:59:00.
const QString kMomento = QStringLiteral("dd/MM/yyyy hh:mm");
const QString kErro = QStringLiteral("Erro");

// Local-time bounds of a day. A range from inicioDoDia to fimDoDia covers the whole day up to its
// last second.
QDateTime inicioDoDia(const QDate &dia)
{
    return QDateTime(dia, QTime(0, 0, 0));
}
QDateTime fimDoDia(const QDate &dia)
{
    return QDateTime(dia, QTime(23, 59, 59));
}

bool insereFeriado(const QString &data, const QString &descricao)
{
    // False when no hook is installed. Otherwise it returns the hook's result for this store's id,
    // and apagaFeriado below works the same way.
    const auto &f = Integracoes::instancia().apiInsereFeriado;
    return f ? f(Plataforma::cliente().idLoja, data, descricao) : false;
}

bool apagaFeriado(const QString &data)
{
    const auto &f = Integracoes::instancia().apiApagaFeriado;
    return f ? f(Plataforma::cliente().idLoja, data) : false;
}

} // namespace

// The models and proxies are children of the dialog and go with it, so only ui is deleted by hand.
Promocao::Promocao(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::Promocao),
      m_promo(new QSqlQueryModel(this)),
      m_proxyPromo(new QSortFilterProxyModel(this)),
      m_hh(new QSqlQueryModel(this)),
      m_proxyHH(new QSortFilterProxyModel(this)),
      m_feriados(new QSqlQueryModel(this)),
      m_proxyFeriados(new QSortFilterProxyModel(this)),
      m_tipos(new QSqlQueryModel(this)),
      m_tamanhos(new QSqlQueryModel(this)),
      m_menus(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    ui->calendarWidget_feriado->setSelectedDate(Relogio::agora().date());
    ui->progressBar->hide();
}

Promocao::~Promocao()
{
    delete ui;
}

int Promocao::mascaraDias(const QList<QCheckBox *> &caixas)
{
    // Bit i stands for box i. With the Monday-to-Sunday order used here, Monday and Friday give 1
    // | 16 = 17, and Sunday is 64.
    int mascara = 0;
    for (int i = 0; i < caixas.size(); ++i)
        if (caixas.at(i)->isChecked())
            mascara |= 1 << i;
    return mascara;
}

void Promocao::init(Login *login)
{
    m_login = login;
    // Both date ranges start as today's whole day and the time boxes as 00:00:00 to 23:59:59
    // before anything is loaded.
    const QDate hoje = Relogio::agora().date();
    m_inicioPromo = inicioDoDia(hoje);
    m_fimPromo = fimDoDia(hoje);
    mostrarDatas(ui->pushButton_ini, ui->pushButton_fim, m_inicioPromo, m_fimPromo);
    ui->pushButton_preco->setText(QStringLiteral("R$ %1").arg(m_precoPromo.texto()));
    m_inicioHH = inicioDoDia(hoje);
    m_fimHH = fimDoDia(hoje);
    mostrarDatas(ui->pushButton_inihh, ui->pushButton_fimhh, m_inicioHH, m_fimHH);
    ui->timeEdit_promoIni->setTime(QTime(0, 0, 0));
    ui->timeEdit_ini->setTime(QTime(0, 0, 0));
    ui->timeEdit_promoFim->setTime(QTime(23, 59, 59));
    ui->timeEdit_fim->setTime(QTime(23, 59, 59));

    AtualizarTipoTamanho();
    // Both menu combos get the same menus, each with its id as item data, and showPromocao reads
    // the selected id.
    QueryUtility::Catalogo::LerMenuByTipo(m_menus, 7);
    for (int r = 0; r < m_menus->rowCount(); ++r) {
        const QString nome = m_menus->index(r, ColunaMenuTipo::Nome).data().toString();
        const int id = m_menus->index(r, ColunaMenuTipo::Id).data().toInt();
        ui->comboBox_menu->addItem(nome, id);
        ui->comboBox_menuHH->addItem(nome, id);
    }
    showPromocao();
    carregarEntregaGratis();
    // setCurrentIndex emits currentChanged only when the index changes. When tab 0 is already
    // current, the handler is called directly so the filters are reset and the list loads.
    if (ui->tabWidget->currentIndex() != 0)
        ui->tabWidget->setCurrentIndex(0);
    else
        on_tabWidget_currentChanged(0);
}

void Promocao::AtualizarTipoTamanho()
{
    QueryUtility::Catalogo::LerTipos(m_tipos);
    for (QComboBox *c : {ui->comboBox_tipo, ui->comboBox_tipoHH, ui->comboBox_tamanho, ui->comboBox_tamanhoHH})
        c->clear();
    for (QComboBox *c : {ui->comboBox_tipo, ui->comboBox_tipoHH})
        c->addItem(QStringLiteral("Tipo"), QString());
    for (int r = 0; r < m_tipos->rowCount(); ++r) {
        const QString nome = m_tipos->index(r, ColunaTipo::Nome).data().toString();
        ui->comboBox_tipo->addItem(nome, nome);
        ui->comboBox_tipoHH->addItem(nome, nome);
    }
    QueryUtility::Catalogo::LerTamanhos(m_tamanhos);
    for (QComboBox *c : {ui->comboBox_tamanho, ui->comboBox_tamanhoHH})
        c->addItem(QStringLiteral("Tamanho"), QString());
    for (int r = 0; r < m_tamanhos->rowCount(); ++r) {
        const QString nome = m_tamanhos->index(r, ColunaTamanho::Nome).data().toString();
        ui->comboBox_tamanho->addItem(nome, nome);
        ui->comboBox_tamanhoHH->addItem(nome, nome);
    }
}

bool Promocao::lerprecos(const QString &procura, const QString &tipo, const QString &tamanho, QSqlQueryModel *modelo,
                         int idMenu)
{
    // Quantity promotions and happy hour share one query, and the first argument picks happy hour.
    return QueryUtility::Promocao::LerPromocoesSecao(false, procura, tipo, tamanho, idMenu, modelo);
}

bool Promocao::lerhappyhour(const QString &procura, const QString &tipo, const QString &tamanho, QSqlQueryModel *modelo,
                            int idMenu)
{
    return QueryUtility::Promocao::LerPromocoesSecao(true, procura, tipo, tamanho, idMenu, modelo);
}

void Promocao::mostrarLista(QTableView *vista, QSqlQueryModel *modelo, QSortFilterProxyModel *proxy)
{
    // The proxy is attached only once. Later calls only set word wrap and resize, and the dynamic
    // sort re-sorts the refreshed model.
    if (vista->model() != proxy) {
        proxy->setSourceModel(modelo);
        proxy->setDynamicSortFilter(true);
        vista->setModel(proxy);
        ordenarPeloCabecalho(vista);
    }
    vista->setWordWrap(true);
    vista->resizeColumnsToContents();
}

void Promocao::showPromocao()
{
    // The menu filter is taken from the combo on every refresh, so every caller picks up its
    // current choice.
    m_idMenu = ui->comboBox_menu->currentData().toInt();
    lerprecos(m_procura, m_filtroTipo, m_filtroTamanho, m_promo, m_idMenu);
    using namespace ColunaPromocaoQuantidade;
    const QList<QPair<int, QString>> titulos = {{Codigo, QStringLiteral("ID")},
                                                {Item, QStringLiteral("Item")},
                                                {Tipo, QStringLiteral("Tipo")},
                                                {Tamanho, QStringLiteral("Tamanho")},
                                                {Preco, QString::fromUtf8("Preço (R$)")},
                                                {Descricao, QString::fromUtf8("Descrição")},
                                                {NumItens, QString::fromUtf8("Num.Mínimo")},
                                                {Inicio, QString::fromUtf8("Início")},
                                                {Fim, QStringLiteral("Fim")},
                                                {PrecoPromocao, QString::fromUtf8("Promoção (R$)")},
                                                {DiaSemana, QStringLiteral("Dias Semana")}};
    for (const auto &t : titulos)
        m_promo->setHeaderData(t.first, Qt::Horizontal, t.second);
    // Delegates are installed only before mostrarLista first attaches the proxy, so refreshes do
    // not stack new ones.
    if (ui->tableView_promo->model() != m_proxyPromo) {
        ui->tableView_promo->setItemDelegateForColumn(Preco, new NumberFormatDelegate(this));
        ui->tableView_promo->setItemDelegateForColumn(Inicio, new DateFormatDelegate(this));
        ui->tableView_promo->setItemDelegateForColumn(Fim, new DateFormatDelegate(this));
        ui->tableView_promo->setItemDelegateForColumn(PrecoPromocao, new NumberFormatDelegate(this));
        ui->tableView_promo->setItemDelegateForColumn(DiaSemana, new WeekDayDelegate(this));
    }
    mostrarLista(ui->tableView_promo, m_promo, m_proxyPromo);
    // The id and type columns stay hidden but are read when a row is clicked.
    for (int c : {IdPreco, IdItem, IdTipo, IdTamanho, IdPromocao, TipoPromocao})
        ui->tableView_promo->hideColumn(c);
}

// With nothing selected, saving is refused, and so is deleting, since the type is then 0 rather
// than 1.
void Promocao::limparSelecao()
{
    m_idPreco = 0;
    m_idPromocao = 0;
    m_tipoPromo = 0;
}

void Promocao::on_pushButton_filtrar_clicked()
{
    m_procura = ui->lineEdit_filtrar->text();
    showPromocao();
}

void Promocao::on_comboBox_menu_activated(int)
{
    // Changing the menu goes through the search button, so the typed text is read again too.
    on_pushButton_filtrar_clicked();
}

void Promocao::on_comboBox_tipo_activated(const QString &)
{
    m_filtroTipo = ui->comboBox_tipo->currentData().toString();
    showPromocao();
}

void Promocao::on_comboBox_tamanho_activated(const QString &)
{
    m_filtroTamanho = ui->comboBox_tamanho->currentData().toString();
    showPromocao();
}

void Promocao::on_pushButton_filtrarHH_clicked()
{
    m_procura = ui->lineEdit_filtrarHH->text();
    showHappyHour();
}

void Promocao::on_comboBox_menuHH_activated(int)
{
    on_pushButton_filtrarHH_clicked();
}

void Promocao::on_comboBox_tipoHH_activated(const QString &)
{
    m_filtroTipo = ui->comboBox_tipoHH->currentData().toString();
    showHappyHour();
}

void Promocao::on_comboBox_tamanhoHH_activated(const QString &)
{
    m_filtroTamanho = ui->comboBox_tamanhoHH->currentData().toString();
    showHappyHour();
}

void Promocao::on_tabWidget_currentChanged(int index)
{
    // Both list tabs share these filters, so each tab change starts unfiltered.
    m_filtroTipo.clear();
    m_filtroTamanho.clear();
    m_procura.clear();
    limparSelecao();
    // The filter boxes show what the lists are filtered by: nothing.
    for (QComboBox *c : {ui->comboBox_tipo, ui->comboBox_tipoHH, ui->comboBox_tamanho, ui->comboBox_tamanhoHH})
        c->setCurrentIndex(0);
    switch (index) {
    // Tab 0 lists quantity promotions, tab 2 happy hour and tab 3 holidays. The other tabs only
    // reset the filters, and opening a list tab clears the other lists' models.
    case 0:
        m_hh->clear();
        m_feriados->clear();
        ui->lineEdit_filtrar->clear();
        showPromocao();
        break;
    case 2:
        m_promo->clear();
        m_feriados->clear();
        ui->lineEdit_filtrarHH->clear();
        showHappyHour();
        break;
    case 3:
        showFeriado();
        break;
    default:
        break;
    }
}

void Promocao::mostrarDatas(QPushButton *ini, QPushButton *fim, const QDateTime &inicio, const QDateTime &final)
{
    // Only the dates are shown; the times live in the time boxes.
    ini->setText(QStringLiteral("Data Inicial: ") + inicio.date().toString(kFormatoDia));
    fim->setText(QStringLiteral("Data Final: ") + final.date().toString(kFormatoDia));
}

bool Promocao::escolherInicio(QDateTime &inicio, const QDateTime &final)
{
    Calendario cal;
    cal.dataDeSegundos(inicio.toSecsSinceEpoch());
    cal.setModal(true);
    cal.exec();
    // The start snaps to midnight of the chosen day. If that passes the end, it becomes midnight
    // of the end's day: with the end at 05/03 23:59:59, choosing 07/03 gives 05/03 00:00.
    inicio = inicioDoDia(cal.selectedDate());
    bool ok = true;
    if (final < inicio) {
        inicio = inicioDoDia(final.date());
        QMessageBox::critical(this, kErro, QString::fromUtf8("Data Inválida!"));
        ok = false;
    }
    qCDebug(lcLoyalty) << "inicio" << inicio.toString(QStringLiteral("dd/MM/yy hh:mm"));
    // Returns false after such a correction, and the button handlers ignore the result.
    return ok;
}

bool Promocao::escolherFim(QDateTime &final, const QDateTime &inicio)
{
    Calendario cal;
    cal.dataDeSegundos(final.toSecsSinceEpoch());
    cal.setModal(true);
    cal.exec();
    // The end snaps to 23:59:59 of the chosen day, or of the start's day when the chosen day falls
    // before the start.
    final = fimDoDia(cal.selectedDate());
    bool ok = true;
    if (final < inicio) {
        final = fimDoDia(inicio.date());
        QMessageBox::critical(this, kErro, QString::fromUtf8("Data Inválida!"));
        ok = false;
    }
    qCDebug(lcLoyalty) << "final" << final.toString(QStringLiteral("dd/MM/yy hh:mm"));
    return ok;
}

// --- Quantity promotions ---------------------------------------------------------------

bool Promocao::gravarPromo(int idPreco, int idPromocao, qint64 inicio, qint64 fim, int diaSemana, int nItens,
                           Dinheiro preco)
{
    QString erro;
    // Errors are shown here, with the service's text when it gives one, so callers only check the
    // result.
    if (ServicoPromocao::gravarQuantidade(idPreco, idPromocao, inicio, fim, diaSemana, nItens, preco, &erro))
        return true;
    QMessageBox::critical(this, kErro, erro.isEmpty() ? QString::fromUtf8("Erro na gravação de dados!") : erro);
    return false;
}

bool Promocao::apagarPromo(int idPreco, int tipo)
{
    QString erro;
    if (ServicoPromocao::apagar(idPreco, tipo, &erro))
        return true;
    QMessageBox::critical(this, kErro, erro.isEmpty() ? QString::fromUtf8("Erro na gravação de dados!") : erro);
    return false;
}

void Promocao::on_tableView_promo_clicked(const QModelIndex &index)
{
    // The view is sorted through the proxy, so its row is mapped to the model row first.
    const int r = m_proxyPromo->mapToSource(index).row();
    using namespace ColunaPromocaoQuantidade;
    auto col = [&](int c) { return m_promo->index(r, c).data(); };
    m_idPreco = col(IdPreco).toInt();
    m_idPromocao = col(IdPromocao).toInt();
    m_tipoPromo = col(TipoPromocao).toInt();
    qCDebug(lcLoyalty) << "idPromocao " << m_idPromocao;
    ui->label_item->setText(col(Item).toString());
    // Id 0 is an item with no quantity promotion yet: only its name is shown, and the rest of the
    // form keeps its values.
    if (m_idPromocao == 0)
        return;
    ui->spinBox->setValue(col(NumItens).toInt());
    m_inicioPromo = QDateTime::fromSecsSinceEpoch(col(Inicio).toLongLong());
    m_fimPromo = QDateTime::fromSecsSinceEpoch(col(Fim).toLongLong());
    mostrarDatas(ui->pushButton_ini, ui->pushButton_fim, m_inicioPromo, m_fimPromo);
    ui->timeEdit_promoIni->setTime(m_inicioPromo.time());
    ui->timeEdit_promoFim->setTime(m_fimPromo.time());
    m_precoPromo = Dinheiro::deVariant(col(PrecoPromocao));
    ui->pushButton_preco->setText(QStringLiteral("R$ %1").arg(m_precoPromo.texto()));
    const int mascara = col(DiaSemana).toInt();
    // Monday is bit 0 and Sunday bit 6, the order mascaraDias uses when saving.
    const QList<QCheckBox *> dias = {ui->checkBox_seg, ui->checkBox_ter, ui->checkBox_qua, ui->checkBox_qui,
                                     ui->checkBox_sex, ui->checkBox_sab, ui->checkBox_dom};
    for (int i = 0; i < dias.size(); ++i)
        dias.at(i)->setChecked(mascara & (1 << i));
}

void Promocao::on_pushButton_ini_clicked()
{
    escolherInicio(m_inicioPromo, m_fimPromo);
    mostrarDatas(ui->pushButton_ini, ui->pushButton_fim, m_inicioPromo, m_fimPromo);
}

void Promocao::on_pushButton_fim_clicked()
{
    escolherFim(m_fimPromo, m_inicioPromo);
    mostrarDatas(ui->pushButton_ini, ui->pushButton_fim, m_inicioPromo, m_fimPromo);
}

void Promocao::on_pushButton_preco_clicked()
{
    Keypad teclado;
    // The keypad is handed the price's address, and the button text is rebuilt from it after the
    // keypad closes.
    teclado.setValor(&m_precoPromo);
    teclado.setModal(true);
    teclado.exec();
    ui->pushButton_preco->setText(QStringLiteral("R$ %1").arg(m_precoPromo.texto()));
}

void Promocao::on_pushButton_gravar_clicked()
{
    const int nItens = ui->spinBox->value();
    // The chosen days are combined with the time boxes, since the day pickers alone set 00:00:00
    // and 23:59:59.
    m_inicioPromo = QDateTime(m_inicioPromo.date(), ui->timeEdit_promoIni->time());
    m_fimPromo = QDateTime(m_fimPromo.date(), ui->timeEdit_promoFim->time());
    const int mascara = mascaraDias({ui->checkBox_seg, ui->checkBox_ter, ui->checkBox_qua, ui->checkBox_qui,
                                     ui->checkBox_sex, ui->checkBox_sab, ui->checkBox_dom});
    qCDebug(lcLoyalty) << "Dia Semana " << mascara;
    if (m_idPreco == 0) {
        QMessageBox::critical(this, kErro, QStringLiteral("Favor Selecionar Item!"));
        return;
    }
    if (!gravarPromo(m_idPreco, m_idPromocao, m_inicioPromo.toSecsSinceEpoch(), m_fimPromo.toSecsSinceEpoch(), mascara,
                     nItens, m_precoPromo))
        return;
    // After a save the list reloads and the form returns to today, a zero price, no weekdays and
    // no item.
    showPromocao();
    limparSelecao();
    m_precoPromo = Dinheiro();
    ui->tableView_promo->clearSelection();
    ui->label_item->clear();
    const QDate hoje = Relogio::agora().date();
    m_inicioPromo = inicioDoDia(hoje);
    m_fimPromo = fimDoDia(hoje);
    mostrarDatas(ui->pushButton_ini, ui->pushButton_fim, m_inicioPromo, m_fimPromo);
    ui->pushButton_preco->setText(QStringLiteral("R$ 0.00"));
    for (QCheckBox *c : {ui->checkBox_seg, ui->checkBox_ter, ui->checkBox_qua, ui->checkBox_qui, ui->checkBox_sex,
                         ui->checkBox_sab, ui->checkBox_dom})
        c->setChecked(false);
    ui->spinBox->setValue(0);
}

void Promocao::on_pushButton_apagarPromo_clicked()
{
    // Only type 1 rows are deleted from this tab. With nothing selected the type is 0 and the
    // delete is refused.
    if (m_tipoPromo != 1) {
        QMessageBox::critical(this, kErro, QString::fromUtf8("Erro na seleção de promoção!"));
        return;
    }
    if (confirma(QStringLiteral("Confirme"), QString::fromUtf8("Apagar item em promoção?"))) {
        apagarPromo(m_idPreco, 1);
        showPromocao();
    }
}

// --- Free delivery ---------------------------------------------------------------------

void Promocao::gravarTag(int tag, const QString &valor)
{
    QString erro;
    StatusLoja status;
    // A failure is shown with the text ServicoLoja::textoFalha builds from the status and the
    // error.
    if (!ServicoLoja::gravarEtiqueta(tag, valor, &erro, &status))
        QMessageBox::critical(this, kErro,
                              ServicoLoja::textoFalha(status, erro, QString::fromUtf8("Erro na gravação de dados!")));
}

void Promocao::carregarEntregaGratis()
{
    const QDate hoje = Relogio::agora().date();
    QString texto;
    QueryUtility::Config::LerConfig(TagInicio, texto);
    // An unset tag falls back to today's whole day, and a stored moment is parsed with the same
    // format it was written in.
    m_inicioEntrega = texto.isEmpty() ? inicioDoDia(hoje) : QDateTime::fromString(texto, kMomento);
    QueryUtility::Config::LerConfig(TagFim, texto);
    m_fimEntrega = texto.isEmpty() ? fimDoDia(hoje) : QDateTime::fromString(texto, kMomento);
    QueryUtility::Config::LerConfig(TagValorMinimo, texto);
    m_valorMinimo = texto.isEmpty() ? Dinheiro::centavos(10000 * 100) : Dinheiro::reais(texto.toDouble());
    QueryUtility::Config::LerConfig(TagDias, texto);
    // Showing what is stored writes nothing back.
    const QSignalBlocker b1(ui->timeEdit_entrIni), b2(ui->timeEdit_entrFim);
    ui->timeEdit_entrIni->setTime(m_inicioEntrega.time());
    ui->timeEdit_entrFim->setTime(m_fimEntrega.time());
    // With no stored mask, the boxes and m_mascaraEntrega keep their current state.
    if (!texto.isEmpty()) {
        m_mascaraEntrega = texto.toInt(nullptr, 10);
        // Bit i stands for box i, from Monday 1 to Sunday 64, the same bits the checkbox slots
        // set.
        const QList<QCheckBox *> dias = {ui->checkBox_entrGrseg, ui->checkBox_entrGrter, ui->checkBox_entrGrqua,
                                         ui->checkBox_entrGrqui, ui->checkBox_entrGrsex, ui->checkBox_entrGrsab,
                                         ui->checkBox_entrGrdom};
        for (int i = 0; i < dias.size(); ++i) {
            const QSignalBlocker b(dias.at(i));
            dias.at(i)->setChecked(m_mascaraEntrega & (1 << i));
        }
    }
    mostrarDatas(ui->pushButton_entrGratisIni, ui->pushButton_entrGratisFim, m_inicioEntrega, m_fimEntrega);
    ui->pushButton_valEntrGratis->setText(QStringLiteral("R$ %1").arg(m_valorMinimo.texto()));
}

void Promocao::on_pushButton_entrGratisIni_clicked()
{
    Calendario cal;
    cal.dataDeSegundos(m_inicioEntrega.toSecsSinceEpoch());
    cal.setModal(true);
    cal.exec();
    // The new date takes its time from the start box and is saved at once.
    m_inicioEntrega = QDateTime(cal.selectedDate(), ui->timeEdit_entrIni->time());
    qCDebug(lcLoyalty) << "inicio" << m_inicioEntrega.toString(QStringLiteral("dd/MM/yy hh:mm"));
    mostrarDatas(ui->pushButton_entrGratisIni, ui->pushButton_entrGratisFim, m_inicioEntrega, m_fimEntrega);
    gravarTag(TagInicio, m_inicioEntrega.toString(kMomento));
}

void Promocao::on_pushButton_entrGratisFim_clicked()
{
    Calendario cal;
    cal.dataDeSegundos(m_fimEntrega.toSecsSinceEpoch());
    cal.setModal(true);
    cal.exec();
    m_fimEntrega = QDateTime(cal.selectedDate(), ui->timeEdit_entrFim->time());
    // An end before the start becomes 23:59:59 of the start's day and is still saved.
    if (m_fimEntrega < m_inicioEntrega) {
        m_fimEntrega = fimDoDia(m_inicioEntrega.date());
        QMessageBox::critical(this, kErro, QString::fromUtf8("Data Inválida!"));
    }
    qCDebug(lcLoyalty) << "final" << m_fimEntrega.toString(QStringLiteral("dd/MM/yy hh:mm"));
    mostrarDatas(ui->pushButton_entrGratisIni, ui->pushButton_entrGratisFim, m_inicioEntrega, m_fimEntrega);
    gravarTag(TagFim, m_fimEntrega.toString(kMomento));
}

void Promocao::on_timeEdit_entrIni_userTimeChanged(const QTime &hora)
{
    // Only the times are compared: a start time later than the end's time is dropped and not
    // saved.
    if (hora > m_fimEntrega.time())
        return;
    m_inicioEntrega.setTime(hora);
    gravarTag(TagInicio, m_inicioEntrega.toString(kMomento));
}

void Promocao::on_timeEdit_entrFim_userTimeChanged(const QTime &hora)
{
    // In the same way, an end time earlier than the start's time is dropped.
    if (hora < m_inicioEntrega.time())
        return;
    m_fimEntrega.setTime(hora);
    gravarTag(TagFim, m_fimEntrega.toString(kMomento));
}

void Promocao::on_pushButton_valEntrGratis_clicked()
{
    Keypad teclado;
    teclado.setValor(&m_valorMinimo);
    teclado.setModal(true);
    teclado.exec();
    ui->pushButton_valEntrGratis->setText(QStringLiteral("R$ %1").arg(m_valorMinimo.texto()));
    gravarTag(TagValorMinimo, m_valorMinimo.texto());
}

void Promocao::diaEntrega(int estado, int bit)
{
    // The whole mask is saved after every box change.
    m_mascaraEntrega = setFlag(estado != 0, bit, m_mascaraEntrega);
    gravarTag(TagDias, QString::number(m_mascaraEntrega));
}

void Promocao::on_checkBox_entrGrseg_stateChanged(int e)
{
    diaEntrega(e, 1);
}
void Promocao::on_checkBox_entrGrter_stateChanged(int e)
{
    diaEntrega(e, 2);
}
void Promocao::on_checkBox_entrGrqua_stateChanged(int e)
{
    diaEntrega(e, 4);
}
void Promocao::on_checkBox_entrGrqui_stateChanged(int e)
{
    diaEntrega(e, 8);
}
void Promocao::on_checkBox_entrGrsex_stateChanged(int e)
{
    diaEntrega(e, 16);
}
void Promocao::on_checkBox_entrGrsab_stateChanged(int e)
{
    diaEntrega(e, 32);
}
void Promocao::on_checkBox_entrGrdom_stateChanged(int e)
{
    diaEntrega(e, 64);
}

// --- Holidays --------------------------------------------------------------------------

void Promocao::showFeriado()
{
    QueryUtility::Promocao::LerFeriados(m_feriados);
    mostrarLista(ui->tableView_feriado, m_feriados, m_proxyFeriados);
    // The id stays hidden, but the double-click handler reads it to delete the local row.
    ui->tableView_feriado->hideColumn(ColunaFeriado::Id);
}

void Promocao::on_calendarWidget_feriado_clicked(const QDate &)
{
    // Shows day and month only, the form a holiday is stored under.
    ui->label_data->setText(ui->calendarWidget_feriado->selectedDate().toString(QStringLiteral("dd/MM")));
}

void Promocao::on_pushButton_inserir_clicked()
{
    const QString descricao = ui->lineEdit_descricao->text();
    if (descricao.isEmpty()) {
        QMessageBox::critical(this, kErro, QStringLiteral("Preencher descrição do feriado!!!"));
        return;
    }
    // Holidays are kept by day and month, with no year.
    const QString data = ui->calendarWidget_feriado->selectedDate().toString(QStringLiteral("dd/MM"));
    // One row per day: the platform deletes holidays by their date.
    if (QueryUtility::Promocao::LerFeriado(data)) {
        QMessageBox::critical(this, kErro, QString::fromUtf8("Data de feriado já cadastrada!!!"));
        return;
    }
    // The platform is written first, and if that fails nothing is stored here.
    if (!insereFeriado(data, descricao)) {
        QMessageBox::critical(this, kErro, QString::fromUtf8("Erro na atualização do site online!"));
        showFeriado();
        return;
    }
    if (ServicoPromocao::inserirFeriado(data, descricao)) {
        ui->lineEdit_descricao->clear();
    } else {
        // Not kept here: taken back off the platform too.
        apagaFeriado(data);
        QMessageBox::critical(this, kErro, QString::fromUtf8("Erro na gravação de dados!"));
    }
    showFeriado();
}

void Promocao::on_tableView_feriado_doubleClicked(const QModelIndex &index)
{
    if (!confirma(QStringLiteral("Apagar data"), QStringLiteral("Confirma apagar data de feriado?")))
        return;
    const int r = m_proxyFeriados->mapToSource(index).row();
    const QString data = m_feriados->index(r, ColunaFeriado::Data).data().toString();
    // The platform copy is removed first. If that fails, the local row stays.
    if (!apagaFeriado(data)) {
        QMessageBox::critical(this, kErro, QStringLiteral("Erro para apagar data no Vorlandestino!!!"));
        return;
    }
    const int id = m_feriados->index(r, ColunaFeriado::Id).data().toInt();
    // An id of 0 counts as a failure without calling the service.
    const bool ok = id != 0 && ServicoPromocao::apagarFeriado(id);
    if (ok)
        showFeriado();
    else
        QMessageBox::critical(this, kErro, QStringLiteral("Erro para apagar data!!!"));
}
