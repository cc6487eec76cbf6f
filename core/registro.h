// The program's log: one category per subsystem, named "zelquor.<folder>". Debug lines are
// off unless QT_LOGGING_RULES switches them on (e.g. "zelquor.ifood.debug=true" or
// "zelquor.*.debug=true"); info, warnings and errors are always written.
//
// No line, in any category, carries a CPF/CNPJ, a phone, an address, a customer's name or
// a whole order or fiscal document: those are personal data under the data-protection law
// and logs travel to whoever helps the shop. Log ids, counts and sizes instead, and pass
// what must appear through the masks below.
#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QSqlError>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcAccess)
Q_DECLARE_LOGGING_CATEGORY(lcCash)
Q_DECLARE_LOGGING_CATEGORY(lcCatalogue)
Q_DECLARE_LOGGING_CATEGORY(lcCore)
Q_DECLARE_LOGGING_CATEGORY(lcCustomers)
Q_DECLARE_LOGGING_CATEGORY(lcData)
Q_DECLARE_LOGGING_CATEGORY(lcDelivery)
Q_DECLARE_LOGGING_CATEGORY(lcFiscal)
Q_DECLARE_LOGGING_CATEGORY(lcIfood)
Q_DECLARE_LOGGING_CATEGORY(lcLoyalty)
Q_DECLARE_LOGGING_CATEGORY(lcMainwindow)
Q_DECLARE_LOGGING_CATEGORY(lcMessaging)
Q_DECLARE_LOGGING_CATEGORY(lcOrders)
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcPrinting)
Q_DECLARE_LOGGING_CATEGORY(lcReports)
Q_DECLARE_LOGGING_CATEGORY(lcSales)
Q_DECLARE_LOGGING_CATEGORY(lcStock)
Q_DECLARE_LOGGING_CATEGORY(lcTables)

// "123.456.747-25" → "***.***.*47-25"; a CNPJ keeps its last four digits the same way
// ("**.***.***/**01-23"). Any other text: every digit but the last two becomes "*".
QString mascaraCpf(const QString &documento);
// Only the last four digits stay: "(11)98877-6655" → "(**)*****-6655".
QString mascaraTelefone(const QString &telefone);
// What a log may say about a document, a body or a free text from a customer: its size.
QString resumoDocumento(const QByteArray &documento);
QString resumoDocumento(const QString &texto);
// A database error may quote the row it refused ("Duplicate entry '...'"): those quoted
// values are left out and long digit runs masked; names of tables and keys stay.
QString textoErro(const QSqlError &erro);
QString semDadosPessoais(const QString &texto);
