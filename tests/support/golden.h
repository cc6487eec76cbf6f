// Printed blocks compared with reviewed files: the block is written out readably (printable
// ASCII as it is, every other byte as \xNN, a backslash as \\, and a line break in the file
// after each LF byte and each "<br>"), so a golden file can be read against the command
// table. A missing or different golden fails; ZQ_GRAVAR_GOLDEN=1 writes the files instead
// (only when asked, so a golden is never regenerated silently).
#pragma once

#include <QByteArray>
#include <QString>

QString blocoLegivel(const QByteArray &bloco);
// Compares with <the source folder>/<pasta>/<nome>.txt; on a difference, erro says where.
bool confereGolden(const QString &pasta, const QString &nome, const QByteArray &bloco, QString *erro);
