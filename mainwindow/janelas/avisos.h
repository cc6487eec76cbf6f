// The tray icon and the alarm sound of the main window, behind small interfaces so the
// window runs (and is tested) where there is no tray or no sound output.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QObject;

class Bandeja
{
public:
    virtual ~Bandeja() = default;
    virtual void mostrar() = 0;
    virtual void mensagem(const QString &titulo, const QString &texto, int milissegundos) = 0;
};

class SomAlarme
{
public:
    virtual ~SomAlarme() = default;
    virtual void tocar() = 0;
    virtual void parar() = 0;
    virtual QString erro() const = 0;
};

namespace Avisos {
// The real tray icon ("images/vd_pq.png") and player ("sound/fone.mp3").
std::unique_ptr<Bandeja> criarBandeja(QObject *dono);
std::unique_ptr<SomAlarme> criarSom(QObject *dono);
// Tests install their own makers; an empty function restores the real one.
void setFabricaBandeja(std::function<std::unique_ptr<Bandeja>(QObject *)> f);
void setFabricaSom(std::function<std::unique_ptr<SomAlarme>(QObject *)> f);
} // namespace Avisos
