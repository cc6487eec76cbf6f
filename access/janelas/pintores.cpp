/*
 * Holds the colour rules and the item delegates that apply them. Each delegate keeps the column
 * numbers of the values it needs and reads them from the same row through valorDaLinha. It then
 * asks a RegraCor function for a colour name, fills the cell rectangle with it, and lets
 * QItemDelegate draw the text on top. The time-based delegates take the current time from Relogio.
 * The file also holds the spin box editor for quantity cells and the helper that commits an open
 * editor.
 */
#include "access/janelas/pintores.h"

#include "core/codigos.h"
#include "core/relogio.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QSpinBox>

// Example: start 1000, limit 2000, now 1600 gives (600*100)/1000 = 60, which is yellow. Before the
// start the percent is negative, giving light green; past the limit it exceeds 100, giving red.
// Integer division truncates, so 49.9 percent counts as 49.
QString RegraCor::corPrazo(qint64 inicio, qint64 limite, qint64 agora)
{
    // This check comes first because the division below would otherwise divide by zero.
    if (limite == inicio)
        return QStringLiteral("red");
    const int p = static_cast<int>(((agora - inicio) * 100) / (limite - inicio));
    if (p <= 49)
        return QStringLiteral("lightgreen");
    if (p <= 84)
        return QStringLiteral("yellow");
    return QStringLiteral("red");
}

// The comparisons are strict. With minimum 5 and optimum 20, a current value of 5 is red, 6 is
// yellow, 20 is still yellow and 21 is light green.
QString RegraCor::corEstoque(double minimo, double otimo, double atual)
{
    if (atual > otimo)
        return QStringLiteral("lightgreen");
    if (atual > minimo)
        return QStringLiteral("yellow");
    return QStringLiteral("red");
}

QString RegraCor::corAgendamento(qint64 momento, int status, qint64 agora)
{
    // Equal times count as due. Orders in either integration status are green whatever their time.
    if (agora >= momento || status == StatusPedido::Integracao || status == StatusPedido::IntegrAgend)
        return QStringLiteral("lightgreen");
    return QStringLiteral("red");
}

QString RegraCor::corNcm(const QString &ncm)
{
    // Any non-empty text is green, even blanks; only an empty value is red. This rule uses green
    // where the others use lightgreen.
    return ncm.isEmpty() ? QStringLiteral("red") : QStringLiteral("green");
}

QString RegraCor::corVencimento(qint64 vencimento, const QDateTime &agora)
{
    const QDateTime devido = QDateTime::fromSecsSinceEpoch(vencimento, Qt::LocalTime);
    // daysTo counts calendar days, so a due time earlier today gives 0 and stays light green until
    // midnight has passed.
    return agora.daysTo(devido) < 0 ? QStringLiteral("red") : QStringLiteral("lightgreen");
}

namespace {

// Reads the display value of another column in the same row. An index without a model yields an
// invalid QVariant, which the rules receive as 0 or an empty string; for corNcm that means red.
QVariant valorDaLinha(const QModelIndex &index, int coluna)
{
    const QAbstractItemModel *m = index.model();
    return m ? m->index(index.row(), coluna).data(Qt::DisplayRole) : QVariant();
}

// The fill covers the whole cell before each paint calls the base class, so the text is drawn over
// the colour and not under it.
void pintar(QPainter *painter, const QStyleOptionViewItem &opcao, const QString &cor)
{
    QColor c;
    c.setNamedColor(cor);
    painter->fillRect(opcao.rect, c);
}

// Only the copy op is centred; the fill uses the original option's rect, which is the same.
void centralizar(QStyleOptionViewItem &opcao)
{
    opcao.displayAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
}

} // namespace

ColorDelegate::ColorDelegate(QObject *parent, int colunaInicio, int colunaLimite)
    : QItemDelegate(parent), m_colunaInicio(colunaInicio), m_colunaLimite(colunaLimite)
{
}

void ColorDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem op(option);
    const QString cor = RegraCor::corPrazo(valorDaLinha(index, m_colunaInicio).toLongLong(),
                                           valorDaLinha(index, m_colunaLimite).toLongLong(), Relogio::agoraSegundos());
    pintar(painter, option, cor);
    QItemDelegate::paint(painter, op, index);
}

ColorQuantDelegate::ColorQuantDelegate(QObject *parent, int colunaMinimo, int colunaOtimo, int colunaAtual)
    : QItemDelegate(parent), m_colunaMinimo(colunaMinimo), m_colunaOtimo(colunaOtimo), m_colunaAtual(colunaAtual)
{
}

void ColorQuantDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem op(option);
    // Quantities are read with toFloat and widened to double for the rule.
    const QString cor = RegraCor::corEstoque(valorDaLinha(index, m_colunaMinimo).toFloat(),
                                             valorDaLinha(index, m_colunaOtimo).toFloat(),
                                             valorDaLinha(index, m_colunaAtual).toFloat());
    centralizar(op);
    pintar(painter, option, cor);
    QItemDelegate::paint(painter, op, index);
}

ScheduleDelegate::ScheduleDelegate(QObject *parent, int colunaMomento, int colunaStatus)
    : QItemDelegate(parent), m_colunaMomento(colunaMomento), m_colunaStatus(colunaStatus)
{
}

void ScheduleDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem op(option);
    const QString cor = RegraCor::corAgendamento(valorDaLinha(index, m_colunaMomento).toLongLong(),
                                                 valorDaLinha(index, m_colunaStatus).toInt(), Relogio::agoraSegundos());
    pintar(painter, option, cor);
    QItemDelegate::paint(painter, op, index);
}

NCMSatDelegate::NCMSatDelegate(QObject *parent, int colunaNcm) : QItemDelegate(parent), m_colunaNcm(colunaNcm) { }

void NCMSatDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem op(option);
    const QString cor = RegraCor::corNcm(valorDaLinha(index, m_colunaNcm).toString());
    centralizar(op);
    pintar(painter, option, cor);
    QItemDelegate::paint(painter, op, index);
}

ColorDeadLineDelegate::ColorDeadLineDelegate(QObject *parent, int colunaVencimento)
    : QItemDelegate(parent), m_colunaVencimento(colunaVencimento)
{
}

void ColorDeadLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem op(option);
    // This rule takes a QDateTime from Relogio::agora rather than seconds, because it compares
    // calendar days in local time.
    const QString cor = RegraCor::corVencimento(valorDaLinha(index, m_colunaVencimento).toLongLong(), Relogio::agora());
    centralizar(op);
    pintar(painter, option, cor);
    QItemDelegate::paint(painter, op, index);
}

void confirmaEdicaoAberta(QAbstractItemView *vista)
{
    const QModelIndex atual = vista->currentIndex();
    // With no current index no editor can be open, so there is nothing to commit.
    if (!atual.isValid())
        return;
    // Leaving the current cell commits and closes its editor; the cell stays current.
    vista->setCurrentIndex(QModelIndex());
    vista->setCurrentIndex(atual);
}

SpinBoxDelegate::SpinBoxDelegate(QObject *parent) : QStyledItemDelegate(parent) { }

QWidget *SpinBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new QSpinBox(parent);
    editor->setFrame(false);
    // Values outside 1 to 100 cannot be entered.
    editor->setRange(1, 100);
    return editor;
}

void SpinBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The static_cast relies on createEditor having made a QSpinBox. A model value that is not a
    // number reads as 0 and the spin box shows it as 1.
    static_cast<QSpinBox *>(editor)->setValue(index.model()->data(index, Qt::EditRole).toInt());
}

void SpinBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *spin = static_cast<QSpinBox *>(editor);
    // interpretText takes text still being typed, so a number not yet confirmed with Enter reaches
    // the model.
    spin->interpretText();
    model->setData(index, spin->value(), Qt::EditRole);
}

void SpinBoxDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                           const QModelIndex &) const
{
    // The frameless editor covers the cell exactly.
    editor->setGeometry(option.rect);
}
