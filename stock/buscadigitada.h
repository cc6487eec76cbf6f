// Search as you type for the ingredient windows: a list is searched once its filter text
// has stayed the same for five ticks in a row (about half a second at 100 ms) and differs
// from the text searched last.
#pragma once

#include <QString>

class BuscaDigitada
{
public:
    // Called on every tick with the filter's text; true when the list should be searched
    // with it now.
    bool tique(const QString &texto)
    {
        if (texto != m_visto) {
            m_visto = texto;
            m_contador = 0;
            return false;
        }
        // Keeps counting while the text stays: a stable text is searched once, below.
        if (++m_contador <= 4)
            return false;
        if (m_visto == m_buscado)
            return false;
        m_buscado = m_visto;
        return true;
    }

private:
    QString m_visto;
    QString m_buscado;
    int m_contador = 0;
};
