#include "printing/gerenciadorimpressao.h"

#include "core/globais.h"
#include "printing/estacaoimpressao.h"
#include "core/configuracoes.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_auditoria.h"
#include "data/qu_impressao.h"
#include "printing/canais.h"
#include "printing/comandos.h"
#include "printing/impressao.h"
#include "printing/saidaimpressora.h"

#include <algorithm>
#include <QDeadlineTimer>
#include <QSet>
#include <QThread>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

constexpr int CANAL_SISTEMA = -2;
// The first wait after a failure; each failure in a row doubles it, up to the most.
constexpr int ESPERA_INICIAL_S = 4;
constexpr int ESPERA_MAXIMA_S = 60;

int contadorConexoes = 0;

} // namespace

int GerenciadorImpressao::esperaRedeSegundos = 10;
int GerenciadorImpressao::esperaFimMs = 3000;

// Its own connections, so that the run's claims and commits never mix with a transaction a
// window has open on the default one. No automatic reconnection: a connection lost inside
// a job must fail its commit, not silently start afresh. A job another station holds is
// skipped at once, never waited for on the screen's thread: that station prints it.
GerenciadorImpressao::GerenciadorImpressao(QObject *parent)
    : QObject(parent),
      m_conexao(QStringLiteral("zq_impressao_%1").arg(contadorConexoes + 1), {0, false, true}),
      m_numero(++contadorConexoes)
{
}

GerenciadorImpressao::~GerenciadorImpressao()
{
    // A block still at a device gives up; its claim is given back, so the job is printed
    // again by a later run rather than lost. A device that does not let go in time is left
    // behind: the program does not wait on it.
    for (const auto &v : qAsConst(m_vias)) {
        if (v->saida)
            v->saida->parar();
        if (v->linha)
            v->linha->quit();
    }
    QDeadlineTimer prazo(esperaFimMs);
    for (const auto &v : qAsConst(m_vias)) {
        if (!v->linha)
            continue;
        if (v->linha->wait(prazo)) {
            delete v->saida;
            delete v->linha;
        } else {
            qCWarning(lcPrinting) << "impressora" << v->chave << "ainda presa ao fechar; não será esperada";
        }
        v->saida = nullptr;
        v->linha = nullptr;
    }
    for (const auto &v : qAsConst(m_vias)) {
        v->reivindicacao.reset();
        v->db = QSqlDatabase();
        v->conexao.reset();
    }
    // The list's query holds the connection, which goes with m_conexao.
    modeloFila.clear();
    m_db = QSqlDatabase();
}

bool GerenciadorImpressao::emExecucao() const
{
    if (m_iniciando || m_viasDaRodada > 0)
        return true;
    return std::any_of(m_vias.cbegin(), m_vias.cend(), [](const auto &v) { return v->ativa; });
}

QStringList GerenciadorImpressao::conexoesReivindicando() const
{
    QStringList nomes;
    for (const auto &v : m_vias)
        if (v->reivindicacao && v->conexao)
            nomes << v->conexao->nome();
    return nomes;
}

GerenciadorImpressao::Via &GerenciadorImpressao::via(const QString &chave)
{
    for (const auto &v : qAsConst(m_vias))
        if (v->chave == chave)
            return *v;
    auto v = std::make_shared<Via>();
    v->chave = chave;
    v->conexao = std::make_unique<ConexaoPropria>(
        QStringLiteral("zq_impressao_%1_%2").arg(m_numero).arg(m_vias.size() + 1),
        ConexaoPropria::Opcoes{0, false, true});
    m_vias.append(v);
    return *v;
}

