// The card brand of a card payment: the active brands in their menu order; a double click
// picks one and closes, "Cancelar" or closing the window picks none (id 0, empty name).
#pragma once

#include <QDialog>

class QSqlQueryModel;
class QStringListModel;
namespace Ui {
class EscolheBandeira;
}

class EscolheBandeira : public QDialog
{
    Q_OBJECT
public:
    explicit EscolheBandeira(QWidget *parent = nullptr);
    ~EscolheBandeira() override;

    int getIdBandeira() const { return m_idBandeira; }
    QString getNomeBandeira() const { return m_nomeBandeira; }

private slots:
    void on_listView_bandeiras_doubleClicked(const QModelIndex &index);
    void on_pushButton_cancela_clicked();

private:
    Ui::EscolheBandeira *ui;
    QSqlQueryModel *m_bandeiras;
    QStringListModel *m_nomes;
    int m_idBandeira = 0;
    QString m_nomeBandeira;
};
