/*
 * Helpers used between the windows and their data: parameterised `like` filters, scans of item
 * models, a ";" file reader with an encoding check, markup, DOM and JSON readers, the two
 * cash-closing queries and a few system tests. The functions keep no state among themselves. A ";"
 * file flows from lerCSV through decodificaTextoArquivo, which turns the bytes into text or
 * refuses them, and then cell by cell through fechaCelulaCSV into the model. An outside XML goes
 * from lerXmlArquivo to lerXml, where a stream reader checks size, depth, form and type
 * declaration before the DOM tree is built. A FiltroLike's condicao must already be in the
 * prepared statement when aplicar binds its values.
 */
#include "core/utilitarios.h"
#include "core/codigos.h"

#include "core/configconexao.h"
#include "core/registro.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QSysInfo>
#include <QTextCodec>
#include <QXmlStreamReader>

void FiltroLike::aplicar(QSqlQuery &q) const
{
    // The markers come from filtroLike and must match those in the prepared statement; binding is
    // by name, so the order of the list does not matter.
    for (const auto &v : valores)
        q.bindValue(v.first, v.second);
}

void vincularValores(QSqlQuery &q, const QVariantMap &valores)
{
    // Each key must be the full marker, colon included, as it appears in the prepared statement.
    for (auto v = valores.cbegin(); v != valores.cend(); ++v)
        q.bindValue(v.key(), v.value());
}

QString escapaLike(const QString &texto)
{
    QString r;
    // The extra room covers a few escapes without a reallocation; a longer result simply grows.
    r.reserve(texto.size() + 4);
    for (const QChar c : texto) {
        // The escape character itself is escaped too, so "50%_off!" becomes "50!%!_off!!" and each
        // of those characters matches only itself under "escape '!'".
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            r.append(QLatin1Char('!'));
        r.append(c);
    }
    return r;
}

QString padraoContem(const QString &texto)
{
    return QLatin1Char('%') + escapaLike(texto) + QLatin1Char('%');
}

FiltroLike filtroLike(const QString &texto, const QString &coluna, const QString &prefixo)
{
    FiltroLike f;
    QString t = texto;
    // The apostrophe becomes a blank, so "d'ávila" is searched as the two words "d" and "ávila".
    t.replace(QLatin1Char('\''), QLatin1Char(' '));
    // "ana  maria" splits into "ana", "" and "maria"; the empty word gives the pattern "%%", which
    // every non-null value matches, so it does not narrow the search.
    const QStringList palavras = t.split(QLatin1Char(' ')); // empty parts are kept
    QStringList condicoes;
    for (int i = 0; i < palavras.size(); ++i) {
        // With the default prefix, word i is bound as ":palavra0", ":palavra1" and so on; a second
        // filter in the same statement needs another prefix so that its markers do not clash.
        const QString marca = QStringLiteral(":%1%2").arg(prefixo).arg(i);
        // An explicit escape character keeps the meaning whatever the server's sql_mode.
        condicoes << QStringLiteral("%1 like %2 escape '!'").arg(coluna, marca);
        f.valores.append({marca, padraoContem(palavras.at(i))});
    }
    // For "ana maria" on cliente.nome this gives "cliente.nome like :palavra0 escape '!' and
    // cliente.nome like :palavra1 escape '!'", with "%ana%" and "%maria%" as the bound values.
    f.condicao = condicoes.join(QStringLiteral(" and "));
    return f;
}

bool usaCepNovo(const QString &base)
{
    return !base.isEmpty() && base != QLatin1String("CEPORG");
}

bool existeTextoModelo(const QString &texto, const QAbstractItemModel *modelo, int coluna)
{
    if (!modelo)
        return false;
    // Comparison is exact and case-sensitive, made on the cell's display data converted to text.
    for (int r = 0; r < modelo->rowCount(); ++r)
        if (modelo->index(r, coluna).data().toString() == texto)
            return true;
    return false;
}

