// Text boxes take at most what their columns hold: the size comes from the database's own
// column declarations, so a form never needs a number of its own and a longer text is cut
// while typed instead of being refused at the save.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

class QCoreApplication;
class QWidget;

namespace LimitesTexto {

struct Campo
{
    const char *caixa; // the line edit's object name
    const char *tabela;
    const char *coluna;
};

// The known forms: window class -> its text boxes and the column each one is stored in.
const QHash<QString, QList<Campo>> &formularios();

// Characters the column holds; 0 when it is no text column or the database could not tell.
// Read once per database and kept.
int tamanho(const QString &tabela, const QString &coluna);

// Caps the line edits of a window of a known form (the table in limitestexto.cpp).
void aplicar(QWidget *janela);

// Caps the line edits of every known form as its window is first shown.
void instalar(QCoreApplication *app);

} // namespace LimitesTexto
