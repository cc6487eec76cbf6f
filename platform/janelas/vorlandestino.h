// The platform settings row: the platform login, the enciphered connection token (shown
// deciphered, read-only), whether the integration is on and which station runs it.
// Saved values take effect when the main window next reads the row.
#pragma once

#include <QDialog>

class Login;
class QSqlQueryModel;
namespace Ui {
class Vorlandestino;
}

class Vorlandestino : public QDialog
{
    Q_OBJECT
public:
    explicit Vorlandestino(QWidget *parent = nullptr);
    ~Vorlandestino() override;

    void lerConfig(Login *login);
    // Key of the row shown; -1 when there is none.
    int chave() const { return m_id; }

public slots:
    // The save statement (insert for key -1, else update) without the notice; the row's
    // key, -1 when it failed.
    int GravarVorlandest(int id, const QString &usuario, const QString &senha, const QString &token, bool ativo,
                         const QString &host);
    // The delete statement without question or message.
    bool apagarVorlandestino(int id);

private slots:
    void on_pushButton_gravar_clicked();
    void on_pushButton_apagar_clicked();

private:
    void limparFormulario();

    Ui::Vorlandestino *ui;
    QSqlQueryModel *m_modelo = nullptr;
    Login *m_login = nullptr;
    int m_id = -1;
    QString m_erro; // why the last save or delete was refused, when it was
};