QString listaNomesMascara(int mascara, const QAbstractItemModel *modelo, int colunaNome, int colunaMascara)
{
    QStringList nomes;
    if (modelo)
        for (int r = 0; r < modelo->rowCount(); ++r)
            if (modelo->index(r, colunaMascara).data().toInt() & mascara)
                nomes << modelo->index(r, colunaNome).data().toString();
    return nomes.join(QStringLiteral(", "));
}

// Returns 0 for a null model or a key found in no row.
int contaLinhasChave(int chave, const QAbstractItemModel *modelo, int coluna)
{
    int n = 0;
    if (modelo)
        for (int r = 0; r < modelo->rowCount(); ++r)
            if (modelo->index(r, coluna).data().toInt() == chave)
                ++n;
    return n;
}

bool comparaItens(int chaveA, int chaveB, const QAbstractItemModel *modelo, const ColunasItensRepetidos &colunas)
{
    if (!modelo)
        return false;
    // Different line counts under the two keys rule out a repeat before any cell is compared.
    const int nA = contaLinhasChave(chaveA, modelo, colunas.chave);
    if (nA != contaLinhasChave(chaveB, modelo, colunas.chave))
        return false;
    auto celula = [modelo](int r, int c) { return modelo->index(r, c).data(); };
    const int linhas = modelo->rowCount();
    int iguais = 0;
    // For each row under key A, only the rows after it under key B are compared. iguais counts the
    // pairs that agree on price entry, remark and price. Rows a1, a2 followed by b1, b2, with a1
    // matching b1 and a2 matching b2, give 2, which equals nA.
    for (int i = 0; i < linhas; ++i) {
        if (celula(i, colunas.chave).toInt() != chaveA)
            continue;
        for (int m = i + 1; m < linhas; ++m) {
            if (celula(m, colunas.chave).toInt() != chaveB)
                continue;
            if (celula(i, colunas.idPreco).toInt() == celula(m, colunas.idPreco).toInt()
                && celula(i, colunas.obs).toString() == celula(m, colunas.obs).toString()
                && celula(i, colunas.preco).toString() == celula(m, colunas.preco).toString())
                ++iguais;
        }
    }
    return iguais == nA;
}

namespace {

// Ends a cell at a separator. Inside an open quote the separator belongs to the cell.
void fechaCelulaCSV(QString &celula, QChar separador, QList<QStandardItem *> &linha, QStandardItemModel *modelo)
{
    // An odd count of quotes means a quoted field is still open, so the ";" or line end is kept as
    // text and the cell keeps growing. For `"a;b";c`, the first ";" leaves the cell as `"a;`, and
    // the second, with two quotes seen, closes it as a;b.
    if (celula.count(QLatin1Char('"')) % 2 != 0) {
        celula.append(separador);
        return;
    }
    // Only a pair of outer quotes is stripped; a cell that is merely quoted in the middle keeps
    // its quotes, apart from the doubled ones undone just below.
    if (celula.size() >= 2 && celula.startsWith(QLatin1Char('"')) && celula.endsWith(QLatin1Char('"')))
        celula = celula.mid(1, celula.size() - 2);
    celula.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    linha.append(new QStandardItem(celula));
    // Only the line end closes the row and hands it to the model, which then owns its items; a ";"
    // just adds the cell to the row being built.
    if (separador != QLatin1Char(';')) {
        modelo->appendRow(linha);
        linha.clear();
    }
    celula.clear();
}

} // namespace

namespace {

// The line (from 1) of a position of the text.
int linhaDe(const QString &texto, int posicao)
{
    return int(texto.leftRef(posicao).count(QLatin1Char('\n'))) + 1;
}

// A character no text file of ours holds: a control other than tab and line ends (a C1
// control is what a Windows-1252 byte read as UTF-8 would leave), or the replacement
// character some program left where it lost a letter.
int caractereEstranho(const QString &texto)
{
    for (int i = 0; i < texto.size(); ++i) {
        const ushort c = texto.at(i).unicode();
        // Tab, line feed and carriage return are the only controls below 0x20 that are let
        // through; DEL (0x7f) falls in the same range as the C1 controls.
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0x7f && c <= 0x9f) || c == 0xfffd)
            return i;
    }
    return -1;
}

