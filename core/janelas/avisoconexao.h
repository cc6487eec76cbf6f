// The screen says when the shop's database stops answering, and when the station is
// connected again: a small window over the others, never modal, so that nothing waits on
// it while the watch (VigiaBanco) reconnects.
#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

class AvisoConexao : public QWidget
{
    Q_OBJECT
public:
    // One notice for the life of the program, shown at every loss the watch reports.
    static void instalar();

    explicit AvisoConexao(QWidget *pai = nullptr);
    QString texto() const;

public slots:
    void semResposta(const QString &servidor, int segundos);
    void restabelecida(const QString &servidor);

private:
    QLabel *m_texto;
    QTimer m_fechar;
};
