// Edits config.conf; reachable from the login window even when the database is down.
#pragma once

#include <QDialog>

namespace Ui {
class DataBase;
}

class DataBase : public QDialog
{
    Q_OBJECT
public:
    explicit DataBase(QWidget *parent = nullptr);
    ~DataBase() override;

public slots:
    QString getIpAddress();

private slots:
    void on_pushButton_ip_clicked();
    void on_pushButton_gravar_clicked();

private:
    Ui::DataBase *ui;
};
