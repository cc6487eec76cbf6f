// Tab "Turnos": the two delivery shifts (setting 45, "hh:mm-hh:mm-hh:mm-hh:mm") and, per
// weekday and shift, the normal ("1") or reduced ("2") fee (setting 46, fourteen flags
// joined by ":", Monday shift 1 first). Position of a flag: 2 × (weekday − 1) + (shift − 1).
#pragma once

#include <QWidget>
#include <QStringList>
#include <QTime>

struct DadosEntrega;
namespace Ui {
class Entrega;
}

class PaginaTurnos : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaTurnos(QWidget *parent = nullptr);
    // Given by the window once its form is built: the form and what the pages share.
    void montar(Ui::Entrega *ui, DadosEntrega *d);
    // The stored shifts read, checked and shown.
    void abrir();

private slots:
    void on_timeEdit_startTurno1_userTimeChanged(const QTime &hora);
    void on_timeEdit_endTurno1_userTimeChanged(const QTime &hora);
    void on_timeEdit_startTurno2_userTimeChanged(const QTime &hora);
    void on_timeEdit_endTurno2_userTimeChanged(const QTime &hora);
    void on_pushButton_salvar_clicked();

private:
    void carregaTurnos();
    bool checkShift();
    void enTurno2(bool ligado);
    void atualizaTela();
    void marcaTurno(int posicao, bool reduzida);

    Ui::Entrega *ui = nullptr;
    DadosEntrega *d = nullptr;
    QTime inicioTurno1, fimTurno1, inicioTurno2, fimTurno2;
    QString flags[14];
    QStringList horasLidas;
    QStringList flagsLidas;
    // The stored shifts are being checked as the window opens.
    bool m_abrindo = false;
};
