// The delivery data of an iFood or platform order, packed by the order imports into
// pedido.obsfinal as ":"-separated fields at fixed positions (stored orders rely on the
// positions). The order tickets, the dispatch text and the order window's text all read
// it through this one reader.
#pragma once

#include <QString>
#include <QStringList>

class ChaveEntrega
{
public:
    enum Campo : int {
        Nome = 0,
        Fone = 1,
        Rua = 2,
        Numero = 3,
        Bairro = 4,
        Complemento = 5,
        Referencia = 6,
        Cidade = 7,
        TipoPedido = 8,   // "PICKUP" or "TAKEOUT": the customer fetches it
        Area = 9,         // iFood: localizer, or the pickup area ("DEFAULT" the counter),
                          // or the delivery mode ("ECONOMIC")
        QuemEntrega = 10, // "IFOOD": iFood's own riders
        Cep = 12,         // the postal code, as the dispatch text reads it
        ObsPreparo = 13,  // platform: the remark for the kitchen (also read as the postal
                          // code by the order window when there is no JSON data)
        ObsFinal = 14,    // the customer's final remark
    };

    explicit ChaveEntrega(const QString &obsfinal) : m_campos(obsfinal.split(QLatin1Char(':'))) { }

    int campos() const { return m_campos.size(); }
    // Empty beyond the last field.
    QString campo(int i) const { return m_campos.value(i); }
    bool retirada() const
    {
        const QString t = campo(TipoPedido);
        return t == QLatin1String("PICKUP") || t == QLatin1String("TAKEOUT");
    }

private:
    QStringList m_campos;
};

// The two online channels, by the order's nickname.
inline bool canalOnline(const QString &nickname)
{
    return nickname == QLatin1String("iFood") || nickname == QLatin1String("Vorlandestino");
}
