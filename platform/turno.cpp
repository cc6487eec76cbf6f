/*
 * Keeps the store's opening periods for one day in a single program-wide window. inicializaApiVD
 * fills the window at start-up once the store id is known. verificaPeriodoAberturaVD refetches the
 * periods when the date changes and reports open or closed to the platform only when the state
 * changes.
 */
#include "platform/turno.h"

#include "core/globais.h"
#include "platform/cliente.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "platform/api.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>

namespace Plataforma {

// A null document has an empty array, so only the periods carried over from the night before
// remain. m_dia moves to dia either way.
void JanelaAbertura::definir(const QDate &dia, const QJsonDocument &periodos)
{
    qCDebug(lcPlatform).noquote() << "defineTurnoVDjson" << QString::fromUtf8(periodos.toJson(QJsonDocument::Compact));
    // Last night's period still runs after midnight.
    const QDateTime inicioDia(dia, QTime(0, 0));
    QList<Periodo> novos;
    for (const Periodo &p : qAsConst(m_periodos))
        if (p.inicio < inicioDia && p.fim > inicioDia)
            novos << p;

    const QJsonArray lista = periodos.array();
    for (const QJsonValue &v : lista) {
        const QJsonObject o = v.toObject();
        const QTime de = QTime::fromString(o.value(QStringLiteral("hora_inicio")).toString(), QStringLiteral("hh:mm"));
        const QTime ate = QTime::fromString(o.value(QStringLiteral("hora_final")).toString(), QStringLiteral("hh:mm"));
        if (!de.isValid() || !ate.isValid()) {
            qCDebug(lcPlatform) << "defineTurnoVDjson: período ignorado" << o;
            continue;
        }
        Periodo p{QDateTime(dia, de), QDateTime(dia, ate)};
        // "18:00"–"01:30" becomes dia 18:00 to dia+1 01:30. Equal times give an empty period that
        // is never open.
        if (p.fim < p.inicio)
            p.fim = p.fim.addDays(1);
        novos << p;
    }
    m_periodos = novos;
    m_dia = dia;
}

// Half-open test: at 22:00 exactly a period ending at 22:00 is already closed.
bool JanelaAbertura::aberta(const QDateTime &momento) const
{
    for (const Periodo &p : m_periodos)
        if (p.inicio <= momento && momento < p.fim)
            return true;
    return false;
}

void JanelaAbertura::limpar()
{
    m_dia = QDate();
    m_periodos.clear();
}

JanelaAbertura &janelaAbertura()
{
    static JanelaAbertura j;
    return j;
}

// apiPronta is always set. With the integration off, only apiIniciada is also set and idLoja stays
// as it was. An empty user, or a reply without "id_pizzaria", gives id 0, which leaves the window
// cleared and recebimentoLigado unchanged.
void inicializaApiVD(const QString &usuario, const QString &senha)
{
    qCDebug(lcPlatform) << "Vorlandestino API init";
    Plataforma::cliente().apiPronta = true;
    if (!Plataforma::cliente().integracaoAtiva) {
        Plataforma::cliente().apiIniciada = true;
        return;
    }
    int id = 0;
    if (!usuario.isEmpty()) {
        // toHex gives lower-case hex of the MD5 of the UTF-8 password.
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(senha.toUtf8(), QCryptographicHash::Md5).toHex());
        id = apiIdLoja(usuario, digest).object().value(QStringLiteral("id_pizzaria")).toInt();
    }
    Plataforma::cliente().idLoja = id;
    JanelaAbertura &janela = janelaAbertura();
    janela.limpar();
    if (id == 0)
        return;
    // Without an answer the day stays unknown and the first check asks again.
    const QDate hoje = Relogio::agora().date();
    const QJsonDocument periodos = apiDiario(id, hoje.dayOfWeek());
    if (!periodos.isNull())
        janela.definir(hoje, periodos);
    Plataforma::cliente().recebimentoLigado = true;
}

// Both pointers must be non-null. While the platform gives no periods, m_dia keeps the old date,
// so every call asks again and uses the old periods meanwhile.
void verificaPeriodoAberturaVD(int idLoja, int *turnoAberto, int *statusEnviado)
{
    JanelaAbertura &janela = janelaAbertura();
    const QDateTime agora = Relogio::agora();
    qCDebug(lcPlatform) << "VerificaPeriodoAberturaVD" << agora.toString(QStringLiteral("h:m"));
    if (janela.dia() != agora.date()) {
        // A new day: its periods, or, while the platform is silent, the ones we have.
        const QJsonDocument periodos = apiDiario(idLoja, agora.date().dayOfWeek());
        if (!periodos.isNull())
            janela.definir(agora.date(), periodos);
    }
    const int aberto = janela.aberta(agora) ? 1 : 0;
    *turnoAberto = aberto;
    // If the platform refuses the report, *statusEnviado keeps its old value, so the next call
    // reports again.
    if (aberto != *statusEnviado && atualizaStatusApi(idLoja, aberto))
        *statusEnviado = aberto;
}

} // namespace Plataforma