bool utf8Valido(const QByteArray &bytes, QString *texto)
{
    QTextCodec::ConverterState estado;
    *texto = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &estado);
    // invalidChars counts malformed sequences, while remainingChars counts the bytes of a sequence
    // cut short at the end. Either one makes the bytes not UTF-8, even though the text has still
    // been filled in.
    return estado.invalidChars == 0 && estado.remainingChars == 0;
}

} // namespace

bool decodificaTextoArquivo(const QByteArray &bytes, QString *texto, QString *erro)
{
    const auto recusa = [erro](const QString &motivo) {
        if (erro)
            *erro = motivo;
        return false;
    };
    // Cleared first, so on every refusal the caller gets an empty text; it is only set once all
    // the checks below have passed.
    texto->clear();
    // A zero byte is tested before any decoding, and its line is counted on the raw bytes.
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        return recusa(QStringLiteral("O arquivo contém bytes nulos (linha %1) e não é um texto.\n"
                                     "Salve a planilha como CSV e tente de novo.")
                          .arg(bytes.left(zero).count('\n') + 1));
    static const QByteArray marcaUtf8("\xEF\xBB\xBF");
    QString t;
    if (bytes.startsWith(marcaUtf8)) {
        // The three mark bytes are left out before decoding, so the text does not start with
        // U+FEFF.
        if (!utf8Valido(bytes.mid(marcaUtf8.size()), &t))
            return recusa(QStringLiteral("O arquivo diz ser UTF-8, mas tem caracteres que não são UTF-8.\n"
                                         "Salve a planilha como CSV UTF-8 e tente de novo."));
    } else if (!utf8Valido(bytes, &t)) {
        // Not UTF-8: the spreadsheet default on Brazilian Windows, whose five unused bytes
        // mean the file is something else.
        for (const char b : bytes) {
            const uchar u = uchar(b);
            if (u == 0x81 || u == 0x8d || u == 0x8f || u == 0x90 || u == 0x9d)
                return recusa(QStringLiteral("O arquivo não é um texto em UTF-8 nem em Windows-1252.\n"
                                             "Salve a planilha como CSV e tente de novo."));
        }
        // Reached only when the bytes are not valid UTF-8 and none of the five bytes above
        // appears.
        t = QTextCodec::codecForName("windows-1252")->toUnicode(bytes);
    }
    // This runs for both encodings, after decoding. The replacement character gets a message of
    // its own because it means a letter was already lost before this program read the file.
    const int estranho = caractereEstranho(t);
    if (estranho >= 0) {
        if (t.at(estranho).unicode() == 0xfffd)
            return recusa(
                QString::fromUtf8("O arquivo tem o caractere \"\xEF\xBF\xBD\" na linha %1: alguma letra já se "
                                  "perdeu nele.\nCorrija o arquivo e tente de novo.")
                    .arg(linhaDe(t, estranho)));
        return recusa(QStringLiteral("O arquivo tem um caractere de controle na linha %1 e não é um texto CSV.\n"
                                     "Salve a planilha como CSV e tente de novo.")
                          .arg(linhaDe(t, estranho)));
    }
    *texto = t;
    return true;
}

bool lerCSV(const QString &arquivo, QStandardItemModel *modelo, QString *erro)
{
    // A null model is refused without filling erro.
    if (!modelo)
        return false;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível abrir o arquivo %1.").arg(arquivo);
        return false;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    QString texto;
    // Decoding comes before anything is added, so a refused file leaves the model untouched.
    if (!decodificaTextoArquivo(bytes, &texto, erro)) {
        qCWarning(lcCore) << "lerCSV: arquivo recusado" << QFileInfo(arquivo).fileName();
        return false;
    }
    // Line ends become "\n" alone, so Windows line breaks split rows the same way; a "\r" inside a
    // quoted cell is removed as well.
    texto.remove(QLatin1Char('\r'));

    QList<QStandardItem *> linha;
    QString celula;
    const int n = texto.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char(';') || c == QLatin1Char('\n')) {
            fechaCelulaCSV(celula, c, linha, modelo);
        } else if (i == n - 1) {
            celula.append(c);
            fechaCelulaCSV(celula, QLatin1Char('\n'), linha, modelo);
        } else {
            celula.append(c);
        }
    }
    // A file that ends right after a ";" still hands its last row over, as a line end would.
    if (n > 0 && texto.at(n - 1) == QLatin1Char(';') && celula.isEmpty()) {
        fechaCelulaCSV(celula, QLatin1Char('\n'), linha, modelo);
    }
    // Whatever an open quote left unfinished is dropped here, not carried to the next call.
    qDeleteAll(linha);
    return true;
}

