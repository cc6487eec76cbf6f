// Printers of the operating system through Qt's print support: the documents the windows
// print there and the opening the print run uses.
#pragma once

#include "printing/canais.h"

#include <QString>
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

// Prints the text as a document on a printer of the operating system: A4, full page,
// 96 dpi. An empty printer name asks for the printer with the dialog "Imprimir Nota".
// An empty text prints nothing (no blank page).
ResultadoSistema imprimeTexto(const QString &texto, const QString &nomeImpressora, bool html,
                              QWidget *parent = nullptr);

// The two halves of imprimeTexto, for a caller that must ask before it commits to print:
// the printer (the named one, or the one chosen in the dialog; Impresso when there is
// one), then the document on it.
ResultadoSistema abrirImpressoraSistema(const QString &nomeImpressora, QWidget *parent,
                                        std::unique_ptr<QPrinter> &impressora);
ResultadoSistema imprimeDocumento(const QString &texto, bool html, QPrinter *impressora);

// Where imprimeTexto gets its printer: a printer object for the name (empty: the default
// one, for the dialog), or null when the system does not list it. Tests install a PDF
// printer; an empty function restores the system's.
using FabricaImpressora = std::function<std::unique_ptr<QPrinter>(const QString &nome)>;
void setFabricaImpressora(FabricaImpressora fabrica);

// Points the print run's system printers at this file's printers; main calls it, and
// setFabricaImpressora does too.
void instalarImpressorasSistema();
