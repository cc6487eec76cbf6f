/*
 * Turns a byte block into text a reviewer can diff, then checks it against a stored file under the
 * project tree. With ZQ_GRAVAR_GOLDEN=1 the file is rewritten and the check passes. Otherwise a
 * missing file or any difference fails, and erro reports the first differing line.
 */
#include "golden.h"

#include "bancoteste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString blocoLegivel(const QByteArray &bloco)
{
    QString r;
    for (int i = 0; i < bloco.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bloco.at(i));
        // The bytes 'A', 0x1B, '\\' render as A, \x1B and \\, with each escape written as two
        // uppercase hex digits.
        if (c == '\\')
            r += QLatin1String("\\\\");
        else if (c >= 0x20 && c < 0x7F)
            r += QLatin1Char(char(c));
        else
            r += QStringLiteral("\\x") + QString::number(c, 16).rightJustified(2, QLatin1Char('0')).toUpper();
        // The '>' has just been appended, so "<br>" is matched across the escaped text; LF is
        // written as \x0A and then followed by a real line break.
        if (c == 0x0A || (c == '>' && r.endsWith(QLatin1String("<br>"))))
            r += QLatin1Char('\n');
    }
    return r;
}

bool confereGolden(const QString &pasta, const QString &nome, const QByteArray &bloco, QString *erro)
{
    const QString caminho = BancoTeste::arquivoProjeto(pasta + QLatin1Char('/') + nome + QStringLiteral(".txt"));
    const QString atual = blocoLegivel(bloco);
    // Only the exact value "1" writes; any other value compares.
    if (qEnvironmentVariable("ZQ_GRAVAR_GOLDEN") == QLatin1String("1")) {
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            *erro = QStringLiteral("não gravou %1").arg(caminho);
            return false;
        }
        f.write(atual.toUtf8());
        return true;
    }
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        *erro = QStringLiteral("golden ausente: %1 (ZQ_GRAVAR_GOLDEN=1 grava)").arg(caminho);
        return false;
    }
    const QString esperado = QString::fromUtf8(f.readAll());
    if (esperado == atual)
        return true;
    const QStringList a = atual.split(QLatin1Char('\n'));
    const QStringList b = esperado.split(QLatin1Char('\n'));
    // value() returns an empty string past the end, so extra lines in either file are reported
    // against an empty line.
    for (int i = 0; i < qMax(a.size(), b.size()); ++i) {
        if (a.value(i) != b.value(i)) {
            *erro = QStringLiteral("%1, linha %2:\n  obtido:   %3\n  esperado: %4")
                        .arg(nome)
                        .arg(i + 1)
                        .arg(a.value(i), b.value(i));
            break;
        }
    }
    return false;
}
