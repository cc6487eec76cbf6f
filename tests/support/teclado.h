// Answers for the on-screen keypad, for RespondeDialogos::setTratador: each keypad that
// opens takes the next text of the list and Enter; a null QString() closes it without
// Enter. Other dialogs are left to RespondeDialogos.
#pragma once

#include <QStringList>
#include <functional>

class QWidget;

std::function<bool(QWidget *)> teclado(const QStringList &respostas);
// The value each keypad showed when it opened, in order (the text on its display).
std::function<bool(QWidget *)> teclado(const QStringList &respostas, QStringList *mostrados);
