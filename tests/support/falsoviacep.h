// The loopback stand-in for the postal-code service (ViaCEP) over HTTPS: "/ws/{cep}/json"
// and "/ws/{uf}/{cidade}/{texto}/json" answered from scripted replies, keyed by the decoded
// parts of the path. A CEP without a script gets the service's {"erro": true}, a street
// search []. Every request is recorded with its path still encoded. `apontar()` points the
// program here with a short time-out.
#pragma once

#include "servidorhttp.h"

#include <QHash>
#include <QJsonObject>
#include <QStringList>

class FalsoViaCep : public ServidorHttpTeste
{
    Q_OBJECT
public:
    explicit FalsoViaCep(QObject *parent = nullptr);

    bool iniciar();
    void apontar(int tempoLimiteMs = 3000);
    // A test's start: pointed here, no scripts, no recorded requests.
    void reiniciar(int tempoLimiteMs = 3000);

    // The reply to the path of these parts (["01305000"] or ["SP", "São Paulo", "Augusta"]).
    void definir(const QStringList &partes, const RespostaHttp &r);
    // An address object as the service writes it, for its CEP ("01305-000" or "01305000").
    void definirEndereco(const QString &cep, const QString &logradouro, const QString &bairro,
                         const QString &localidade, const QString &uf = QStringLiteral("SP"),
                         const QString &complemento = QString());
    static QJsonObject endereco(const QString &cep, const QString &logradouro, const QString &bairro,
                                const QString &localidade, const QString &uf = QStringLiteral("SP"),
                                const QString &complemento = QString());
    // Every request gets this reply (silence, for instance) until reiniciar().
    void definirPadrao(const RespostaHttp &r);
    void esquecerRespostas();

    // The paths asked, as sent (percent-encoded).
    QList<QByteArray> caminhos() const;

protected:
    RespostaHttp resposta(const PedidoHttp &p) override;

private:
    QHash<QString, RespostaHttp> m_respostas;
    RespostaHttp m_padrao;
    bool m_temPadrao = false;
};
