// Supplier invoices into open lines, and the size field taken out of the lines' codes.
#include "stock/janelas/entrada.h"
#include "ui_entrada.h"

#include "catalogue/servicocatalogo.h"
#include "core/integracoes.h"
#include "core/janelas/dialogos.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/utilitarios.h"
#include "data/qu_relatorios.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {
// Title shared by every message box of the invoice read and of the size removal.
const QString TITULO_XML = QStringLiteral("Leitura de XML");

// Invoice numbers use "." for decimals and no grouping; anything else reads as 0.
double decimal(const QString &texto)
{
    bool ok = false;
    // Spaces around the number are dropped first, so " 3.5\n" reads 3.5, while "3,5" or an empty
    // text reads 0.
    const double v = texto.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

// Returns the first element with that tag at any depth below e; when there is none, it returns a
// null element.
QDomElement primeiro(const QDomElement &e, const QString &tag)
{
    return e.elementsByTagName(tag).at(0).toElement();
}
} // namespace

QString Entrada::numeroNota(const QDomElement &raiz)
{
    // The number is taken from nNF, and only when that is empty from nCFe.
    const QString nfe = lerTextoElemento(raiz, QStringLiteral("nNF"));
    return nfe.isEmpty() ? lerTextoElemento(raiz, QStringLiteral("nCFe")) : nfe;
}

// Builds one LinhaNota per det element, in document order; quantity and unit cost become numbers,
// while every tax field stays as the text found.
QList<Entrada::LinhaNota> Entrada::linhasNota(const QDomElement &raiz)
{
    QList<LinhaNota> linhas;
    const QDomNodeList dets = raiz.elementsByTagName(QStringLiteral("det"));
    for (int i = 0; i < dets.size(); ++i) {
        const QDomElement det = dets.at(i).toElement();
        // Groups are looked into by their exact names: PIS, not PISAliq.
        const QDomElement icms = primeiro(det, QStringLiteral("ICMS"));
        const QDomElement pis = primeiro(det, QStringLiteral("PIS"));
        const QDomElement cofins = primeiro(det, QStringLiteral("COFINS"));
        LinhaNota l;
        l.cean = lerTextoElemento(det, QStringLiteral("cProd"));
        l.descricao = lerTextoElemento(det, QStringLiteral("xProd"));
        // Quantity and cost go through decimal, so a malformed value becomes 0 instead of stopping
        // the read.
        l.qtde = decimal(lerTextoElemento(det, QStringLiteral("qCom")));
        l.custo = decimal(lerTextoElemento(det, QStringLiteral("vUnCom")));
        l.ncm = lerTextoElemento(det, QStringLiteral("NCM"));
        l.cfop = lerTextoElemento(det, QStringLiteral("CFOP"));
        // The search under ICMS is deep, so CSOSN and orig are found inside whichever subgroup of
        // ICMS holds them.
        l.csosn = lerTextoElemento(icms, QStringLiteral("CSOSN"));
        l.orig = lerTextoElemento(icms, QStringLiteral("orig"));
        l.pisCst = lerTextoElemento(pis, QStringLiteral("CST"));
        l.pisPerc = lerTextoElemento(pis, QStringLiteral("pPIS"));
        l.pisValor = lerTextoElemento(pis, QStringLiteral("vPIS"));
        l.cofinsCst = lerTextoElemento(cofins, QStringLiteral("CST"));
        l.cofinsPerc = lerTextoElemento(cofins, QStringLiteral("pCOFINS"));
        l.cofinsValor = lerTextoElemento(cofins, QStringLiteral("vCOFINS"));
        linhas << l;
    }
    return linhas;
}

