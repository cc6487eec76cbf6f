/*
 * Runs the kitchen screen. Every refresh rereads the queue of kitchen orders into m_fila, selects
 * the picked order again, then rereads all the queue's lines into m_linhas and rebuilds the two
 * order columns. TelaCozinha turns each order's range of lines into rows of four texts, and
 * dividir cuts them at the shop's row limit into a left part and a right part. Both parts become
 * new models that are swapped in on each refresh. The picked order lives in m_pedido from a click
 * until "Pronto" clears it, and font, row height and row limit are read from the shop's settings
 * at start and written back whenever a spin box is edited.
 */
#include "orders/janelas/cozinha.h"
#include "ui_cozinha.h"

#include "access/servicoloja.h"

#include "access/janelas/formatadores.h"
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/texto.h"
#include "data/qu_config.h"
#include "data/qu_itens.h"
#include "core/codigos.h"
#include "data/qu_pedidos.h"
#include "orders/janelas/finalizarpedido.h"
#include "orders/linhaspedido.h"
#include "orders/servicopedidos.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QMessageBox>
#include <QScreen>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTimer>

namespace {

// The columns of the kitchen's two order tables, filled here from the lines.
namespace ColunaTelaCozinha {
// Quantas is one past the last column, so it is the column count used to size each new model.
enum : int { Pedido, Qde, Detalhe, Origem, Quantas };
}

// Header texts in column order, one for each column before Quantas.
const QStringList TITULOS = {QStringLiteral("Pedido"), QStringLiteral("Qde"), QStringLiteral("Detalhe do Pedido"),
                             QStringLiteral("Origem")};

// Builds a fresh read-only table owned by dono, with one row per string list; an empty list of
// rows gives a model with headers only.
QStandardItemModel *novoModelo(QObject *dono, const QList<QStringList> &linhas)
{
    auto *m = new QStandardItemModel(0, ColunaTelaCozinha::Quantas, dono);
    m->setHorizontalHeaderLabels(TITULOS);
    for (const QStringList &l : linhas) {
        QList<QStandardItem *> celulas;
        for (const QString &t : l) {
            // Cells are not editable, so a double-click on a line opens no editor.
            auto *item = new QStandardItem(t);
            item->setEditable(false);
            celulas.append(item);
        }
        m->appendRow(celulas);
    }
    return m;
}

} // namespace

QString TelaCozinha::detalhe(int fracao, const QString &nome, const QString &tamanho, bool comTamanho)
{
    // Any fracao other than 1 is shown as one part: 3 gives "1/3", and with comTamanho false the
    // size is left out, so (3, "Calabresa", "G") gives "1/3 Calabresa".
    const QString textoFracao = fracao == 1 ? QString() : QStringLiteral("1/%1").arg(fracao);
    const QString textoTamanho = comTamanho ? QStringLiteral(", %1").arg(tamanho) : QString();
    return QStringLiteral("%1 %2%3").arg(textoFracao, nome, textoTamanho);
}

QList<QStringList> TelaCozinha::linhasPedido(const QAbstractItemModel *linhas, int de, int ate, bool comTamanho)
{
    QList<QStringList> r;
    // Rows de to ate-1 are read; when de equals ate, as for an order with no lines, only the
    // closing separator row comes out.
    for (int i = de; i < ate; ++i) {
        const auto val = [&](int c) { return linhas->index(i, c).data(); };
        if (val(ColunaLinha::Cozinha).toInt() == 0) // the section does not go to the kitchen
            continue;
        // The number shown is numeroCurto of the order id, and it is kept only for main lines
        // below.
        QString numero = QString::number(numeroCurto(val(ColunaLinha::IdPedido).toInt()));
        QString obs = val(ColunaLinha::Obs).toString();
        // TipoMenu 1 marks a main line, and its remark is wrapped in parentheses, so "sem cebola"
        // becomes "(sem cebola)".
        if (val(ColunaLinha::TipoMenu).toInt() == 1) {
            if (!obs.isEmpty())
                obs = QStringLiteral("(%1)").arg(obs);
        } else {
            numero.clear();
            obs.clear();
        }
        r.append({numero, val(ColunaLinha::Qtde).toString(),
                  detalhe(val(ColunaLinha::Fracao).toInt(), val(ColunaLinha::Nome).toString(),
                          val(ColunaLinha::Tamanho).toString(), comTamanho),
                  val(ColunaLinha::Nickname).toString()});
        // The remark row has "obs" in the Qde column and the remark in the detail column, right
        // under its line.
        if (!obs.isEmpty())
            r.append({QString(), QStringLiteral("obs"), obs, QString()});
    }
    // The separator ends every order, even one whose lines were all skipped, so each queued order
    // adds at least one row toward the left column's limit.
    r.append({QString(), QString(), QString(), QString()});
    return r;
}