QString aspasCsv(QString texto)
{
    // The text is taken by value, so replace works on a copy. For example, a"b becomes "a""b",
    // which fechaCelulaCSV reads back as a"b.
    return QLatin1Char('"') + texto.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString campoCsv(const QString &texto)
{
    // Any text without these four characters is written as it stands.
    if (texto.contains(QLatin1Char(';')) || texto.contains(QLatin1Char('"')) || texto.contains(QLatin1Char('\n'))
        || texto.contains(QLatin1Char('\r')))
        return aspasCsv(texto);
    return texto;
}

QString xmlAbreTag(const QString &tag, const QString &texto, const QString &atributo, const QString &valor)
{
    QString r = QLatin1Char('<') + tag;
    // Only the text and the attribute value are escaped; the tag and the attribute name are
    // written as given.
    if (!atributo.isEmpty())
        r += QLatin1Char(' ') + atributo + QStringLiteral("=\"") + valor.toHtmlEscaped() + QLatin1Char('"');
    return r + QLatin1Char('>') + texto.toHtmlEscaped();
}

QString xmlFechaTag(const QString &tag)
{
    return QStringLiteral("</") + tag + QLatin1Char('>');
}

QString xmlElemento(const QString &tag, const QString &texto, const QString &atributo, const QString &valor)
{
    return xmlAbreTag(tag, texto, atributo, valor) + xmlFechaTag(tag);
}

bool lerXml(const QByteArray &bytes, QDomDocument *doc, QString *erro, qint64 maxBytes, int maxProfundidade)
{
    *doc = QDomDocument();
    const auto recusa = [erro](const QString &motivo) {
        if (erro)
            *erro = motivo;
        qCWarning(lcCore) << "lerXml: recusado:" << motivo;
        return false;
    };
    // Size is checked before any parsing, and the reported KB is rounded up: one byte over 16 MB
    // shows as 16385 KB against 16384.
    if (bytes.size() > maxBytes)
        return recusa(QStringLiteral("O XML tem %1 KB, mais que os %2 KB aceitos.")
                          .arg((bytes.size() + 1023) / 1024)
                          .arg(maxBytes / 1024));
    // The tree builder descends once per level: a document nested deep enough would use up
    // the stack. The stream reader walks it flat first.
    QXmlStreamReader leitor(bytes);
    int profundidade = 0;
    while (!leitor.atEnd()) {
        switch (leitor.readNext()) {
        case QXmlStreamReader::StartElement:
            // The counter rises on each opening tag, so with the default limit 64 nested levels
            // pass and the 65th is refused.
            if (++profundidade > maxProfundidade)
                return recusa(QStringLiteral("O XML tem mais de %1 níveis de elementos, um dentro do outro.")
                                  .arg(maxProfundidade));
            break;
        case QXmlStreamReader::EndElement:
            --profundidade;
            break;
        case QXmlStreamReader::DTD:
            // Invoices and coupons declare no type; a declaration could define entities.
            return recusa(QStringLiteral("O XML tem uma declaração de tipo de documento (DOCTYPE), que não é aceita."));
        default:
            break;
        }
    }
    // The loop ends on the first parse error, because atEnd is then true, so the error is read
    // here with its position.
    if (leitor.hasError())
        return recusa(QStringLiteral("O XML não está bem formado (linha %1, coluna %2).")
                          .arg(leitor.lineNumber())
                          .arg(leitor.columnNumber()));
    QString mensagem;
    int linha = 0, coluna = 0;
    // The tree builder parses the same bytes a second time. A failure here clears doc again, so a
    // partly built tree is never left behind.
    if (!doc->setContent(bytes, &mensagem, &linha, &coluna)) {
        *doc = QDomDocument();
        return recusa(QStringLiteral("O XML não está bem formado (linha %1, coluna %2).").arg(linha).arg(coluna));
    }
    return true;
}

bool lerXmlArquivo(const QString &caminho, QDomDocument *doc, QString *erro, qint64 maxBytes, int maxProfundidade)
{
    *doc = QDomDocument();
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível abrir o arquivo %1.").arg(caminho);
        return false;
    }
    // The size comes from the file itself, so a large file is refused before any of it is read.
    if (f.size() > maxBytes) {
        if (erro)
            *erro = QStringLiteral("O arquivo %1 tem %2 KB, mais que os %3 KB aceitos para um XML.")
                        .arg(QFileInfo(caminho).fileName())
                        .arg((f.size() + 1023) / 1024)
                        .arg(maxBytes / 1024);
        return false;
    }
    // Reading one byte past the limit lets lerXml's own size test catch a file that grew after the
    // check above.
    return lerXml(f.read(maxBytes + 1), doc, erro, maxBytes, maxProfundidade);
}

