// Free functions between the windows and their data: the word-by-word `like` filter,
// the postal base choice, small settings readers, model look-ups, the ";" file reader,
// markup, DOM and JSON helpers, the cash-closing statements and a few system tests.
#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QAbstractItemModel;
class QSqlQuery;
class QSqlQueryModel;
class QStandardItemModel;

// --- SQL `like` filter over the words of a search text -------------------------------
//
// Every blank-separated word must occur somewhere in the column. The words are bound as
// values, never pasted into the statement, and "%" or "_" typed by the user match
// themselves. Usage:
//
//     const FiltroLike f = filtroLike(texto, "cliente.nome");
//     QSqlQuery q;
//     q.prepare("select ... from cliente where (" + f.condicao + ") and ativo=1 ...");
//     f.aplicar(q);                 // binds :palavra0, :palavra1 ...
//     q.bindValue(":outro", ...);   // the caller's own placeholders
//     q.exec();
//
// When one statement holds two filters, give them different prefixes
// (filtroLike(a, "x.nome", "nome"), filtroLike(b, "y.obs", "obs")).
// An apostrophe separates words like a blank; an empty text (or two blanks in a row)
// gives a condition that matches every non-null value.
struct FiltroLike
{
    QString condicao;                       // "col like :palavra0 escape '!' and ..."
    QList<QPair<QString, QString>> valores; // (":palavra0", "%ana%"), ...

    // Binds every value onto a query prepared with condicao.
    void aplicar(QSqlQuery &q) const;
};
FiltroLike filtroLike(const QString &texto, const QString &coluna, const QString &prefixo = QStringLiteral("palavra"));

// Binds each value under its marker (":nome") onto a prepared query.
void vincularValores(QSqlQuery &q, const QVariantMap &valores);

// The value of a `like` pattern in which every character of the text stands for itself
// (escape character "!"; the statement must say "escape '!'"). Used by filtroLike.
QString escapaLike(const QString &texto);
// "%" + escapaLike(texto) + "%": a column containing the text, character for character.
// Every pattern built from typed text uses it, with "like :x escape '!'" in the statement.
QString padraoContem(const QString &texto);

// True when the postal base setting selects the cepbr_ tables (non-empty and not "CEPORG").
bool usaCepNovo(const QString &base);

// --- Model look-ups -----------------------------------------------------------------

// True when the column of some row holds exactly the text.
bool existeTextoModelo(const QString &texto, const QAbstractItemModel *modelo, int coluna);
// The names (column colunaNome) of the rows whose column colunaMascara has a bit of the mask,
// joined by ", ".
QString listaNomesMascara(int mascara, const QAbstractItemModel *modelo, int colunaNome, int colunaMascara);
// Rows of an order-lines model whose column (the entry moment) equals the key.
int contaLinhasChave(int chave, const QAbstractItemModel *modelo, int coluna);
// The columns of an order-lines model comparaItens reads.
struct ColunasItensRepetidos
{
    int chave;   // the moment the line entered: the lines of one item share it
    int idPreco; // the price entry
    int obs;
    int preco;
};
// True when the lines entered at moment B repeat those entered at moment A (same price
// entry, remark and price, row for row).
bool comparaItens(int chaveA, int chaveB, const QAbstractItemModel *modelo, const ColunasItensRepetidos &colunas);

// --- ";"-separated files ------------------------------------------------------------

// Appends one model row per line of the file, one item per cell. Double quotes protect
// separators and line ends; a doubled quote stands for one. The text is UTF-8 (with or
// without its mark) or Windows-1252, as spreadsheets on Brazilian Windows save it. False,
// the model as it was and `erro` saying why in Portuguese, for a file that cannot be read,
// holds a zero byte or is text in neither encoding. Each call starts clean.
bool lerCSV(const QString &arquivo, QStandardItemModel *modelo, QString *erro = nullptr);
// The text of a file's bytes, decoded as lerCSV decodes them; false (with the reason)
// when they are not text in one of its encodings.
bool decodificaTextoArquivo(const QByteArray &bytes, QString *texto, QString *erro = nullptr);
// A field of a written ";" file: between double quotes with the inner ones doubled, which
// lerCSV reads back as it was.
QString aspasCsv(QString texto);
// The same, but only when the text holds ";", a double quote or a line break.
QString campoCsv(const QString &texto);

