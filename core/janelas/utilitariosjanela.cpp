/*
 * Holds helpers for table views, buttons and message boxes, plus an application-wide event filter.
 * JanelasNaTela sees every Show event in the program. It widens message boxes to fit their title
 * through caberTitulo and bounds and maximizes top-level windows larger than their screen's free
 * area. Windows that fit are moved onto the screen by trazerParaTela once the window manager has
 * framed them. ligarPorNome repeats Qt's slot naming rule for a receiver whose controls live under
 * another root.
 */
#include "core/janelas/utilitariosjanela.h"

#include "core/janelas/dialogos.h"
#include "core/registro.h"
#include "core/utilitarios.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMetaMethod>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTableView>
#include <QWidget>

void ajustaBotao(QAbstractButton *botao, const QString &nomes, bool habilitado)
{
    if (!botao)
        return;
    // A non-empty text wins, and the enabled state is then left as it was.
    if (!nomes.isEmpty())
        botao->setText(nomes);
    else
        botao->setEnabled(habilitado);
}

QList<int> linhasDistintas(const QAbstractItemView *tabela)
{
    QList<int> linhas;
    if (!tabela || !tabela->selectionModel())
        return linhas;
    // Only a QSortFilterProxyModel is unwrapped; any other model gives the view's own row numbers.
    const auto *proxy = qobject_cast<const QSortFilterProxyModel *>(tabela->model());
    for (const QModelIndex &i : tabela->selectionModel()->selectedIndexes()) {
        const int linha = proxy ? proxy->mapToSource(i).row() : i.row();
        // Example: selected cells (2,0), (2,1) and (5,0) give [2, 5]. An index that maps to no
        // source row gives -1 and is dropped.
        if (linha >= 0 && !linhas.contains(linha))
            linhas << linha;
    }
    return linhas;
}

void ordenarPeloCabecalho(QTableView *tabela)
{
    // An indicator of -1 marks no column, so turning sorting on leaves the rows in the order the
    // model gave them.
    tabela->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    tabela->setSortingEnabled(true);
}

void ocultarColuna(QTableView *tabela, const QSqlQueryModel *lista, const char *coluna)
{
    // A name missing from the query's record gives -1, and then nothing is hidden.
    const int c = lista->record().indexOf(QLatin1String(coluna));
    if (c >= 0)
        tabela->hideColumn(c);
}

void mostrarSoColunas(QTableView *tabela, const QList<int> &colunas)
{
    // Example: with five columns and {1, 3}, columns 0, 2 and 4 are hidden.
    for (int c = 0; c < tabela->model()->columnCount(); ++c)
        tabela->setColumnHidden(c, !colunas.contains(c));
}

bool lerCSVJanela(QWidget *janela, const QString &arquivo, QStandardItemModel *modelo)
{
    QString erro;
    if (lerCSV(arquivo, modelo, &erro))
        return true;
    QMessageBox::critical(janela, QStringLiteral("Arquivo CSV"), erro);
    return false;
}

namespace {

// A short message under a longer title: the box is made as wide as its title, which the
// window manager would otherwise cut ("Apagar…Preço!"). Before the box sizes itself, once.
void caberTitulo(QMessageBox *caixa)
{
    auto *grade = qobject_cast<QGridLayout *>(caixa->layout());
    const int precisa = larguraParaTitulo(caixa, caixa->windowTitle());
    // The property marks a box that already got its spacer, so showing it again adds no second
    // one. A layout already as wide as the title needs is left alone.
    if (!grade || caixa->property("zqTituloCabe").toBool() || grade->minimumSize().width() >= precisa)
        return;
    caixa->setProperty("zqTituloCabe", true);
    grade->addItem(new QSpacerItem(precisa, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grade->rowCount(), 0, 1,
                   grade->columnCount());
}

class JanelasNaTela : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // Every path returns false, so the event always reaches its target; the filter only acts
        // alongside it.
        if (evento->type() != QEvent::Show || !objeto->isWidgetType())
            return false;
        auto *janela = static_cast<QWidget *>(objeto);
        // Message boxes are widened before the window-type test, whatever their window type.
        if (auto *caixa = qobject_cast<QMessageBox *>(janela))
            caberTitulo(caixa);
        const Qt::WindowType tipo = janela->windowType();
        // Only top-level windows of type Window or Dialog go on; popups, tool windows and child
        // widgets are skipped.
        if (!janela->isWindow() || (tipo != Qt::Window && tipo != Qt::Dialog))
            return false;
        QScreen *tela = janela->screen();
        if (!tela)
            return false;
        const QRect livre = tela->availableGeometry();
        if (janela->width() <= livre.width() && janela->height() <= livre.height()) {
            // Its frame is known only once the window manager has framed it.
            QPointer<QWidget> p(janela);
            // The window is checked twice, at 0 and 300 ms, because its frame may not be known
            // yet. The QPointer skips a window deleted before a timer fires.
            for (int ms : {0, 300})
                QTimer::singleShot(ms, janela, [p] {
                    if (p)
                        trazerParaTela(p);
                });
            return false;
        }
        // Example: a 1400x900 window on a 1366x728 free area becomes 1366x728 and is then
        // maximized.
        janela->resize(janela->size().boundedTo(livre.size()));
        janela->setWindowState(janela->windowState() | Qt::WindowMaximized);
        return false;
    }