void GerenciadorImpressao::mgrPrinters()
{
    if (!caixaNaEstacao || !temImpressora)
        return;
    if (m_iniciando) {
        m_deNovo = true;
        return;
    }
    m_iniciando = true;
    m_db = QSqlDatabase();
    modeloFila.clear();
    m_db = m_conexao.db(false);
    bool leu = m_db.isOpen() && QueryUtility::Impressao::LerFilaImpressao(sessao().estacao, &modeloFila, m_db);
    if (!leu) {
        modeloFila.clear();
        m_db = QSqlDatabase();
        m_db = m_conexao.db(true);
        leu = m_db.isOpen() && QueryUtility::Impressao::LerFilaImpressao(sessao().estacao, &modeloFila, m_db);
    }
    ++m_rodada;
    m_erroNaRodada = false;
    m_viasDaRodada = 1; // held while the lanes start
    redeLivre = true;
    QList<TrabalhoImpressao> trabalhos;
    if (leu) {
        while (modeloFila.canFetchMore())
            modeloFila.fetchMore();
        for (int i = 0; i < modeloFila.rowCount(); ++i)
            trabalhos.append(lerTrabalho(i));
    } else {
        // Never serve the rows of an earlier run again.
        modeloFila.clear();
    }
    // Jobs and printers gone from the queue (printed elsewhere, the queue emptied, the
    // path mended) wait no more.
    if (leu) {
        QSet<int> lidos;
        QSet<QString> impressoras;
        for (const TrabalhoImpressao &t : qAsConst(trabalhos)) {
            lidos.insert(t.idFila);
            impressoras.insert(chaveImpressora(t));
        }
        for (auto it = m_esperaTrabalho.begin(); it != m_esperaTrabalho.end();)
            it = lidos.contains(it.key()) ? std::next(it) : m_esperaTrabalho.erase(it);
        for (auto it = m_esperaImpressora.begin(); it != m_esperaImpressora.end();)
            it = impressoras.contains(it.key()) ? std::next(it) : m_esperaImpressora.erase(it);
        if (!trabalhos.isEmpty())
            QueryUtility::Auditoria::GravarAuditoria(QStringLiteral("mgrPrinters"));
    }

    // Each printer's jobs in the order they were written; printers in the order of their
    // first job. A printer still busy from an earlier run keeps its jobs for a later one.
    QStringList ordem;
    QHash<QString, QList<TrabalhoImpressao>> porImpressora;
    for (const TrabalhoImpressao &t : qAsConst(trabalhos)) {
        const QString chave = chaveImpressora(t);
        if (!porImpressora.contains(chave))
            ordem << chave;
        porImpressora[chave].append(t);
    }
    for (const QString &chave : qAsConst(ordem)) {
        Via &v = via(chave);
        if (v.ativa)
            continue;
        v.trabalhos = porImpressora.value(chave);
        v.proxima = 0;
        v.parada = false;
        v.rodada = m_rodada;
        v.ativa = true;
        ++m_viasDaRodada;
        seguir(v);
    }
    m_iniciando = false;
    if (--m_viasDaRodada == 0)
        terminar();
    if (m_deNovo) {
        m_deNovo = false;
        mgrPrinters();
    }
}

void GerenciadorImpressao::seguir(Via &v)
{
    while (v.proxima < v.trabalhos.size() && !v.parada) {
        if (iniciar(v, v.trabalhos.at(v.proxima++)))
            return; // the device has the block; concluir() goes on
    }
    fimDaVia(v);
}

void GerenciadorImpressao::fimDaVia(Via &v)
{
    v.trabalhos.clear();
    v.proxima = 0;
    v.ativa = false;
    if (v.rodada == m_rodada && m_viasDaRodada > 0 && --m_viasDaRodada == 0)
        terminar();
}

void GerenciadorImpressao::terminar()
{
    // A job kept because it could not be built, a path of no channel and a cancelled
    // dialog show their printer's error until the job prints or leaves the queue,
    // whatever the other printers did.
    const auto mostrar = [this](const Espera &e) {
        marcarErro();
        impressoraDesligada = e.impressora;
    };
    std::for_each(m_esperaTrabalho.cbegin(), m_esperaTrabalho.cend(), mostrar);
    std::for_each(m_esperaImpressora.cbegin(), m_esperaImpressora.cend(), mostrar);
    redeLivre = true;
    if (!(filaImpressaoErro & 1) && contadorErro > 0)
        --contadorErro;
    emit execucaoTerminada();
}

