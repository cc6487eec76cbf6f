// Column formatters: item delegates that only change the text a cell shows (money,
// moments, status codes, roles, weekdays, printer routing, coupons).
// Each rule is a plain function so it can be checked without a view.
#pragma once

#include <QLocale>
#include <QStyledItemDelegate>

namespace RegraTexto {

// Two decimals with the locale's separators, padded on the left to 10 characters.
QString numero(const QVariant &valor, const QLocale &locale);
// Moments are 64-bit seconds since the epoch, shown in local time.
QString data(qint64 segundos, int tipoEstabelecimento);
QString hora(qint64 segundos);
QString horaOuDia(qint64 segundos, qint64 agora);
QString minutosDesde(qint64 segundos, qint64 agora);
QString status(int codigo);
QString funcao(int tipo);
QString numeroPedido(int numero);
QString embalagem(int codigo);
QString diasSemana(int mascara);
QString impressoras(const QVariant &mascara);
QString modoCupom(int modo);
QString quantCupom(const QVariant &quantidade);
// A cash shift's closing moment; a shift still open (its moment still the opening's) says so.
QString fechamentoCaixa(qint64 horario, qint64 abertura, int tipoEstabelecimento);

} // namespace RegraTexto

class NumberFormatDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit NumberFormatDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) { }
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

class DateFormatDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DateFormatDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) { }
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

class HourFormatDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit HourFormatDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) { }
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

class FormatHourColumn : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit FormatHourColumn(QObject *parent = nullptr) : QStyledItemDelegate(parent) { }
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

class TimeFormatDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TimeFormatDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) { }
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

class StatusFormatDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit StatusFormatDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) { }
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

class JobFunctionColumnDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit JobFunctionColumnDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) { }
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

class NumeroPedidoDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit NumeroPedidoDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) { }
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

class EmbalagemColumDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit EmbalagemColumDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) { }
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

class WeekDayDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit WeekDayDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) { }
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

class PrtNameDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit PrtNameDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) { }
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

class ModoCupomDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ModoCupomDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) { }
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

class QuantCupomDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit QuantCupomDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) { }
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

// The closing moment of a shift list's row, by RegraTexto::fechamentoCaixa; the opening
// moment is read from another column of the same row.
class FechamentoCaixaDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    FechamentoCaixaDelegate(QObject *parent, int colunaAbertura)
        : QStyledItemDelegate(parent), m_colunaAbertura(colunaAbertura)
    {
    }
    QString texto(const QModelIndex &index) const;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    int m_colunaAbertura;
};
