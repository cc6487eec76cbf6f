// Handlers for RespondeDialogos::setTratador that work the program's own modal dialogs
// the way a user would.
#pragma once

class QFileDialog;

#include "widgets.h"

#include <QDate>
#include <QStringList>
#include <functional>

class QWidget;

using Tratador = std::function<bool(QWidget *)>;

// The keypad: types the keys named (digits, "Dot", "AC" ...) then Enter; without Enter the
// keypad is left to be closed as by its title bar.
Tratador teclar(const QStringList &teclas, bool enter = true);

// The keypad, once per answer: each keypad that opens gets the next text of the list on
// its display and Enter; a null QString() leaves it to be closed without Enter. When
// asked, the value each keypad showed as it opened is recorded, in order.
Tratador teclado(const QStringList &respostas, QStringList *mostrados = nullptr);

// The password prompt: picks the user and types the password.
Tratador senha(const QString &usuario, const QString &senha);

// The date picker: selects the day and closes it as a click on the day does.
Tratador escolherDia(const QDate &dia);

// File and folder dialogs: each takes the next path of the queue and is accepted; with
// the queue empty the dialog is left to be cancelled.
Tratador arquivos(QStringList *fila);
// Answers an open file dialog with this path. selectFile() alone leaves the name box as
// it is while the box has the focus, which it gets once the window is active: under load
// the answer came back as the dialog's own folder.
void escolherNoDialogo(QFileDialog *dialogo, const QString &caminho);

// The first handler that takes the dialog.
Tratador qualquer(const QList<Tratador> &tratadores);