TrabalhoImpressao GerenciadorImpressao::lerTrabalho(int linha) const
{
    const QSqlRecord r = modeloFila.record(linha);
    TrabalhoImpressao t;
    t.fila = &modeloFila;
    t.linha = linha;
    t.pedido = r.value(ColunaFilaImpressao::Pedido).toInt();
    t.idEndereco = r.value(ColunaFilaImpressao::IdEndereco).toInt();
    t.path = r.value(ColunaFilaImpressao::Path).toString();
    t.fabricante = r.value(ColunaFilaImpressao::Fabricante).toInt();
    t.arquivo = r.value(ColunaFilaImpressao::Arquivo).toString();
    t.tipo = r.value(ColunaFilaImpressao::Tipo).toInt();
    t.nomeSistema = r.value(ColunaFilaImpressao::NomeSistema).toString();
    t.nummesa = r.value(ColunaFilaImpressao::NumMesa).toInt();
    t.comanda = r.value(ColunaFilaImpressao::Comanda).toLongLong();
    t.idFila = r.value(ColunaFilaImpressao::Id).toInt();
    t.nickname = r.value(ColunaFilaImpressao::Nickname).toString();
    t.texto = r.value(ColunaFilaImpressao::Texto).toString();
    const QStringList partes = t.path.split(QLatin1Char(':'));
    t.dispositivo = partes.value(0);
    t.mascara = partes.size() >= 2 ? partes.at(1).toInt() : 1;
    t.html = t.dispositivo.isEmpty();
    return t;
}

QString GerenciadorImpressao::chaveImpressora(const TrabalhoImpressao &t)
{
    return t.html ? QStringLiteral("sistema:") + t.nomeSistema : t.dispositivo;
}

void GerenciadorImpressao::falha()
{
    marcarErro();
    contadorErro = 2;
}

// The queue's error shows while a printer of this run failed: the printers run side by side,
// and one that printed after another failed does not hide the failure.
void GerenciadorImpressao::marcarErro()
{
    filaImpressaoErro |= 1;
    m_erroNaRodada = true;
}

void GerenciadorImpressao::marcarImpresso()
{
    if (!m_erroNaRodada)
        filaImpressaoErro &= ~1;
}

void GerenciadorImpressao::adiar(Espera &espera, const TrabalhoImpressao &t)
{
    espera.segundos = espera.segundos == 0 ? ESPERA_INICIAL_S : qMin(espera.segundos * 2, ESPERA_MAXIMA_S);
    espera.ate = Relogio::agora().addSecs(espera.segundos);
    espera.impressora = t.nomeSistema;
    marcarErro();
}

bool GerenciadorImpressao::reivindicar(Via &v, int idFila)
{
    // A connection the server dropped while idle is opened again once.
    for (bool reabrir : {false, true}) {
        v.reivindicacao.reset();
        v.db = QSqlDatabase();
        v.db = v.conexao->db(reabrir);
        if (!v.db.isOpen())
            continue;
        v.reivindicacao = std::make_unique<Transacao>(v.db);
        if (*v.reivindicacao)
            break;
    }
    if (v.reivindicacao && *v.reivindicacao && QueryUtility::Impressao::ApagarFilaImpressao(idFila, v.db))
        return true;
    v.reivindicacao.reset();
    return false;
}