QDomElement criaElemento(QDomDocument &doc, QDomNode &pai, const QString &tag, const QString &texto,
                         const QString &atributo, const QString &valor)
{
    QDomElement e = doc.createElement(tag);
    if (!atributo.isEmpty())
        e.setAttribute(atributo, valor);
    // A text node is added even for empty text.
    e.appendChild(doc.createTextNode(texto));
    pai.appendChild(e);
    return e;
}

QString lerAtributo(const QDomElement &elemento, const QString &tag, const QString &atributo)
{
    // elementsByTagName searches every descendant in document order, not only the direct children;
    // at(0) on an empty list gives a null node, which turns the result into an empty string.
    const QDomElement e = elemento.elementsByTagName(tag).at(0).toElement();
    return e.isNull() ? QString() : e.attribute(atributo);
}

QString lerTextoElemento(const QDomElement &elemento, const QString &tag)
{
    const QDomElement e = elemento.elementsByTagName(tag).at(0).toElement();
    return e.isNull() ? QString() : e.text();
}

QString lerDocumentoDestinatario(const QDomElement &raiz)
{
    QString documento;
    const QDomNodeList destinos = raiz.elementsByTagName(QStringLiteral("dest"));
    // Each dest overwrites the result, so the last one decides. Within a dest, CPF wins over CNPJ,
    // and a last dest with neither yields an empty result even if an earlier one had a value.
    for (int i = 0; i < destinos.size(); ++i) {
        const QDomElement dest = destinos.at(i).toElement();
        documento = lerTextoElemento(dest, QStringLiteral("CPF"));
        if (documento.isEmpty())
            documento = lerTextoElemento(dest, QStringLiteral("CNPJ"));
    }
    return documento;
}

QString lerJsonTexto(const QString &chave, const QJsonDocument &doc)
{
    return doc.object().value(chave).toString();
}

QJsonArray lerJsonArray(const QString &chave, const QJsonDocument &doc)
{
    return doc.object().value(chave).toArray();
}

QString lerValorTexto(const QString &chave, const QJsonValue &valor)
{
    return valor.toObject().value(chave).toString();
}

bool lerValorBool(const QString &chave, const QJsonValue &valor)
{
    return valor.toObject().value(chave).toBool();
}

bool lerFechamentoCaixa(int idFechamento, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_fechacaixa, hor_abertura, horario, "
                             "DATE_FORMAT(FROM_UNIXTIME(hor_abertura), '%d/%m/%Y') AS 'Data Abertura', "
                             "TIME_FORMAT(FROM_UNIXTIME(hor_abertura), '%H:%i:%s') AS 'Hora Abertura', "
                             "DATE_FORMAT(FROM_UNIXTIME(horario), '%d/%m/%Y') AS 'Data Fechamento', "
                             "TIME_FORMAT(FROM_UNIXTIME(horario), '%H:%i:%s') AS 'Hora Fechamento' "
                             "from fechamentocaixa where id_fechacaixa=:idfecha"));
    q.bindValue(QStringLiteral(":idfecha"), idFechamento);
    // When the statement fails, the model keeps whatever query it had before.
    if (!q.exec())
        return false;
    // With a null model the statement still runs, and the return value only reports whether it
    // succeeded.
    if (modelo)
        modelo->setQuery(q);
    return true;
}

