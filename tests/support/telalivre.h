// How long the screen's thread was held while something ran: a timer of that thread ticks
// every few milliseconds, and the longest gap between two ticks is what a user would have
// seen frozen.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

class TelaLivre
{
public:
    explicit TelaLivre(int intervaloMs = 10)
    {
        QObject::connect(&m_tique, &QTimer::timeout, [this] {
            if (m_desde.isValid())
                m_maior = qMax(m_maior, m_desde.elapsed());
            m_desde.start();
        });
        m_tique.start(intervaloMs);
    }
    // The longest gap so far, in ms; the timer stops.
    qint64 maiorIntervalo()
    {
        m_tique.stop();
        return m_maior;
    }

private:
    QTimer m_tique;
    QElapsedTimer m_desde;
    qint64 m_maior = 0;
};
