// Adds one inner street to a condominium. Opened on the stack: construct,
// setCondominio(id, name), exec(); then getGravado() says whether the street was stored.
#pragma once

#include <QDialog>

namespace Ui {
class RuaCondominio;
}

class RuaCondominio : public QDialog
{
    Q_OBJECT
public:
    explicit RuaCondominio(QWidget *parent = nullptr);
    ~RuaCondominio() override;

    void setCondominio(int idCondominio, const QString &nome);
    bool getGravado() const { return m_gravado; }

private slots:
    void on_pushButton_cancelar_clicked();
    void on_pushButton_gravar_clicked();
    bool GravaRuaCondominio(int idCondominio, const QString &rua);

private:
    Ui::RuaCondominio *ui;
    int m_idCondominio = 0;
    bool m_gravado = false;
};