bool lerTotaisCategoria(int idFechamento, qint64 abertura, qint64 fechamento, QSqlQueryModel *modelo)
{
    // A shift not yet closed still has its closing moment equal to its opening. Only lines
    // of orders that stand count: cancelled orders and lines left without one were not sold.
    const QString juncao = abertura == fechamento
        ? QStringLiteral("join pedido_detalhe on hora>hor_abertura ")
        : QStringLiteral("join pedido_detalhe on hora>hor_abertura and hora < horario ");
    QSqlQuery q;
    // sum(qtde/fracao) turns each line into whole units: for example, a line with qtde 1 and
    // fracao 2 counts as half. The left joins keep lines whose menu entry, price, item, size or
    // type is missing, so these are counted under null category and size instead of being dropped.
    // Both time bounds are strict, so a line stamped exactly at the opening second is not counted.
    q.prepare(QStringLiteral("select tipo as Categoria, tamanho as Tamanho, sum(qtde/fracao) as Total "
                             "from fechamentocaixa ")
              + juncao
              + QStringLiteral("join pedido on pedido_detalhe.id_pedido=pedido.id_pedido "
                               "and pedido.status not in (")
              + StatusPedido::anuladosSql()
              + QStringLiteral(") "
                               "left join cardapio on pedido_detalhe.id_cardapio=cardapio.id_cardapio "
                               "left join preco on cardapio.id_preco=preco.id_preco "
                               "left join item on preco.id_item=item.id_item "
                               "left join tamanho on preco.id_tamanho=tamanho.id_tamanho "
                               "left join tipo on item.id_tipo=tipo.id_tipo "
                               "where id_fechacaixa=:idfecha "
                               "group by tipo, tamanho "
                               "order by total, tipo, tamanho"));
    q.bindValue(QStringLiteral(":idfecha"), idFechamento);
    if (!q.exec())
        return false;
    if (modelo)
        modelo->setQuery(q);
    return true;
}

bool arquivoExiste(const QString &caminho)
{
    const QFileInfo fi(caminho);
    const bool existe = fi.exists();
    // A directory exists but is not a file, so it gives false.
    const bool ehArquivo = fi.isFile();
    qCDebug(lcCore) << "arquivoExiste" << caminho << existe << ehArquivo;
    return existe && ehArquivo;
}

bool ehPortaCOM(const QString &porta)
{
    // Only the first occurrence is checked: "COM1" gives true, while "COM" alone gives false.
    const int p = porta.indexOf(QLatin1String("COM"), 0, Qt::CaseInsensitive);
    return p >= 0 && p + 3 < porta.size();
}

int tipoSistema()
{
    const QString tipo = QSysInfo::productType();
    // The names compared are those QSysInfo::productType reports; for example, Ubuntu or macOS
    // fall through to 0.
    if (tipo == QLatin1String("windows"))
        return 2;
    if (tipo == QLatin1String("debian") || tipo == QLatin1String("linuxmint"))
        return 1;
    return 0;
}

QString hostDaEspec(const QString &espec)
{
    if (!espec.contains(QLatin1Char(':')))
        return QString();
    // Only the text between the first and second ":" is returned: "printer:host:x" gives "host",
    // and "printer:" gives an empty string.
    return espec.section(QLatin1Char(':'), 1, 1);
}

bool hostsDiferentes(const QString &especA, const QString &especB)
{
    const QString a = hostDaEspec(especA);
    const QString b = hostDaEspec(especB);
    // A choice with no host, local for instance, never counts as different.
    return !a.isEmpty() && !b.isEmpty() && a != b;
}

QString lerIpLocal()
{
    return ipLocal();
}
