#include "satfalso.h"
#include "caminhos.h"

#include "core/globais.h"
#include "core/configuracoes.h"
#include "fiscal/bibliotecasat.h"

#include <QFile>
#include "support/sessaoteste.h"

namespace {

// Any value outside the four cases gives an empty name.
QString origem(SatFalso::Biblioteca b)
{
    switch (b) {
    case SatFalso::Padrao:
        return QStringLiteral("sat_padrao.so");
    case SatFalso::PadraoIncompleta:
        return QStringLiteral("sat_incompleta.so");
    case SatFalso::Daruma:
        return QStringLiteral("daruma.so");
    case SatFalso::DarumaIncompleta:
        return QStringLiteral("daruma_incompleta.so");
    }
    return QString();
}

// Reverses the library's log escaping: a backslash followed by n, t or r gives a newline, tab or
// CR, and a backslash followed by any other character gives that character. For example, "a\\tb"
// becomes "a", tab, "b" and "\\\\" becomes one backslash. A lone trailing backslash is kept.
QString desfazEscape(const QString &t)
{
    QString r;
    r.reserve(t.size());
    for (int i = 0; i < t.size(); ++i) {
        if (t.at(i) != QLatin1Char('\\') || i + 1 == t.size()) {
            r.append(t.at(i));
            continue;
        }
        const QChar c = t.at(++i);
        r.append(c == QLatin1Char('n')       ? QChar('\n')
                     : c == QLatin1Char('t') ? QChar('\t')
                     : c == QLatin1Char('r') ? QChar('\r')
                                             : c);
    }
    return r;
}

} // namespace

SatFalso::SatFalso()
    : m_log(m_dir.filePath(QStringLiteral("chamadas.log"))), m_sessoes(m_dir.filePath(QStringLiteral("sessoes")))
{
    qputenv("ZQ_SAT_LOG", m_log.toLocal8Bit());
    qputenv("ZQ_SAT_SESSOES", m_sessoes.toLocal8Bit());
    m_variaveis << QStringLiteral("ZQ_SAT_LOG") << QStringLiteral("ZQ_SAT_SESSOES");
}

void SatFalso::esquecerSessoes()
{
    // Without this file, ConsultarNumeroSessao answers 11003 for every session, as a device that
    // never ran them does.
    QFile::remove(m_sessoes);
}

SatFalso::~SatFalso()
{
    for (const QString &v : qAsConst(m_variaveis))
        qunsetenv(v.toLatin1().constData());
}

bool SatFalso::instalar(Biblioteca biblioteca, const QString &diretorio)
{
    const bool daruma = biblioteca == Daruma || biblioteca == DarumaIncompleta;
    const QString destino = QDir(diretorio).filePath(daruma ? QStringLiteral("libDarumaFramework.so")
                                                            : QStringLiteral("libsat.so"));
    // QFile::copy does not overwrite an existing file, so the old copy is removed first.
    QFile::remove(destino);
    return QFile::copy(Caminhos::satFalso() + QLatin1Char('/') + origem(biblioteca), destino);
}

void SatFalso::responder(const QString &funcao, const QString &resposta)
{
    const QString v = QStringLiteral("ZQ_SAT_") + funcao;
    // Setting the same function twice adds its name to m_variaveis twice, and unsetting it twice
    // does no harm.
    qputenv(v.toLatin1().constData(), resposta.toUtf8());
    m_variaveis << v;
}

void SatFalso::infoEstendida(int entrada, const QString &texto)
{
    // For example, infoEstendida(4, t) sets ZQ_SAT_INFO4.
    responder(QStringLiteral("INFO%1").arg(entrada), texto);
}

void SatFalso::saidaLonga(bool ligada)
{
    // The library enables long output only for "1", so "0" turns it off.
    responder(QStringLiteral("LONGO"), ligada ? QStringLiteral("1") : QStringLiteral("0"));
}

QList<QStringList> SatFalso::chamadas() const
{
    QList<QStringList> r;
    QFile f(m_log);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    // Newlines inside arguments are escaped by the library, so each raw line holds exactly one
    // call. Field 0 is the function name, and for the standard interface field 1 is the session
    // number.
    for (const QByteArray &linha : f.readAll().split('\n')) {
        if (linha.isEmpty())
            continue;
        QStringList campos;
        for (const QString &c : QString::fromUtf8(linha).split(QLatin1Char('\t')))
            campos << desfazEscape(c);
        r << campos;
    }
    return r;
}

QList<QStringList> SatFalso::chamadas(const QString &funcao) const
{
    QList<QStringList> r;
    for (const QStringList &c : chamadas())
        if (c.value(0) == funcao)
            r << c;
    return r;
}

QStringList SatFalso::nomes() const
{
    QStringList r;
    for (const QStringList &c : chamadas())
        r << c.value(0);
    return r;
}

void SatFalso::limparRegistro()
{
    QFile::remove(m_log);
}

// The fixed prefix holds 23 digits and n is padded to 21, which makes 44. For example, chave(7)
// ends in twenty zeros followed by 7.
QString SatFalso::chave(int n)
{
    // "CFe" and the 44 digits of a key: state, year and month, CNPJ, model, then the
    // device's serial number, coupon number and check digits stand in for n.
    return QStringLiteral("CFe35250112345678000195599") + QString::number(n).rightJustified(21, QLatin1Char('0'));
}

// The Id attribute carries the key. An empty cpf gives an empty <dest/>, and the total is always
// 10.00.
QByteArray SatFalso::documentoCfe(const QString &chave, const QString &cpf, bool cancelamento)
{
    const QString raiz = cancelamento ? QStringLiteral("CFeCanc") : QStringLiteral("CFe");
    const QString dest = cpf.isEmpty() ? QStringLiteral("<dest/>")
                                       : QStringLiteral("<dest><CPF>%1</CPF></dest>").arg(cpf);
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<%1><infCFe Id=\"%2\" versao=\"0.08\"><ide><cUF>35</cUF><nCFe>000123</nCFe></ide>"
                          "<emit><CNPJ>12345678000195</CNPJ><xNome>Pizzaria Bella Massa — São João</xNome>"
                          "<xFant>Açaí &amp; Pão</xFant></emit>%3"
                          "<total><vCFe>10.00</vCFe></total></infCFe></%1>\n")
        .arg(raiz, chave, dest)
        .toUtf8();
}

// The code is padded to five digits, so 6000 becomes "06000". "<s>" is left for the library to
// replace with the session number. The key is cut from the document between 'Id="' and the next
// quote.
QString SatFalso::resposta(int codigo, const QByteArray &documento, const QString &data)
{
    return QStringLiteral("<s>|%1|0000|Emitido com sucesso|||%2|%3|%4|10.00||assinatura")
        .arg(QString::number(codigo).rightJustified(5, QLatin1Char('0')), QString::fromLatin1(documento.toBase64()),
             data, QString::fromUtf8(documento).section(QLatin1String("Id=\""), 1).section(QLatin1Char('"'), 0, 0));
}

// Returns false at the first step that fails: the "cupons" directory relative to the current
// directory, the copy, or the library search.
bool SatFalso::ligarPadrao()
{
    configuracoes().ambienteSat = QStringLiteral("PRODUCAO");
    configuracoes().versaoLayoutCfe = QStringLiteral("0.08");
    if (!QDir().mkpath(QStringLiteral("cupons")))
        return false;
    configuracoes().dirCupons = QDir::current().absoluteFilePath(QStringLiteral("cupons"));
    if (!instalar(Padrao) || !procurarBibliotecaSat())
        return false;
    modoSatDeTeste(2);
    return true;
}
