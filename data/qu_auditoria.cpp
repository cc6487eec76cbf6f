#include "data/qu_auditoria.h"

#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "core/sessao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString FORMATO_HORA = QStringLiteral("dd/MM/yy HH:mm");

// The station's log file stays open between events; it is reopened only when the folder
// or host changes, or when the file was moved or deleted underneath us.
class ArquivoLog
{
public:
    void escrever(const QString &caminho, const QByteArray &linha)
    {
        if (m_arquivo.isOpen() && (m_arquivo.fileName() != caminho || !QFileInfo::exists(caminho)))
            m_arquivo.close();
        if (!m_arquivo.isOpen()) {
            m_arquivo.setFileName(caminho);
            if (!m_arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
                return;
        }
        if (m_arquivo.write(linha) != linha.size() || !m_arquivo.flush())
            m_arquivo.close(); // try afresh next time
    }

private:
    QFile m_arquivo;
};

ArquivoLog &arquivoLog()
{
    static ArquivoLog a;
    return a;
}

// The column is 255 characters long: keep the row rather than lose it to a length error,
// and never cut a character (an emoji is two QChars) in half.
QString paraColuna(const QString &texto)
{
    int unidades = 0;
    for (int caracteres = 0; unidades < texto.size() && caracteres < 255; ++caracteres)
        unidades += texto.at(unidades).isHighSurrogate() && unidades + 1 < texto.size() ? 2 : 1;
    return texto.left(unidades);
}

} // namespace

void QueryUtility::Auditoria::GravarAuditoria(const QString &evento, bool forcar, const QSqlDatabase &db)
{
    if (!configuracoes().auditoriaLigada && !forcar)
        return;

    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into auditoria (hostname, hora, descricao) values (:host, :hora,:descricao)"));
    q.bindValue(QStringLiteral(":host"), sessao().estacao);
    q.bindValue(QStringLiteral(":hora"), Relogio::agora().toString(FORMATO_HORA));
    q.bindValue(QStringLiteral(":descricao"), paraColuna(evento));
    const int id = q.exec() ? q.lastInsertId().toInt() : 0;

    if (forcar) {
        QSqlQuery d(db);
        d.prepare(QStringLiteral("delete from auditoria where id_auditoria=:id"));
        d.bindValue(QStringLiteral(":id"), id);
        d.exec();
        return;
    }
    if (configuracoes().dirLogAuditoria.isEmpty())
        return;

    const QString caminho = configuracoes().dirLogAuditoria + QLatin1Char('/') + sessao().estacao
        + QStringLiteral(".log");
    const QString linha =
        QStringLiteral("%1 %2 %3\n").arg(Relogio::agora().toString(FORMATO_HORA), sessao().estacao, evento);
    arquivoLog().escrever(caminho, linha.toUtf8());
}
