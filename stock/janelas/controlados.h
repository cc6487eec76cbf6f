// The controlled stock items with their quantities and whether each has run out; read
// once when the window opens.
#pragma once

#include <QDialog>

class QSqlQueryModel;
namespace Ui {
class Controlados;
}

class Controlados : public QDialog
{
    Q_OBJECT
public:
    explicit Controlados(QWidget *parent = nullptr);
    ~Controlados() override;

private:
    Ui::Controlados *ui;
    QSqlQueryModel *model;
};
