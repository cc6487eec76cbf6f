/*
 * Serves ViaCEP-style lookups from replies keyed by the decoded middle segments of "/ws/.../json".
 * A standing reply from definirPadrao() overrides everything, malformed paths included. Otherwise
 * a malformed path gets an HTML 400, a scripted key gets its reply, and an unscripted key gets
 * {"erro": true} for one part or [] for more. definirEndereco() keys by the CEP without its dash,
 * matching a request for "/ws/01305000/json".
 */
#include "falsoviacep.h"

#include "delivery/viacep.h"

#include <QJsonDocument>

namespace {

QString chave(const QStringList &partes)
{
    // Parts are joined with a control character, so ["SP", "Sao Paulo"] and the single part "SP
    // Sao Paulo" give different keys.
    return partes.join(QChar(0x1f));
}

QString comTraco(QString cep)
{
    cep.remove(QLatin1Char('-'));
    // "01305000" becomes "01305-000". Any other length comes back with its dashes removed, for
    // example "0130-5" becomes "01305".
    return cep.size() == 8 ? cep.left(5) + QLatin1Char('-') + cep.mid(5) : cep;
}

} // namespace

FalsoViaCep::FalsoViaCep(QObject *parent) : ServidorHttpTeste(certificadoComum(), parent) { }

bool FalsoViaCep::iniciar()
{
    // Refuses to start without a certificate, before any port is opened.
    return !certificadoComum().certificado().isNull() && ServidorHttpTeste::iniciar();
}

void FalsoViaCep::apontar(int tempoLimiteMs)
{
    ViaCep::host = QStringLiteral("127.0.0.1");
    ViaCep::porta = porta();
    ViaCep::autoridadesExtras = {certificadoComum().certificado()};
    ViaCep::tempoLimite = tempoLimiteMs;
}

// Clears the scripts, the standing reply and the recorded requests, so nothing from a previous
// test answers this one.
void FalsoViaCep::reiniciar(int tempoLimiteMs)
{
    apontar(tempoLimiteMs);
    esquecerRespostas();
    limpar();
}

void FalsoViaCep::definir(const QStringList &partes, const RespostaHttp &r)
{
    m_respostas.insert(chave(partes), r);
}

// Every field beyond those passed in has the same fixed value for every address.
QJsonObject FalsoViaCep::endereco(const QString &cep, const QString &logradouro, const QString &bairro,
                                  const QString &localidade, const QString &uf, const QString &complemento)
{
    return QJsonObject{{"cep", comTraco(cep)},
                       {"logradouro", logradouro},
                       {"complemento", complemento},
                       {"bairro", bairro},
                       {"localidade", localidade},
                       {"uf", uf},
                       {"ibge", "3550308"},
                       {"gia", "1004"},
                       {"ddd", "11"},
                       {"siafi", "7107"}};
}

void FalsoViaCep::definirEndereco(const QString &cep, const QString &logradouro, const QString &bairro,
                                  const QString &localidade, const QString &uf, const QString &complemento)
{
    // A request written with the dash ("/ws/01305-000/json") would not match this key.
    definir({QString(cep).remove(QLatin1Char('-'))},
            json(QJsonDocument(endereco(cep, logradouro, bairro, localidade, uf, complemento))));
}

void FalsoViaCep::definirPadrao(const RespostaHttp &r)
{
    m_padrao = r;
    m_temPadrao = true;
}

void FalsoViaCep::esquecerRespostas()
{
    m_respostas.clear();
    m_temPadrao = false;
}

QList<QByteArray> FalsoViaCep::caminhos() const
{
    QList<QByteArray> r;
    for (const PedidoHttp &p : pedidos())
        r << p.caminho;
    return r;
}

RespostaHttp FalsoViaCep::resposta(const PedidoHttp &p)
{
    if (m_temPadrao)
        return m_padrao;
    // "/ws/01305000/json" splits into ["", "ws", "01305000", "json"], so partes is ["01305000"].
    // "/ws/SP/Sao%20Paulo/Augusta/json" gives ["SP", "Sao Paulo", "Augusta"].
    QList<QByteArray> segmentos = p.caminho.split('/');
    if (segmentos.size() < 4 || !segmentos.at(0).isEmpty() || segmentos.at(1) != "ws" || segmentos.last() != "json")
        return html(400);
    QStringList partes;
    for (int i = 2; i < segmentos.size() - 1; ++i)
        partes << QString::fromUtf8(QByteArray::fromPercentEncoding(segmentos.at(i)));
    const auto it = m_respostas.constFind(chave(partes));
    if (it != m_respostas.constEnd())
        return it.value();
    return partes.size() == 1 ? json(R"({"erro": true})") : json("[]");
}
