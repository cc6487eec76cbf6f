// A column of payment codes shown by their kinds' names; "ABERTO" for an order not paid yet.
#pragma once

#include <QStyledItemDelegate>

class ModoPagtoDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ModoPagtoDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) { }
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};