void TelaCozinha::dividir(const QList<QStringList> &linhas, int maximo, QList<QStringList> *esquerda,
                          QList<QStringList> *direita)
{
    // The limit is clamped to the rows there are: with 12 rows and maximo 20 the left gets all 12
    // and the right none, and a negative maximo puts every row on the right.
    const int n = qBound(0, maximo, linhas.size());
    *esquerda = linhas.mid(0, n);
    *direita = linhas.mid(n);
}

Cozinha::Cozinha(QWidget *parent) : QDialog(parent), ui(new Ui::Cozinha)
{
    ui->setupUi(this);
    // The form is drawn for a large display; on a smaller one the screen takes the free
    // area of the display it opens on, never more.
    QScreen *tela = QGuiApplication::screenAt(QCursor::pos());
    // screenAt gives null when the cursor is on no screen, and the primary screen is used then;
    // with no screen at all the window keeps its drawn size.
    if (!tela)
        tela = QGuiApplication::primaryScreen();
    if (tela) {
        const QRect livre = tela->availableGeometry();
        if (width() > livre.width() || height() > livre.height()) {
            // Width and height are each cut only if larger than the free area: a form drawn at
            // 1920x1080 on a 1366x728 area becomes 1366x728.
            resize(size().boundedTo(livre.size()));
            setWindowState(windowState() | Qt::WindowMaximized);
        }
    }
    // Both models must exist before the first refresh below, which fills them.
    m_fila = new QSqlQueryModel(this);
    m_linhas = new QSqlQueryModel(this);

    // The settings are read before the first refresh, so the first split already uses the shop's
    // row limit and not the default 20.
    m_fonte = QueryUtility::Config::LerConfigNumero(TagConfig::CozinhaFonte);
    m_altura = QueryUtility::Config::LerConfigNumero(TagConfig::CozinhaAlturaLinha);
    m_maxLinhas = QueryUtility::Config::LerConfigNumero(TagConfig::CozinhaLinhas);
    // Setting the spin boxes here writes nothing back; only editingFinished saves a value.
    ui->spinBox_fontsize->setValue(m_fonte);
    ui->spinBox_lineheight->setValue(m_altura);
    ui->spinBox_maxlines->setValue(m_maxLinhas);
    aplicarFonte();
    aplicarAltura();

    // The large print is for the lines: row numbers would take its room, and headers in it
    // would push the detail off the column.
    ui->tableView_filaentrada->verticalHeader()->hide();
    for (QTableView *v : {ui->tableView_pedido, ui->tableView_pedido_2nd}) {
        v->verticalHeader()->hide();
        QFont titulos = v->horizontalHeader()->font();
        // The headers keep a fixed 12-point font, while the cells take the large font from
        // aplicarFonte.
        titulos.setPointSize(12);
        v->horizontalHeader()->setFont(titulos);
    }
    ui->tableView_filaentrada->setItemDelegateForColumn(ColunaPedidoStatus::Id,
                                                        new NumeroPedidoDelegate(ui->tableView_filaentrada));
    ui->tableView_filaentrada->setItemDelegateForColumn(ColunaPedidoStatus::Limite,
                                                        new HourFormatDelegate(ui->tableView_filaentrada));

    // On every tick the whole screen is rebuilt: the queue, the selection and both columns.
    connect(&m_timer, &QTimer::timeout, this, &Cozinha::SearchData);
    m_timer.start(5000);
    // The first refresh runs now, so the screen opens filled instead of waiting for the first
    // tick.
    on_pushButton_atualizar_clicked();

    // The screen's own window exists before the pass shows, so that the pass stands over it
    // (a window shown first would be covered once the screen comes up).
    winId();
    m_finalizar = new FinalizarPedido(this);
    m_finalizar->setModal(true);
    m_finalizar->show();
}

void Cozinha::changeEvent(QEvent *evento)
{
    QDialog::changeEvent(evento);
    // The screen may take the whole display: once the window manager has put it up (it
    // becomes active), the pass is brought over it, where it can be used.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && !m_passeAcima) {
        // The flag makes this run once; later activations leave the pass wherever the user has put
        // it.
        m_passeAcima = true;
        if (m_finalizar && m_finalizar->isVisible())
            m_finalizar->raise();
    }
}

