// Row painters: fill a cell with a colour chosen by a rule on its row's values, then draw
// it as usual. The rules are plain functions so they can be checked without a view.
#pragma once

#include <QItemDelegate>
#include <QStyledItemDelegate>

namespace RegraCor {

// Share of the delivery time used: red when the limit equals the start, else by percent
// (49 or less light green, 50 to 84 yellow, 85 or more red).
QString corPrazo(qint64 inicio, qint64 limite, qint64 agora);
// Stock level against the minimum and the optimum.
QString corEstoque(double minimo, double otimo, double atual);
// Scheduled online order: due, or already in integration, is light green.
QString corAgendamento(qint64 momento, int status, qint64 agora);
QString corNcm(const QString &ncm);
// Red when the due day lies before today (calendar days, local time).
QString corVencimento(qint64 vencimento, const QDateTime &agora);

} // namespace RegraCor

class ColorDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    ColorDelegate(QObject *parent, int colunaInicio, int colunaLimite);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_colunaInicio;
    int m_colunaLimite;
};

class ColorQuantDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    // The columns of the row's minimum, optimum and current quantities.
    ColorQuantDelegate(QObject *parent, int colunaMinimo, int colunaOtimo, int colunaAtual);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_colunaMinimo;
    int m_colunaOtimo;
    int m_colunaAtual;
};

class ScheduleDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    ScheduleDelegate(QObject *parent, int colunaMomento, int colunaStatus);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_colunaMomento;
    int m_colunaStatus;
};

class NCMSatDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    NCMSatDelegate(QObject *parent, int colunaNcm);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_colunaNcm;
};

class ColorDeadLineDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    ColorDeadLineDelegate(QObject *parent, int colunaVencimento);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_colunaVencimento;
};

class QAbstractItemView;

// A cell being edited keeps what was typed in its editor until the editor closes; a button
// that reads the table (Enter fires the default one before the editor takes the text)
// first commits it with this.
void confirmaEdicaoAberta(QAbstractItemView *vista);

// A spin box from 1 to 100 for quantity cells.
class SpinBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit SpinBoxDelegate(QObject *parent = nullptr);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};
