// Road distances of an address: the platform's distance service for a typed address or
// coordinates, the km typed by a manager, and the route opened in the browser.
#include "customers/janelas/cliente.h"
#include "ui_cliente.h"

#include "access/janelas/keypad.h"
#include "access/janelas/lerstring.h"
#include "access/janelas/password.h"
#include "core/janelas/dialogos.h"
#include "core/registro.h"
#include "core/texto.h"
#include "customers/enderecomapa.h"
#include "data/qu_loja.h"
#include "delivery/distancia.h"

#include <QDebug>
#include <QDesktopServices>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSqlQueryModel>

namespace {

// Pasted coordinates ("-23.55, -46.63") lose their blanks; an address keeps its words apart.
QString textoParaDistancia(const QString &digitado)
{
    // Matches text made only of digits, signs, dots, commas and blanks. "-23.55, -46.63" becomes
    // "-23.55,-46.63", while "Rua A 10" only has its spaces collapsed.
    static const QRegularExpression coordenadas(QStringLiteral("^[-+0-9.,\\s]+$"));
    const QString t = digitado.trimmed();
    if (coordenadas.match(t).hasMatch())
        return QString(t).remove(QLatin1Char(' '));
    return t.simplified();
}

} // namespace

QJsonDocument Cliente::pedeDistanciaLoja(const QString &destino)
{
    const QJsonDocument resposta = pedeDistancia(chaveMapa(), origemDistancia(), destino);
    qCDebug(lcCustomers) << "distância" << resumoDocumento(resposta.toJson(QJsonDocument::Compact));
    // An error shows a message, but the reply is returned anyway for the caller to read.
    if (!lerErroGoogle(resposta).isEmpty())
        QMessageBox::critical(this, QStringLiteral("Google Maps"), QStringLiteral("Erro na leitura de Google Maps"));
    return resposta;
}

double Cliente::consultaDistancia(const QString &destino)
{
    ui->label_warning->setStyleSheet(QStringLiteral("QLabel{ background-color: yellow }"));
    ui->label_warning->setText(QStringLiteral("Consultando distância na internet..."));
    return lerDistanciaGoogle(pedeDistanciaLoja(destino));
}

QString Cliente::ufDoEstado(const QString &estado) const
{
    if (estado.size() <= 2)
        return estado;
    for (int i = 0; i < modelEstados->rowCount(); ++i)
        if (comparaSemAcento(modelEstados->index(i, 0).data().toString(), estado))
            return modelEstados->index(i, 1).data().toString();
    return QString();
}

bool Cliente::buscaGoogleMaps(const QString &busca)
{
    const QJsonDocument resposta = pedeDistanciaLoja(busca);
    // The fee is updated from the reply before the destination is checked. A failed search still
    // replaces km, and a negative distance leaves no fee.
    distancia = lerDistanciaGoogle(resposta);
    km = distancia;
    taxaBase = calculaTaxaKm(km);
    aplicaTaxa();
    const QString destino = lerDestinoGoogle(resposta);
    // A "NOK" destination or a negative distance returns false before any address field is
    // touched.
    if (destino == QLatin1String("NOK") || km < 0)
        return false;

    const EnderecoMapa e = lerEnderecoMapa(destino);
    ui->lineEdit_rua->setText(e.rua);
    ui->lineEdit_bairro->setText(e.bairro);
    ui->label_cidade->setText(e.cidade);
    ui->label_estado->setText(ufDoEstado(e.estado));
    ui->label_cep->setText(e.cep);
    // Shows two decimals, for example 3.456 becomes "3.46 Km".
    ui->pushButton_km->setText(QString::number(km, 'f', 2) + QStringLiteral(" Km"));
    return true;
}

void Cliente::on_pushButton_coord_clicked()
{
    Ocupado o(this);
    LerString dialogo;
    dialogo.setMensagem(QStringLiteral("Coordenadas do endereço"), QString(),
                        QStringLiteral("Digite o endereço ou cole as coordenadas aqui"));
    dialogo.setModal(true);
    dialogo.exec();
    // A cancelled or empty prompt leaves the address as it was.
    const QString digitado = dialogo.getTexto().trimmed();
    if (digitado.isEmpty())
        return;
    // The old address goes first, because LimparEndereco also clears coordenadas; the new text is
    // stored after it.
    LimparEndereco(true);
    coordenadas = textoParaDistancia(digitado);
    if (!buscaGoogleMaps(coordenadas)) {
        // When nothing is found, the typed text is kept in the street field so it can still be
        // saved.
        ui->lineEdit_rua->setText(digitado);
        QMessageBox::critical(this, QStringLiteral("GoogleMaps"), QStringLiteral("GoogleMaps não encontrou endereço"));
    }
}

void Cliente::on_pushButton_km_clicked()
{
    Ocupado o(this);
    // Only a user that autorizaUsuario accepts for {1, 2} may type a distance.
    if (!autorizaUsuario({1, 2}, conexao, this))
        return;
    double rascunho = 0;
    Keypad teclado;
    teclado.setValor(&rascunho);
    teclado.setTexto(textoKm);
    teclado.setModal(true);
    teclado.exec();
    const QString digitado = teclado.getTexto();
    // An empty keypad text leaves the distance and the fee unchanged.
    if (digitado.isEmpty())
        return;
    textoKm = digitado;
    // Both distances take the typed value, with "4,5" read as 4.5, and the fee is worked out from
    // it.
    km = distancia = virgulaParaPonto(digitado).toDouble();
    taxaBase = calculaTaxaKm(km);
    aplicaTaxa();
    ui->pushButton_km->setText(textoKm + QStringLiteral(" Km"));
}

void Cliente::on_pushButton_mapa_clicked()
{
    Ocupado o(this);
    // Only the ends of the stored coordinates are trimmed here. If they are empty, the origin
    // comes from the store row.
    QString origem = modelLoja->index(0, ColunaLoja::Coord).data().toString().trimmed();
    if (origem.isEmpty())
        origem = ::origemDistancia(modelLoja);
    // Coordinates take precedence; otherwise the address fields are joined with single spaces, in
    // street, number, district, city, state and postal code order.
    const QString destino = !coordenadas.isEmpty()
        ? coordenadas
        : QStringLiteral("%1 %2 %3 %4 %5 %6")
              .arg(ui->lineEdit_rua->text(), ui->lineEdit_numero->text(), ui->lineEdit_bairro->text(),
                   ui->label_cidade->text(), ui->label_estado->text(), ui->label_cep->text());
    QDesktopServices::openUrl(urlRota(origem, destino));
}