// Takes one job as far as it goes without waiting on a device: true when its block is at
// the device, false when the job is done with for this run.
bool GerenciadorImpressao::iniciar(Via &v, const TrabalhoImpressao &t)
{
    const QString &chave = v.chave;
    const auto estado = [&t] { impressoraDesligada = filaImpressaoErro ? t.nomeSistema : QString(); };
    const QDateTime agora = Relogio::agora();
    const auto esperando = [&agora](const auto &esperas, const auto &k) {
        const auto it = esperas.constFind(k);
        return it != esperas.constEnd() && agora < it->ate;
    };
    if (esperando(m_esperaImpressora, chave)) {
        marcarErro();
        estado();
        v.parada = true;
        return false;
    }
    const int canal = t.html ? CANAL_SISTEMA : portaImpressora(t.dispositivo);
    if (canal == CanalNenhum) {
        qCWarning(lcPrinting) << "mgrPrinters: o caminho da impressora" << t.nomeSistema << "não é de nenhum canal";
        adiar(m_esperaImpressora[chave], t);
        estado();
        v.parada = true;
        return false;
    }
    if (esperando(m_esperaTrabalho, t.idFila)) {
        marcarErro();
        estado();
        return false;
    }

    switch (canal) {
    case CanalRede: {
        // One network job per run.
        if (!redeLivre) {
            v.parada = true;
            return false;
        }
        redeLivre = false;
        if (t.dispositivo.split(QLatin1Char('/')).size() != 2) {
            falha();
            estado();
            v.parada = true;
            return false;
        }
        const QDateTime espera = m_esperaRede.value(t.dispositivo);
        if (espera.isValid() && agora < espera) {
            marcarErro();
            estado();
            v.parada = true;
            return false;
        }
        break;
    }
    case CanalArquivo:
        // A device that just came back is only probed for a couple of runs.
        if (contadorErro != 0) {
            v.atual = t;
            v.sondando = true;
            enviar(v, {canal, t.dispositivo, QByteArray(), true});
            return true;
        }
        break;
    default:
        break;
    }

    QByteArray bloco;
    if (montar(t, bloco) != Montagem::Pronto) {
        qCWarning(lcPrinting) << "mgrPrinters: o trabalho" << t.idFila << "de tipo" << t.tipo << "não foi montado";
        Espera &e = m_esperaTrabalho[t.idFila];
        adiar(e, t);
        estado();
        return false;
    }
    m_esperaTrabalho.remove(t.idFila);
    if (canal == CANAL_SISTEMA) {
        imprimirSistema(v, t, bloco);
        estado();
        return false;
    }

    // The claim: only the run whose delete removed the row prints the job.
    if (!reivindicar(v, t.idFila))
        return false;
    v.atual = t;
    v.sondando = false;
    enviar(v, {canal, t.dispositivo, bloco, false});
    return true;
}

void GerenciadorImpressao::enviar(Via &v, const EnvioImpressora &envio)
{
    if (!v.linha) {
        v.linha = new QThread;
        v.linha->setObjectName(QStringLiteral("impressao"));
        v.saida = new SaidaImpressora;
        v.saida->moveToThread(v.linha);
        Via *p = &v;
        connect(
            v.saida, &SaidaImpressora::enviado, this, [this, p](int r) { concluir(*p, r); }, Qt::QueuedConnection);
        v.linha->start();
    }
    SaidaImpressora *saida = v.saida;
    QMetaObject::invokeMethod(
        saida, [saida, envio] { saida->enviar(envio); }, Qt::QueuedConnection);
}

void GerenciadorImpressao::concluir(Via &v, int resultado)
{
    const TrabalhoImpressao t = v.atual;
    const bool enviado = resultado == SaidaImpressora::Enviado;
    if (enviado) {
        marcarImpresso();
        m_esperaRede.remove(t.dispositivo);
    } else {
        if (resultado == SaidaImpressora::TempoEsgotado)
            qCWarning(lcPrinting) << "mgrPrinters: a impressora" << t.nomeSistema << "parou de receber; o trabalho"
                                  << t.idFila << "fica na fila";
        falha();
        v.parada = true;
        if (resultado == SaidaImpressora::FalhouDevagar)
            m_esperaRede.insert(t.dispositivo, Relogio::agora().addSecs(esperaRedeSegundos));
    }
    if (v.reivindicacao) {
        // A commit lost after the send prints the job again later: twice, never lost.
        if (enviado && !v.reivindicacao->commit())
            qCWarning(lcPrinting) << "mgrPrinters: commit" << t.idFila << textoErro(v.db.lastError());
        v.reivindicacao.reset();
    }
    v.sondando = false;
    impressoraDesligada = filaImpressaoErro ? t.nomeSistema : QString();
    seguir(v);
}

