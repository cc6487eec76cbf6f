/*
 * Defines one logging category per subsystem and the masks that strip personal data from text
 * before it is logged. The masks share two helpers: soDigitos keeps only the digits, and
 * escondeDigitos turns every digit but the last few into "*" while separators and letters stay
 * where they are. mascaraCpf and mascaraTelefone choose how many digits stay from the digit count.
 * semDadosPessoais first blanks quoted values and then masks long digit runs.
 */
#include "core/registro.h"

#include <QRegularExpression>

// QtInfoMsg: debug is off until a rule turns it on.
Q_LOGGING_CATEGORY(lcAccess, "zelquor.access", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCash, "zelquor.cash", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCatalogue, "zelquor.catalogue", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCore, "zelquor.core", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCustomers, "zelquor.customers", QtInfoMsg)
Q_LOGGING_CATEGORY(lcData, "zelquor.data", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDelivery, "zelquor.delivery", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFiscal, "zelquor.fiscal", QtInfoMsg)
Q_LOGGING_CATEGORY(lcIfood, "zelquor.ifood", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLoyalty, "zelquor.loyalty", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMainwindow, "zelquor.mainwindow", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMessaging, "zelquor.messaging", QtInfoMsg)
Q_LOGGING_CATEGORY(lcOrders, "zelquor.orders", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPlatform, "zelquor.platform", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPrinting, "zelquor.printing", QtInfoMsg)
Q_LOGGING_CATEGORY(lcReports, "zelquor.reports", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSales, "zelquor.sales", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStock, "zelquor.stock", QtInfoMsg)
Q_LOGGING_CATEGORY(lcTables, "zelquor.tables", QtInfoMsg)

namespace {

// Replaces every digit of the text but the last `visiveis` with "*"; separators stay.
QString escondeDigitos(const QString &texto, int visiveis)
{
    // The digits are counted first so the second pass knows how many to hide. With 11 digits and
    // visiveis 4, the first 7 become "*". When visiveis is at least the count, none is hidden.
    int digitos = 0;
    for (const QChar c : texto)
        digitos += c.isDigit() ? 1 : 0;
    QString saida = texto;
    int vistos = 0;
    for (QChar &c : saida) {
        if (!c.isDigit())
            continue;
        if (vistos++ < digitos - visiveis)
            c = QLatin1Char('*');
    }
    return saida;
}

QString soDigitos(const QString &texto)
{
    QString d;
    for (const QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}

} // namespace

QString mascaraCpf(const QString &documento)
{
    const QString d = soDigitos(documento);
    if (d.size() == 11)
        return QStringLiteral("***.***.*%1-%2").arg(d.mid(7, 2), d.mid(9, 2));
    if (d.size() == 14)
        return QStringLiteral("**.***.***/**%1-%2").arg(d.mid(10, 2), d.mid(12, 2));
    // Text of neither CPF nor CNPJ length: five or more digits keep the last two, and four or
    // fewer are all hidden.
    return escondeDigitos(documento, d.size() > 4 ? 2 : 0);
}

QString mascaraTelefone(const QString &telefone)
{
    const int digitos = soDigitos(telefone).size();
    // Seven or more digits keep the last four; six or fewer are all hidden.
    return escondeDigitos(telefone, digitos > 6 ? 4 : 0);
}

QString resumoDocumento(const QByteArray &documento)
{
    return QStringLiteral("[%1 bytes]").arg(documento.size());
}

QString resumoDocumento(const QString &texto)
{
    return resumoDocumento(texto.toUtf8());
}

QString semDadosPessoais(const QString &texto)
{
    // The server quotes the refused row's data after these words ("Duplicate entry '...'",
    // "Incorrect integer value: '...'"); the names of tables, keys and columns stay.
    static const QRegularExpression citado(QStringLiteral("\\b(entry|value:?|valor:?) '[^']*'"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Eight or more digits, with the separators of CPF, CNPJ and phones between them.
    static const QRegularExpression numero(QStringLiteral("\\d[\\d.\\-/() ]{6,}\\d"));
    QString saida = texto;
    // \1 keeps the matched word and only the quoted text is replaced, so the message still says
    // what kind of value was refused.
    saida.replace(citado, QStringLiteral("\\1 '…'"));
    QString resultado;
    int inicio = 0;
    auto it = numero.globalMatch(saida);
    while (it.hasNext()) {
        const auto m = it.next();
        resultado += saida.mid(inicio, m.capturedStart() - inicio);
        const QString trecho = m.captured();
        // The pattern counts separators toward its length, so the digits are counted again.
        // "12.345-67" matches but has only 7 digits and stays as it is; "123.456.789-09" keeps
        // only its last two digits.
        resultado += soDigitos(trecho).size() >= 8 ? escondeDigitos(trecho, 2) : trecho;
        inicio = m.capturedEnd();
    }
    resultado += saida.mid(inicio);
    return resultado;
}

QString textoErro(const QSqlError &erro)
{
    return semDadosPessoais(erro.text());
}
