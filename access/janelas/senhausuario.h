// Takes over a running station: role, then user, then password; a match makes that user
// the logged-in user of the whole program.
#pragma once

#include <QDialog>

class QSqlQueryModel;
namespace Ui {
class SenhaUsuario;
}

class SenhaUsuario : public QDialog
{
    Q_OBJECT
public:
    explicit SenhaUsuario(QWidget *parent = nullptr);
    ~SenhaUsuario() override;

private slots:
    void on_pushButton_ok_clicked();
    void on_comboBox_usuario_activated(int index);
    void on_comboBox_funcao_activated(int index);

private:
    Ui::SenhaUsuario *ui;
    QSqlQueryModel *m_usuarios;
};
