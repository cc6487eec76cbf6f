// The consumption reports of a period: the menu items sold and the ingredients used, on
// screen, in ";"-separated files and by Telegram; and two settings of the stock control
// (the daily flag and the station that controls stock and consumption).
#pragma once

#include <QDate>
#include <QDateTime>
#include <QDialog>

class Login;
class QSortFilterProxyModel;
class QSqlQueryModel;
namespace Telegram {
class Bot;
}
namespace Ui {
class Relatorios;
}

class Relatorios : public QDialog
{
    Q_OBJECT
public:
    explicit Relatorios(QWidget *parent = nullptr);
    ~Relatorios() override;

    void setContexto(Login *login) { m_login = login; }
    void setBot(Telegram::Bot *bot) { m_bot = bot; }

    QDateTime inicio() const { return m_inicio; }
    QDateTime fim() const { return m_fim; }
    // The two files' contents for the current period.
    QString textoCsvItens() const;
    QString textoCsvIngredientes() const;

public slots:
    void AtualizaTela();

private slots:
    void on_calendarWidget_inicio_clicked(const QDate &data);
    void on_calendarWidget_final_clicked(const QDate &data);
    void on_pushButton_csvmenu_clicked();
    void on_pushButton_csvingred_clicked();
    void on_pushButton_celularmenu_clicked();
    void on_pushButton_celularingred_clicked();
    void on_checkBox_diario_clicked();
    void on_comboBox_host_activated(const QString &texto);

private:
    QString periodo(const QString &titulo) const;
    QString nomeArquivo(const QString &pasta, const QString &relatorio) const;
    void selecionaHost(const QString &host);

    Ui::Relatorios *ui;
    Login *m_login = nullptr;
    Telegram::Bot *m_bot = nullptr;
    QDateTime m_inicio;
    QDateTime m_fim;
    QSqlQueryModel *m_itens;
    QSqlQueryModel *m_ingredientes;
    QSortFilterProxyModel *m_proxyItens;
    QSortFilterProxyModel *m_proxyIngredientes;
    int m_diario = 0;
    QString m_hostGravado;
};