Cozinha::~Cozinha()
{
    delete ui;
}

void Cozinha::on_pushButton_fechar_clicked()
{
    close();
}

void Cozinha::on_pushButton_clicked()
{
    close();
}

void Cozinha::SearchData()
{
    on_pushButton_atualizar_clicked();
}

void Cozinha::on_pushButton_atualizar_clicked()
{
    // The queue holds only orders in the Cozinha status, and the same model object is refilled in
    // place.
    QueryUtility::Pedidos::LerPedidosStatus(StatusPedido::Cozinha, m_fila);
    using namespace ColunaPedidoStatus;
    const QList<QPair<int, QString>> titulos = {{Id, QStringLiteral("Pedido")},
                                                {Limite, QStringLiteral("Limite")},
                                                {Nickname, QStringLiteral("Origem")},
                                                {IdEndereco, QStringLiteral("endereco")}};
    for (const auto &t : titulos)
        m_fila->setHeaderData(t.first, Qt::Horizontal, t.second);
    ui->tableView_filaentrada->setModel(m_fila);
    // The selection is restored before the columns are rebuilt, since it depends only on m_pedido.
    selecionarEscolhido();
    AtualizaDetalhes2();
}

void Cozinha::selecionarEscolhido()
{
    ui->tableView_filaentrada->clearSelection();
    // With no pick the queue shows no selection. A pick that has left the queue matches no row and
    // stays in m_pedido until "Pronto" clears it.
    if (m_pedido == 0)
        return;
    for (int r = 0; r < m_fila->rowCount(); ++r)
        if (m_fila->index(r, ColunaPedidoStatus::Id).data().toInt() == m_pedido)
            ui->tableView_filaentrada->selectRow(r);
}

void Cozinha::AtualizaDetalhes2()
{
    // The lines of the whole queue come in one statement; each order's lines are together.
    QueryUtility::Itens::LerItensPedidosStatus(2, m_linhas);
    // QSqlQueryModel fetches rows in batches. Without this loop, rowCount would count only the
    // first batch, and later orders of a long queue would find no range.
    while (m_linhas->canFetchMore())
        m_linhas->fetchMore();
    // Maps each order id to its first row and one past its last: ids 7, 7, 9 give 7 → (0, 2) and 9
    // → (2, 3).
    QHash<int, QPair<int, int>> faixas;
    for (int i = 0; i < m_linhas->rowCount(); ++i) {
        const int id = m_linhas->index(i, ColunaLinha::IdPedido).data().toInt();
        auto it = faixas.find(id);
        if (it == faixas.end())
            faixas.insert(id, qMakePair(i, i + 1));
        else
            it->second = i + 1;
    }
    // This bit of the shop settings decides whether each detail ends with the size.
    const bool comTamanho = configuracoes().configLoja & 0x100;
    QList<QStringList> todas;
    // Orders appear in the queue's order, not the lines' order; a queued order with no lines gets
    // (0, 0) and so only its separator row.
    for (int r = 0; r < m_fila->rowCount(); ++r) {
        const QPair<int, int> f = faixas.value(m_fila->index(r, ColunaPedidoStatus::Id).data().toInt(),
                                               qMakePair(0, 0));
        todas += TelaCozinha::linhasPedido(m_linhas, f.first, f.second, comTamanho);
    }
    QList<QStringList> esquerda, direita;
    TelaCozinha::dividir(todas, m_maxLinhas, &esquerda, &direita);

    // The old models are kept until the views hold the new ones and only then deleted, so no view
    // is left showing a deleted model.
    QStandardItemModel *antigaEsquerda = m_esquerda, *antigaDireita = m_direita;
    m_esquerda = novoModelo(this, esquerda);
    m_direita = novoModelo(this, direita);
    ui->tableView_pedido->setModel(m_esquerda);
    ui->tableView_pedido_2nd->setModel(m_direita);
    delete antigaEsquerda;
    delete antigaDireita;
    for (QTableView *v : {ui->tableView_pedido, ui->tableView_pedido_2nd}) {
        v->setWordWrap(true);
        v->setTextElideMode(Qt::ElideMiddle);
        // The origin stays in the rows but is never shown in the kitchen columns.
        v->setColumnHidden(ColunaTelaCozinha::Origem, true);
        // The detail takes the column's width and wraps there, whole, rather than running
        // off the view.
        v->horizontalHeader()->setSectionResizeMode(ColunaTelaCozinha::Detalhe, QHeaderView::Stretch);
    }
    // Only the left view fits its number and quantity columns to their text; the right view keeps
    // its default widths.
    ui->tableView_pedido->resizeColumnToContents(ColunaTelaCozinha::Pedido);
    ui->tableView_pedido->resizeColumnToContents(ColunaTelaCozinha::Qde);
}