// A printer of the operating system prints on this thread (its dialog needs it). The
// dialog, when there is one, comes before the claim: no transaction waits on a person.
void GerenciadorImpressao::imprimirSistema(Via &v, const TrabalhoImpressao &t, const QByteArray &bloco)
{
    const QString &chave = v.chave;
    const int fim = bloco.indexOf('\0');
    const QString texto = QString::fromUtf8(fim < 0 ? bloco : bloco.left(fim));
    std::unique_ptr<ImpressoraSistema> impressora;
    if (!texto.isEmpty()) {
        const ResultadoSistema r = abrirImpressoraDoSistema(t.nomeSistema, impressora);
        if (r == ResultadoSistema::Cancelado) {
            // Not printed: the job stays, and the dialog does not come straight back.
            adiar(m_esperaImpressora[chave], t);
            v.parada = true;
            return;
        }
        if (r != ResultadoSistema::Impresso) {
            qCWarning(lcPrinting) << "mgrPrinters: impressora do sistema" << t.nomeSistema << "não listada";
            falha();
            v.parada = true;
            return;
        }
    }
    if (!reivindicar(v, t.idFila))
        return;
    const ResultadoSistema r = impressora ? impressora->imprimir(texto, true) : ResultadoSistema::Impresso;
    if (r != ResultadoSistema::Impresso) {
        qCWarning(lcPrinting) << "mgrPrinters: impressora do sistema" << t.nomeSistema << "falhou";
        v.reivindicacao.reset();
        falha();
        v.parada = true;
        return;
    }
    if (!v.reivindicacao->commit())
        qCWarning(lcPrinting) << "mgrPrinters: commit" << t.idFila << textoErro(v.db.lastError());
    v.reivindicacao.reset();
    marcarImpresso();
    m_esperaImpressora.remove(chave);
}

bool GerenciadorImpressao::chamar(int tipo, const TrabalhoImpressao &t, int bit, QByteArray &bloco, Montagem &m) const
{
    const ConstrutorImpressao construtor = construtorImpressao(tipo);
    if (!construtor) {
        m = Montagem::SemConstrutor;
        return false;
    }
    if (!construtor(t, bit, bloco)) {
        m = Montagem::Falhou;
        return false;
    }
    return true;
}

GerenciadorImpressao::Montagem GerenciadorImpressao::montar(const TrabalhoImpressao &t, QByteArray &bloco) const
{
    const int tipo = t.tipo & ~FlagPreparo;
    Montagem m = Montagem::Pronto;
    switch (tipo) {
    case TipoPedido:
    case TipoFechamentoConta:
    case TipoPedidoMesa:
        if (!(t.tipo & FlagPreparo)) {
            if (t.mascara & DestinoCupom)
                chamar(tipo, t, DestinoCupom, bloco, m);
            return m;
        }
        if (configuracoes().tipoEstabelecimento != 0)
            return m;
        for (qint64 bit = DestinoChapa; bit <= t.mascara; bit <<= 1) {
            if ((t.mascara & bit) && !chamar(tipo, t, int(bit), bloco, m))
                return m;
        }
        return m;
    case TipoCupomFiscal:
    case TipoCupomCancelado:
    case TipoParcela:
    case TipoFechamentoCaixa:
    case TipoRelatorioCategoria:
        chamar(tipo, t, 0, bloco, m);
        return m;
    case TipoPagamento:
    case TipoVale:
        if (chamar(tipo, t, 0, bloco, m))
            chamar(tipo, t, 0, bloco, m);
        return m;
    case TipoGaveta:
        bloco = prtGaveta(t.fabricante, std::move(bloco), t.html);
        return m;
    case TipoTextoLivre:
        if (t.html) {
            QString texto = t.texto;
            texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            bloco += texto.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>")).toUtf8();
            bloco += "<br>";
            bloco += RODAPE_IMPRESSAO;
            bloco += "<br><br><br>";
        } else {
            bloco += textoImpressora(t.texto);
            bloco = prtAlinhamento(t.fabricante, std::move(bloco), 1, false);
            bloco += linhaUtf8(QString::fromLatin1(RODAPE_IMPRESSAO));
            bloco = prtAlinhamento(t.fabricante, std::move(bloco), 0, false);
            bloco += "\r\n\r\n";
            bloco = prtCorte(t.fabricante, std::move(bloco), false);
        }
        return m;
    default:
        return m;
    }
}
