// Compares the store's online catalogue with the local one and reports the online items
// whose id is blank, repeated, unknown locally or named otherwise than the local item.
// It only reads, on the platform and in the database.
#pragma once

#include <QDialog>
#include <QJsonArray>

namespace Ui {
class CheckID;
}

class CheckID : public QDialog
{
    Q_OBJECT
public:
    explicit CheckID(QWidget *parent = nullptr);
    ~CheckID() override;

    // The report for the online items given (objects with "id" and "nome_item").
    static QString relatorio(const QJsonArray &itens);

private slots:
    void on_pushButton_checarID_clicked();

private:
    Ui::CheckID *ui;
};
