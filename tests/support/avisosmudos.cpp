/*
 * Installs factories on Avisos that build a tray which shows nothing and an alarm sound that never
 * plays, so windows built by tests make no noise; the sound's erro always reports NoError.
 */
#include "avisosmudos.h"

#include "mainwindow/avisos.h"

#include <QString>
#include <memory>

namespace {
class BandejaMuda : public Bandeja
{
public:
    void mostrar() override {}
    void mensagem(const QString &, const QString &, int) override {}
};
class SomMudo : public SomAlarme
{
public:
    void tocar() override {}
    void parar() override {}
    QString erro() const override { return QStringLiteral("NoError"); }
};
} // namespace

void AvisosMudos::instalar()
{
    Avisos::setFabricaBandeja([](QObject *) { return std::make_unique<BandejaMuda>(); });
    Avisos::setFabricaSom([](QObject *) { return std::make_unique<SomMudo>(); });
}
