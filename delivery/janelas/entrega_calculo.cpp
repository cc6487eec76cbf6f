// Tab "Configuração": measures every listed active street that has no distance yet,
// one platform request after another, with a progress display.
#include "delivery/janelas/entrega.h"
#include "core/papel.h"
#include "ui_entrega.h"

#include "delivery/servicoruas.h"

#include "access/janelas/formatadores.h"
#include "core/globais.h"
#include "core/registro.h"
#include "delivery/distancia.h"
#include "delivery/janelas/entrega_interno.h"
#include "data/qu_cep.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlQueryModel>
#include <QVector>

namespace {

struct RuaAMedir
{
    QString destino;
    int chave;
    double km;
};

} // namespace

void Entrega::on_pushButton_googlemaps_clicked()
{
    // A click that arrives while a reply is awaited belongs to the run already going.
    if (medindo)
        return;
    const QString chave = chaveMapa(modelLoja);
    if (chave.isEmpty()) {
        // Said on the tab itself: nothing can be measured until the store has the key.
        ui->label_contador->setText(QStringLiteral("API Google Maps vazia"));
        return;
    }
    const QString origem = origemDistancia(modelLoja);
    ui->label_origem->setText(origem);
    if (porBairro())
        return;

    Ocupado o(this);
    medindo = true;
    ui->pushButton_googlemaps->setEnabled(false);

    // The list as it stands now: re-reads during the waits must not move its rows.
    QVector<RuaAMedir> ruas;
    for (int i = 0; i < modelRuasAtivas->rowCount(); ++i) {
        auto col = [this, i](int c) { return modelRuasAtivas->index(i, c).data(); };
        ruas.append(
            {QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(col(9).toString(), col(10).toString(), col(2).toString(), col(3).toString(), col(8).toString()),
             col(6).toInt(), col(4).toDouble()});
    }
    for (int i = 0; i < ruas.size(); ++i) {
        const RuaAMedir &rua = ruas.at(i);
        if (rua.km < 0) {
            const double km = lerDistanciaGoogle(pedeDistancia(chave, origem, rua.destino));
            if (km > 0) {
                ui->label_km->setText(QString::number(km, 'f', 2) + QStringLiteral(" km"));
                ServicoRuas::gravarDistancia(QSqlDatabase::database(), rua.chave, km);
            }
        }
        const QString contador = QStringLiteral("%1 de %2").arg(i).arg(ruas.size());
        ui->label_contador->setText(contador);
        ui->label_kmrua->setText(rua.destino);
        qCDebug(lcDelivery) << "calcularDistancias" << contador << rua.destino;
    }
    ui->label_contador->setText(QString::fromUtf8("Atualização completa!"));
    ui->label_km->clear();
    ui->label_origem->clear();
    ui->label_kmrua->clear();
    qCDebug(lcDelivery) << "calcularDistancias" << ui->label_contador->text();

    leEntregaRuas(ultimaBuscaRua, 1, modelRuasAtivas);
    leEntregaRuas(ultimaBuscaRua, 0, modelRuasInativas);
    leRuasBase(ultimaBuscaRua, idCidadeAtual, modelRuasCidade);
    MostraRuas();
    on_tabWidget_currentChanged(6);

    medindo = false;
    ui->pushButton_googlemaps->setEnabled(ehGerencia());
}