    // A window that fits but was placed partly off the screen (centred on a main window
    // near the top, its title bar above the screen) moves in, title bar first.
    static void trazerParaTela(QWidget *janela)
    {
        // A window hidden, maximized or full-screen by the time the timer fires is left alone.
        if (!janela->isVisible() || (janela->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            || !janela->screen())
            return;
        const QRect livre = janela->screen()->availableGeometry();
        const QRect moldura = janela->frameGeometry();
        // With its title bar it no longer fits (a window as tall as the screen): it takes the
        // screen, its buttons at the bottom in sight.
        if (moldura.width() > livre.width() || moldura.height() > livre.height()) {
            janela->setWindowState(janela->windowState() | Qt::WindowMaximized);
            return;
        }
        // Right and bottom overflow are handled first. Left and top are handled last and override
        // them, so the title bar and left edge end up on screen. Example: a frame top at -20 with
        // free top 0 gives dy = 20.
        int dx = 0, dy = 0;
        if (moldura.right() > livre.right())
            dx = livre.right() - moldura.right();
        if (moldura.left() + dx < livre.left())
            dx = livre.left() - moldura.left();
        if (moldura.bottom() > livre.bottom())
            dy = livre.bottom() - moldura.bottom();
        if (moldura.top() + dy < livre.top())
            dy = livre.top() - moldura.top();
        if (dx || dy)
            janela->move(janela->pos() + QPoint(dx, dy));
    }
};

} // namespace

void instalarJanelasNaTela(QCoreApplication *app)
{
    // The filter is a child of the application, so it lives as long as the application does.
    app->installEventFilter(new JanelasNaTela(app));
}

void linhasSelecionadas(QAbstractItemView *view)
{
    QItemSelectionModel *sel = view ? view->selectionModel() : nullptr;
    if (!sel)
        return;
    const QModelIndexList indices = sel->selectedIndexes();
    if (indices.isEmpty())
        return;
    // The column of the first index in the list is kept; every other selected cell is deselected.
    const int coluna = indices.first().column();
    for (const QModelIndex &i : indices)
        if (i.column() != coluna)
            sel->select(i, QItemSelectionModel::Deselect);
}

void lerTudo(QSqlQueryModel *modelo)
{
    // A null model gives no loop at all. Otherwise fetchMore repeats until the model reports
    // nothing left.
    while (modelo && modelo->canFetchMore())
        modelo->fetchMore();
}

void ligarPorNome(QObject *receptor, QObject *raiz)
{
    const QMetaObject *mo = receptor->metaObject();
    // The whole descendant tree is collected once and reused for every slot.
    const QList<QObject *> filhos = raiz->findChildren<QObject *>();
    for (int i = 0; i < mo->methodCount(); ++i) {
        const QMetaMethod slot = mo->method(i);
        const QByteArray assinatura = slot.methodSignature();
        if (slot.methodType() != QMetaMethod::Slot || !assinatura.startsWith("on_"))
            continue;
        bool ligado = false;
        for (QObject *filho : filhos) {
            const QByteArray nome = filho->objectName().toLatin1();
            // A control matches when the slot begins with on_, its name and an underscore. The
            // first child whose signal connects ends the search for that slot.
            if (nome.isEmpty() || !assinatura.startsWith("on_" + nome + '_'))
                continue;
            // The signal as the slot names it; else one of that name whose arguments the slot
            // takes the first of (clicked(bool) for on_x_clicked()).
            const QByteArray sinal = assinatura.mid(4 + nome.size());
            const QMetaObject *fmo = filho->metaObject();
            int indice = fmo->indexOfSignal(sinal.constData());
            if (indice < 0) {
                // As a fallback, any signal with the same name whose arguments the slot accepts is
                // used, such as clicked(bool) for a slot with no arguments.
                const QByteArray nomeSinal = sinal.left(sinal.indexOf('('));
                for (int j = 0; j < fmo->methodCount() && indice < 0; ++j) {
                    const QMetaMethod m = fmo->method(j);
                    if (m.methodType() == QMetaMethod::Signal && m.name() == nomeSinal
                        && QMetaObject::checkConnectArgs(m, slot))
                        indice = j;
                }
            }
            if (indice >= 0 && QObject::connect(filho, fmo->method(indice), receptor, slot)) {
                ligado = true;
                break;
            }
        }
        if (!ligado)
            qCWarning(lcCore, "QMetaObject::connectSlotsByName: No matching signal for %s", assinatura.constData());
    }
}
