// Main windows built by tests show no tray messages and play no alarm.
#pragma once

#include "mainwindow/janelas/avisos.h"

#include <memory>

class BandejaMuda : public Bandeja
{
public:
    void mostrar() override { }
    void mensagem(const QString &, const QString &, int) override { }
};

class SomMudo : public SomAlarme
{
public:
    void tocar() override { }
    void parar() override { }
    QString erro() const override { return QStringLiteral("NoError"); }
};

inline void silenciarAvisos()
{
    Avisos::setFabricaBandeja([](QObject *) { return std::make_unique<BandejaMuda>(); });
    Avisos::setFabricaSom([](QObject *) { return std::make_unique<SomMudo>(); });
}
