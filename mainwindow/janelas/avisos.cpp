/*
 * Creates the tray icon and alarm sound behind the Bandeja and SomAlarme interfaces. Each criar
 * function uses the installed factory when one is set, and otherwise builds the Qt-backed default.
 * The factories live in function-local statics, so setting one affects every later creation in the
 * program, and setting an empty function restores the defaults.
 */
#include "mainwindow/janelas/avisos.h"

#include <QDir>
#include <QIcon>
#include <QMediaPlayer>
#include <QSystemTrayIcon>
#include <QUrl>

namespace {
class BandejaSistema : public Bandeja
{
public:
    // The icon path is relative to the working directory; dono becomes the tray icon's QObject
    // parent.
    explicit BandejaSistema(QObject *dono) : m_icone(QIcon(QStringLiteral("images/vd_pq.png")), dono) { }
    void mostrar() override { m_icone.setVisible(true); }
    void mensagem(const QString &titulo, const QString &texto, int ms) override
    {
        m_icone.showMessage(titulo, texto, QSystemTrayIcon::Information, ms);
    }

private:
    QSystemTrayIcon m_icone;
};

class SomPlayer : public SomAlarme
{
public:
    explicit SomPlayer(QObject *dono) : m_player(dono)
    {
        // The sound path is made absolute against the current directory at construction, so later
        // directory changes do not move it.
        m_player.setMedia(QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("sound/fone.mp3"))));
    }
    void tocar() override { m_player.play(); }
    void parar() override { m_player.stop(); }
    QString erro() const override
    {
        // Turns the player's error into its enum name as text; any value not listed is reported as
        // MediaIsPlaylist.
        switch (m_player.error()) {
        case QMediaPlayer::NoError:
            return QStringLiteral("NoError");
        case QMediaPlayer::ResourceError:
            return QStringLiteral("ResourceError");
        case QMediaPlayer::FormatError:
            return QStringLiteral("FormatError");
        case QMediaPlayer::NetworkError:
            return QStringLiteral("NetworkError");
        case QMediaPlayer::AccessDeniedError:
            return QStringLiteral("AccessDeniedError");
        case QMediaPlayer::ServiceMissingError:
            return QStringLiteral("ServiceMissingError");
        default:
            return QStringLiteral("MediaIsPlaylist");
        }
    }

private:
    QMediaPlayer m_player;
};

std::function<std::unique_ptr<Bandeja>(QObject *)> &fabricaBandeja()
{
    // Empty until a setter runs; the static is created on first call.
    static std::function<std::unique_ptr<Bandeja>(QObject *)> f;
    return f;
}
std::function<std::unique_ptr<SomAlarme>(QObject *)> &fabricaSom()
{
    static std::function<std::unique_ptr<SomAlarme>(QObject *)> f;
    return f;
}
} // namespace

std::unique_ptr<Bandeja> Avisos::criarBandeja(QObject *dono)
{
    // An empty std::function tests false, so the default is built.
    if (fabricaBandeja())
        return fabricaBandeja()(dono);
    return std::make_unique<BandejaSistema>(dono);
}

std::unique_ptr<SomAlarme> Avisos::criarSom(QObject *dono)
{
    if (fabricaSom())
        return fabricaSom()(dono);
    return std::make_unique<SomPlayer>(dono);
}

void Avisos::setFabricaBandeja(std::function<std::unique_ptr<Bandeja>(QObject *)> f)
{
    fabricaBandeja() = std::move(f);
}
void Avisos::setFabricaSom(std::function<std::unique_ptr<SomAlarme>(QObject *)> f)
{
    fabricaSom() = std::move(f);
}