void Cozinha::on_tableView_filaentrada_clicked(const QModelIndex &index)
{
    on_tableView_filaentrada_doubleClicked(index);
}

void Cozinha::on_tableView_filaentrada_doubleClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The id comes from the queue row whatever column was clicked, and it is kept so every refresh
    // can select it again.
    m_pedido = m_fila->index(index.row(), ColunaPedidoStatus::Id).data().toInt();
    ui->label_pronto->setText(QString::number(m_pedido));
    ui->tableView_filaentrada->selectRow(index.row());
}

void Cozinha::on_pushButton_pronto_clicked()
{
    // An empty queue is reported first, even when an old pick is still set.
    if (m_fila->rowCount() == 0) {
        QMessageBox::information(this, QStringLiteral("Pedido Pronto"), QString::fromUtf8("Não há pedido na cozinha."));
        return;
    }
    if (m_pedido == 0) {
        QMessageBox::information(this, QStringLiteral("Pedido Pronto"),
                                 QString::fromUtf8("Clique no pedido em \"Fila de entrada\" e depois em \"Pronto\"."));
        return;
    }
    if (!confirma(QStringLiteral("Pedido Pronto"), QStringLiteral("Confirma Pedido Pronto?")))
        return;
    // Only an order still in the kitchen goes to the pass: a stale pick must not bring back
    // an order that another station finished or cancelled.
    const ResultadoPedidos r = ServicoPedidos::pronto(QSqlDatabase::database(), m_pedido);
    if (!r.gravado())
        QMessageBox::critical(this, QStringLiteral("Pedido Pronto"), QStringLiteral("Erro na gravação de dados!"));
    else if (r.alterados == 0)
        QMessageBox::information(this, QStringLiteral("Pedido Pronto"),
                                 QStringLiteral("Pedido já alterado em outra estação!"));
    // The pick is dropped whatever the outcome, a failed write included, so the next "Pronto"
    // needs a new click.
    m_pedido = 0;
    ui->label_pronto->setText(QStringLiteral("--"));
    on_pushButton_atualizar_clicked();
}

void Cozinha::aplicarFonte()
{
    // Only the two order views take the configured size; the queue keeps the form's font.
    const QFont fonte(QStringLiteral("Andika"), m_fonte, QFont::Normal, false);
    ui->tableView_pedido->setFont(fonte);
    ui->tableView_pedido_2nd->setFont(fonte);
}

void Cozinha::aplicarAltura()
{
    // The shop's height is the least a row takes: a row grows to hold its text whole, in
    // the large font and over as many lines as it wraps to.
    for (QTableView *v : {ui->tableView_pedido, ui->tableView_pedido_2nd}) {
        // qMax keeps the height at 1 or more, even if the stored setting is 0 or negative.
        v->verticalHeader()->setMinimumSectionSize(qMax(1, m_altura));
        v->verticalHeader()->setDefaultSectionSize(qMax(1, m_altura));
        v->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
}

void Cozinha::on_spinBox_fontsize_editingFinished()
{
    m_fonte = ui->spinBox_fontsize->value();
    // The value is written to the shop's settings at once; this screen reads them only when it is
    // built.
    ServicoLoja::gravarEtiquetaLivre(TagConfig::CozinhaFonte, QString::number(m_fonte));
    aplicarFonte();
    // The columns are rebuilt, so the rows are sized again under the new font.
    AtualizaDetalhes2();
}

void Cozinha::on_spinBox_lineheight_editingFinished()
{
    m_altura = ui->spinBox_lineheight->value();
    ServicoLoja::gravarEtiquetaLivre(TagConfig::CozinhaAlturaLinha, QString::number(m_altura));
    aplicarAltura();
    AtualizaDetalhes2();
}

void Cozinha::on_spinBox_maxlines_editingFinished()
{
    m_maxLinhas = ui->spinBox_maxlines->value();
    ServicoLoja::gravarEtiquetaLivre(TagConfig::CozinhaLinhas, QString::number(m_maxLinhas));
    // Only the split changes here, so font and height are not applied again.
    AtualizaDetalhes2();
}