// --- Markup (order view) ------------------------------------------------------------

// "<tag attr=\"value\">text"; text and value are escaped (& < > ").
QString xmlAbreTag(const QString &tag, const QString &texto = QString(), const QString &atributo = QString(),
                   const QString &valor = QString());
QString xmlFechaTag(const QString &tag);
QString xmlElemento(const QString &tag, const QString &texto = QString(), const QString &atributo = QString(),
                    const QString &valor = QString());

// --- DOM (fiscal coupon XML) --------------------------------------------------------

// Largest XML document and deepest nesting the program reads from a file or a peer.
constexpr qint64 XML_MAX_BYTES = 16 * 1024 * 1024;
constexpr int XML_MAX_PROFUNDIDADE = 64;
// Builds the tree of an XML that came from outside (a file, a device, a peer) only once a
// stream reader has seen it whole: no larger than maxBytes, nested no deeper than
// maxProfundidade, well formed and without a document type declaration. False, with the
// reason in Portuguese in `erro`, otherwise; `doc` is then left empty.
bool lerXml(const QByteArray &bytes, QDomDocument *doc, QString *erro = nullptr, qint64 maxBytes = XML_MAX_BYTES,
            int maxProfundidade = XML_MAX_PROFUNDIDADE);
// The same for a file, whose size is checked before it is read.
bool lerXmlArquivo(const QString &caminho, QDomDocument *doc, QString *erro = nullptr, qint64 maxBytes = XML_MAX_BYTES,
                   int maxProfundidade = XML_MAX_PROFUNDIDADE);

QDomElement criaElemento(QDomDocument &doc, QDomNode &pai, const QString &tag, const QString &texto = QString(),
                         const QString &atributo = QString(), const QString &valor = QString());
// From the first descendant element with the tag; empty when there is none.
QString lerAtributo(const QDomElement &elemento, const QString &tag, const QString &atributo);
QString lerTextoElemento(const QDomElement &elemento, const QString &tag);
// The customer's CPF or CNPJ that a CF-e's dest carries; empty without one.
QString lerDocumentoDestinatario(const QDomElement &raiz);

// --- JSON (a missing member or one of another kind gives the empty value) -----------

QString lerJsonTexto(const QString &chave, const QJsonDocument &doc);
QJsonArray lerJsonArray(const QString &chave, const QJsonDocument &doc);
QString lerValorTexto(const QString &chave, const QJsonValue &valor);
bool lerValorBool(const QString &chave, const QJsonValue &valor);

// --- Cash closing -------------------------------------------------------------------

// The columns of lerFechamentoCaixa, in their order.
namespace ColunaFechamentoTurno {
enum : int {
    Id,
    HorAbertura, // epoch seconds
    Horario,     // the closing's, epoch seconds
    DataAbertura,
    HoraAbertura,
    DataFechamento,
    HoraFechamento,
    Quantas // not a column: how many there are
};
} // namespace ColunaFechamentoTurno
// The columns of lerTotaisCategoria, in their order.
namespace ColunaTotalCategoria {
enum : int {
    Categoria,
    Tamanho,
    Total,
    Quantas // not a column: how many there are
};
} // namespace ColunaTotalCategoria
// The closing row with its opening and closing date and time columns.
bool lerFechamentoCaixa(int idFechamento, QSqlQueryModel *modelo);
// Quantities sold by category and size during the shift, smallest first; an open shift
// (both moments equal) counts every line since its opening. Lines of cancelled orders
// (status 32 and 32384) and lines without an order are left out.
bool lerTotaisCategoria(int idFechamento, qint64 abertura, qint64 fechamento, QSqlQueryModel *modelo);

// --- System -------------------------------------------------------------------------

bool arquivoExiste(const QString &caminho);
// True when "COM" (any case) occurs with at least one character after it.
bool ehPortaCOM(const QString &porta);
// 2 Windows, 1 Debian or Linux Mint, 0 anything else.
int tipoSistema();
// The host part of a printer name "printer:host"; empty without ":".
QString hostDaEspec(const QString &espec);
// True when both printer choices name a host and the hosts differ.
bool hostsDiferentes(const QString &especA, const QString &especB);
// First non-loopback IPv4 address, else "127.0.0.1".
QString lerIpLocal();
