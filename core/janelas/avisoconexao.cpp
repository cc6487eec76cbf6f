/*
 * Keeps one top-level notice window in step with VigiaBanco's signals. instalar creates it once
 * and connects the watch's loss and recovery signals to semResposta and restabelecida. A loss
 * stops any pending close, shows dark red text, then resizes, shows and raises the window. A
 * recovery shows green text and starts a four-second single-shot timer that hides the window, but
 * only if it is visible.
 */
#include "core/janelas/avisoconexao.h"

#include "core/vigiabanco.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int FECHAR_MS = 4000;
} // namespace

void AvisoConexao::instalar()
{
    // The static pointer turns any later call into a no-op, so the signals are connected only
    // once.
    static AvisoConexao *aviso = nullptr;
    if (aviso)
        return;
    aviso = new AvisoConexao;
    VigiaBanco &vigia = VigiaBanco::instancia();
    connect(&vigia, &VigiaBanco::semRespostaDoServidor, aviso, &AvisoConexao::semResposta);
    connect(&vigia, &VigiaBanco::conexaoRestabelecida, aviso, &AvisoConexao::restabelecida);
}

AvisoConexao::AvisoConexao(QWidget *pai)
    : QWidget(pai, Qt::Window | Qt::WindowStaysOnTopHint), m_texto(new QLabel(this))
{
    setObjectName(QStringLiteral("AvisoConexao"));
    setWindowTitle(QStringLiteral("Banco de dados"));
    // Showing the notice does not take focus from the window the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_texto->setObjectName(QStringLiteral("label_aviso"));
    m_texto->setWordWrap(true);
    QFont fonte = m_texto->font();
    fonte.setPointSize(fonte.pointSize() + 2);
    m_texto->setFont(fonte);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_texto);
    setMinimumWidth(420);
    m_fechar.setSingleShot(true);
    m_fechar.setInterval(FECHAR_MS);
    connect(&m_fechar, &QTimer::timeout, this, &QWidget::hide);
}

QString AvisoConexao::texto() const
{
    return m_texto->text();
}

void AvisoConexao::semResposta(const QString &servidor, int segundos)
{
    // Without this stop, a timer started by an earlier recovery would hide the new loss notice a
    // few seconds after it appears.
    m_fechar.stop();
    m_texto->setStyleSheet(QStringLiteral("QLabel{ color: darkred }"));
    m_texto->setText(QString::fromUtf8("O servidor do banco de dados (%1) não respondeu em %2 segundos.\n\n"
                                       "O que estava sendo gravado não foi concluído: confira e repita "
                                       "quando a conexão voltar.\n\nReconectando...")
                         .arg(servidor)
                         .arg(segundos));
    adjustSize();
    show();
    raise();
}

void AvisoConexao::restabelecida(const QString &servidor)
{
    m_texto->setStyleSheet(QStringLiteral("QLabel{ color: darkgreen }"));
    m_texto->setText(QString::fromUtf8("Conexão com o banco de dados restabelecida (%1).").arg(servidor));
    adjustSize();
    // If the window is not visible, only the text changes and no timer starts, so nothing ever
    // shows it.
    if (isVisible())
        m_fechar.start();
}
