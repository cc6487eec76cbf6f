// A one-line text prompt; the text counts only when "Ok" was pressed.
#pragma once

#include <QDialog>

namespace Ui {
class LerString;
}

class LerString : public QDialog
{
    Q_OBJECT
public:
    explicit LerString(QWidget *parent = nullptr);
    ~LerString() override;

    void setMensagem(const QString &mensagem, const QString &texto, const QString &placeholder);
    QString getTexto() const;

private slots:
    void on_pushButton_ok_clicked();

private:
    Ui::LerString *ui;
    bool m_ok = false;
    QString m_texto;
};
