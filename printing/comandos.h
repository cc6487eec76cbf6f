// Receipt-printer commands. Each one appends its command to a block and returns the
// block: the command bytes of the printer type (impressoras.fabricante, 0 to 6; any other
// value behaves like 0) or, with html, the markup that system printers get. Builders
// compose every printed form with these alone: nothing else writes command bytes.
//
// Commands that have no HTML form (double height, buzzer, barcode, QR code) append
// nothing in HTML form, so a system printer never receives printer bytes.
#pragma once

#include <QByteArray>
#include <QString>

QByteArray prtInicializar(int tipo, QByteArray bloco, bool html);
// The switch of type 3 to its ESC/POS command set (used by prtInicializar).
QByteArray prtModoEscPos(QByteArray bloco);

// Text as receipt printers get it, on their default character table: accents replaced
// by plain letters, anything else outside ASCII as "?". Every text of every job kind
// goes out so.
QByteArray textoImpressora(const QString &texto);

// One line of text, accents replaced by plain letters; an empty text appends nothing.
// Printer form: the text and LF CR, never wrapped (the printer wraps). HTML form: the
// text escaped and broken every configuracoes().colunasImpressora characters (0: not broken), then
// "<br>".
QByteArray prtTexto(const QString &texto, int tipo, QByteArray bloco, bool html);

QByteArray prtPularLinha(int tipo, int linhas, QByteArray bloco, bool html);
QByteArray prtCorte(int tipo, QByteArray bloco, bool html);
QByteArray prtNegritoOn(int tipo, QByteArray bloco, bool html);
QByteArray prtNegritoOff(int tipo, QByteArray bloco, bool html);
QByteArray prtFonteGrande(int tipo, QByteArray bloco, bool html);
QByteArray prtFonteNormal(int tipo, QByteArray bloco, bool html);
QByteArray prtFonteDupla(int tipo, QByteArray bloco, bool ligada, bool html = false);
QByteArray prtItalicoOn(int tipo, QByteArray bloco, bool html);
QByteArray prtItalicoOff(int tipo, QByteArray bloco, bool html);
// Alignment of the lines that follow: 0 left, 1 centre, 2 right.
QByteArray prtAlinhamento(int tipo, QByteArray bloco, int alinhamento, bool html);
QByteArray prtBip(int tipo, QByteArray bloco, bool html = false);
QByteArray prtGaveta(int tipo, QByteArray bloco, bool html);

// Barcode of a CF-e id: the text without its first three characters (the letters before
// the 44-digit key), centred on a line of its own; on 58 mm paper (type 5) in two
// barcodes of 22 digits.
QByteArray prtCodigoBarras(const QString &texto, int tipo, QByteArray bloco, bool html = false);
// QR code of the whole text, centred on a line of its own.
QByteArray prtQRCode(const QString &texto, int tipo, QByteArray bloco, bool html = false);