void Entrada::on_pushButton_ajuste_2_clicked()
{
    // Chooses the file, checks it opens, parses it, asks before reading an invoice number already
    // read, hands the lines to ServicoEstoque and reports by the status it answers.
    const QString arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir arquivo XML"), QDir::currentPath(),
                                                         QStringLiteral("XML (*.xml)"));
    if (arquivo.isEmpty())
        return;
    // Opened only to learn that it can be read, then closed at once; the parse below reads it on
    // its own.
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        QMessageBox::critical(this, QStringLiteral("Abertura Arquivo"), QStringLiteral("Erro na abertura de arquivo!"));
        return;
    }
    f.close();
    // A supplier's file is read flat first: too large or too deeply nested, it is refused
    // before any tree is built.
    QDomDocument doc;
    QString motivo;
    if (!lerXmlArquivo(arquivo, &doc, &motivo)) {
        QMessageBox::critical(this, QStringLiteral("Leitura de Arquivo"),
                              QStringLiteral("Falha na leitura de arquivo!\n%1").arg(motivo));
        return;
    }

    const QDomElement raiz = doc.documentElement();
    const QString numero = numeroNota(raiz);
    // Entering an invoice's lines twice would put its goods into stock twice.
    const int nota = numero.trimmed().toInt();
    // toInt gives 0 for an empty or non-numeric number, so such an invoice is looked up as number
    // 0.
    if (QueryUtility::Relatorios::NotaFiscalLida(nota)
        && !confirma(TITULO_XML, QString::fromUtf8("Nota fiscal %1 já foi lida. Ler novamente?").arg(nota)))
        return;

    // The key that chaveNota gives for this invoice number goes with the write.
    const ResultadoNota r = ServicoEstoque(banco()).lerNota(Relogio::agoraSegundos(), numero, linhasNota(raiz),
                                                            chaveNota.para(nota));
    // Kept only while the outcome is unknown: the next read of the file looks it up first.
    chaveNota.concluir(r.status == StatusEstoque::Falhou && r.erro == textoGravacaoIncerta());
    // A previous attempt already stored this invoice: the list is refreshed and the service's text
    // shown as information, not as an error.
    if (r.status == StatusEstoque::JaGravado) {
        mostrarNotaFiscal(ultimoFiltroNota);
        QMessageBox::information(this, TITULO_XML, r.erro);
        return;
    }
    if (r.status == StatusEstoque::Conflito) {
        QMessageBox::critical(this, TITULO_XML, textoConflito());
        return;
    }
    // A failure tied to a line shows that line number in its own box before the error text.
    if (!r.gravado()) {
        if (r.linhaErro >= 0)
            QMessageBox::critical(this, TITULO_XML, QStringLiteral("Erro de leitura na linha: %1").arg(r.linhaErro));
        QMessageBox::critical(this, TITULO_XML, r.erro);
        return;
    }
    mostrarNotaFiscal(ultimoFiltroNota);
    QMessageBox::information(this, TITULO_XML,
                             QString::fromUtf8("Sucesso na leitura de Nota Fiscal XML!\nVerifique se o tamanho dos "
                                               "itens está no código de referência CEAN"));
}

// The code passes through unchanged to semParte together with the part number n chosen by the
// user.
QString Entrada::cutField(int n, const QString &codigo)
{
    return semParte(codigo, n);
}

// Builds one pair of row id and new code for each row the model has fetched, upper-casing the code
// before the part is cut, and sends them all in one call; the result is that call's success.
bool Entrada::alteraEntrada(int n, QSqlQueryModel *model)
{
    QList<QPair<QVariant, QString>> linhas;
    for (int r = 0; r < model->rowCount(); ++r)
        linhas.append({model->index(r, ColunaEntrada::Id).data(),
                       cutField(n, model->index(r, ColunaEntrada::Cean).data().toString().toUpper())});
    return ServicoEstoque(banco()).alterarCodigosNota(linhas);
}

void Entrada::on_pushButton_retirarTam_clicked()
{
    // Needs invoice lines on screen and a clicked code to show as the example to cut from.
    if (modelEntrada->rowCount() == 0) {
        QMessageBox::critical(this, TITULO_XML, QStringLiteral("Favor efetuar a leitura de Notas Fiscais!"));
        return;
    }
    if (codigoClicado.isEmpty()) {
        QMessageBox::critical(this, TITULO_XML, QString::fromUtf8("Favor selecionar um código de referência"));
        return;
    }
    // With no hook installed n stays 0; a hook answering 0 or less also cancels without a message.
    const auto &escolher = Integracoes::instancia().escolherParteCodigo;
    const int n = escolher ? escolher(codigoClicado) : 0;
    if (n <= 0)
        return;
    if (!confirma(QString::fromUtf8("Retirar Tamanho de referência"),
                  QString::fromUtf8("Confirma retirar o tamanho do código de referência?")))
        return;

    bool ok = false;
    {
        AvisoEspera aviso(QStringLiteral("Alterando registros"), QStringLiteral("Aguarde processamento..."), this,
                          Qt::ApplicationModal);
        ok = alteraEntrada(n, modelEntrada);
    }
    if (ok) {
        mostrarNotaFiscal(ultimoFiltroNota);
        QMessageBox::information(this, QString::fromUtf8("Alteração"), QStringLiteral("Códigos Alterados"));
    } else {
        QMessageBox::critical(this, QString::fromUtf8("Alteração"), QString::fromUtf8("Erro na operação!!!!"));
    }
}
