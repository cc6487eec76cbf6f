// What a receipt printer makes of the bytes it receives, read as the makers' command sets
// define them, written here from those definitions and not from the program's tables:
// ESC/POS for types 3 to 6 (type 3 after its switch to ESC/POS), the Daruma set for type
// 1, the few DieBold commands the forms use for type 2. Text shows as the printer's
// default character table (PC437) shows it; a command the printer does not know is
// reported, never skipped silently.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct ComandoLido
{
    enum Tipo {
        Linha,        // dados: a printed line as it shows on paper
        Gaveta,       // valor: the drawer connector pulsed (2 or 5)
        Status,       // a status request: answers, opens nothing
        CodigoBarras, // dados: what the barcode reads; valor: its width in dots, -1 when unreadable
        QRCode,       // dados: what the QR code reads
        Corte,
        Desconhecido, // dados: the command bytes in hex
    };
    Tipo tipo;
    QString dados;
    int valor = 0;
};

QList<ComandoLido> lerImpressora(const QByteArray &bytes, int fabricante);

// Printable dots across the paper of a type: 384 on 58 mm (type 5), 576 on 80 mm.
int pontosPapel(int fabricante);

// Shortcuts over one reading.
QStringList linhasLidas(const QList<ComandoLido> &lido);
QList<int> gavetasLidas(const QList<ComandoLido> &lido);
QStringList codigosLidos(const QList<ComandoLido> &lido);
QStringList qrCodesLidos(const QList<ComandoLido> &lido);
QStringList desconhecidosLidos(const QList<ComandoLido> &lido);
