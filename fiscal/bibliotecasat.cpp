/*
 * Wraps the SAT vendor library held in g_bibliotecaSat. Each wrapper resolves its export by name
 * at every call and copies its arguments into byte arrays owned by a closure. It then hands that
 * closure to chamadaPadrao or chamadaFramework, and both go through executarNoDispositivo.
 * executarNoDispositivo admits one call at a time onto the LinhaSat thread while the caller runs a
 * local event loop until the call ends or its limit passes. procurarBibliotecaSat must name a file
 * first; until then each wrapper returns its missing-library value without calling anything.
 */
#include "fiscal/bibliotecasat.h"

#include "core/globais.h"
#include "core/registro.h"
#include "core/sessao.h"
#include "core/utilitarios.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

namespace {

const char *const BASE_DARUMA = "libDarumaFramework";
const char *const BASE_PADRAO = "libsat";

// With tipoSistema() 1 the name is "./<base>.so", otherwise "<base>.dll"; procurarBibliotecaSat
// later makes the chosen one absolute.
QString nomeArquivo(const char *base)
{
    return tipoSistema() == 1 ? QStringLiteral("./%1.so").arg(QLatin1String(base))
                              : QStringLiteral("%1.dll").arg(QLatin1String(base));
}

QFunctionPointer resolver(const char *nome)
{
    // With no file chosen, every wrapper sees null and returns its missing-library value.
    if (!g_bibliotecaSat || g_bibliotecaSat->fileName().isEmpty())
        return nullptr;
    // QLibrary gives up after one failed load; naming the file again lets a library put in
    // place later be loaded at the next call.
    if (!g_bibliotecaSat->isLoaded())
        g_bibliotecaSat->setFileName(g_bibliotecaSat->fileName());
    // resolve loads the file when it is not loaded yet, so the first wrapper call is what loads
    // the library.
    QFunctionPointer f = g_bibliotecaSat->resolve(nome);
    if (!f)
        qCWarning(lcFiscal) << "SAT: função ausente" << nome << g_bibliotecaSat->errorString();
    return f;
}

template <typename F>
F funcao(const char *nome)
{
    // F must match the export's real signature; the cast does not check it.
    return reinterpret_cast<F>(resolver(nome));
}

// A standard reply is the library's zero-terminated text, read as UTF-8.
QString textoResposta(const char *r)
{
    return r ? QString::fromUtf8(r) : QString();
}

int sessao16(int sessao)
{
    // Only the low 16 bits reach the library: 70000 becomes 4464 (70000 - 65536).
    return sessao & 0xFFFF;
}

int inicioSessao()
{
    // A start between 1 and 899999, since bounded excludes its upper value.
    return static_cast<int>(QRandomGenerator::system()->bounded(1, 900000));
}

// Drawn once at static initialisation; proximaSessaoSat advances it and reiniciarSessaoSat draws
// it again.
int proximaSessao = inicioSessao();

// --- The device's thread ------------------------------------------------------------
// The library's calls block until the device answers, and some never do: each runs on a
// thread of its own, one at a time, while the caller waits in an event loop of its own
// (the screen drawn, clicks served) up to its time limit. A call that ran out of time
// keeps the device busy until it returns; meanwhile later calls answer at once, calling
// nothing, so a hung library costs one wait, not one per call.

class LinhaSat : public QThread
{
public:
    LinhaSat()
    {
        setObjectName(QStringLiteral("zq_sat"));
        // m_contexto is moved before start, so closures queued on it run inside this thread's
        // event loop.
        m_contexto.moveToThread(this);
        start();
    }
    void executar(std::function<void()> chamada)
    {
        // Queued closures run in order on the thread, never two at once; executarNoDispositivo
        // also refuses a second call while one runs.
        QMetaObject::invokeMethod(&m_contexto, std::move(chamada), Qt::QueuedConnection);
    }

protected:
    // The thread only runs its event loop; all work arrives as queued closures.
    void run() override { exec(); }

private:
    QObject m_contexto;
};

// True from the moment a call is admitted until that call returns on the device's thread, even
// after its caller stopped waiting.
std::atomic<bool> g_emCurso{false};
LinhaSat *g_linha = nullptr;

void pararLinhaSat()
{
    if (!g_linha)
        return;
    // quit ends the thread's loop only after the running closure returns.
    g_linha->quit();
    // A call that never returns keeps its thread: the program ends without it.
    if (g_linha->wait(2000))
        delete g_linha;
    // Cleared even when the thread is left running, so a later linhaSat() would create a new one.
    g_linha = nullptr;
}

LinhaSat &linhaSat()
{
    if (!g_linha) {
        // Created on first use; qAddPostRoutine stops it when the application object is destroyed.
        g_linha = new LinhaSat;
        qAddPostRoutine(pararLinhaSat);
    }
    return *g_linha;
}

// Where the caller waits: null once it stopped waiting.
struct EsperaSat
{
    // Guards laco and terminou, which the device's thread and the caller both touch.
    QMutex mutex;
    QEventLoop *laco = nullptr;
    // Set by the device's thread when the call returned.
    bool terminou = false;
};

enum class ExecucaoSat { Feita, Esgotada, Ocupado };

ExecucaoSat executarNoDispositivo(std::function<void()> chamada, int limiteMs)
{
    bool livre = false;
    // Only the call that flips false to true is admitted; any other returns Ocupado at once and
    // queues nothing.
    if (!g_emCurso.compare_exchange_strong(livre, true))
        return ExecucaoSat::Ocupado;
    // Shared with the closure so it outlives this frame when the call runs past the limit; the
    // loop it points at lives on this stack and is reached only under the mutex.
    auto espera = std::make_shared<EsperaSat>();
    QEventLoop laco;
    espera->laco = &laco;
    linhaSat().executar([espera, chamada = std::move(chamada)] {
        chamada();
        // Cleared before the caller is woken, so a call the caller makes right after returning is
        // not refused.
        g_emCurso = false;
        QMutexLocker trava(&espera->mutex);
        espera->terminou = true;
        // Posted while the caller cannot leave: it takes the lock to stop waiting.
        if (espera->laco)
            QMetaObject::invokeMethod(espera->laco, "quit", Qt::QueuedConnection);
    });
    QTimer prazo;
    prazo.setSingleShot(true);
    // The timer ends the wait at the limit even when the call never returns.
    QObject::connect(&prazo, &QTimer::timeout, &laco, &QEventLoop::quit);
    prazo.start(limiteMs);
    {
        QMutexLocker trava(&espera->mutex);
        // A call that already ended returns at once. One ending after this check posts quit, which
        // exec will process when it starts.
        if (espera->terminou)
            return ExecucaoSat::Feita;
    }
    // The caller's windows keep being drawn and served here; any SAT call they make meanwhile gets
    // Ocupado.
    laco.exec();
    QMutexLocker trava(&espera->mutex);
    // Cleared under the lock, so a call ending later does not post to a loop about to be
    // destroyed.
    espera->laco = nullptr;
    // A call that ended between the timeout and this lock still counts as done.
    if (espera->terminou)
        return ExecucaoSat::Feita;
    qCWarning(lcFiscal) << "SAT: a biblioteca não respondeu em" << limiteMs << "ms";
    return ExecucaoSat::Esgotada;
}

// A call of the standard interface: its reply, or the texts of a call not ended in time or
// not made.
QString chamadaPadrao(std::function<QString()> chamada, int limiteMs = tempoLimiteSatMs)
{
    // The result lives in shared memory, so a closure finishing after the timeout writes into
    // memory that is still alive.
    auto r = std::make_shared<QString>();
    switch (executarNoDispositivo([r, chamada = std::move(chamada)] { *r = chamada(); }, limiteMs)) {
    case ExecucaoSat::Feita:
        return *r;
    case ExecucaoSat::Esgotada:
        return satSemResposta();
    case ExecucaoSat::Ocupado:
        return satOcupado();
    }
    // Not reached for the three values; it keeps every path returning.
    return satOcupado();
}

// A call of the framework: its return code, or SAT_SEM_RESPOSTA / SAT_OCUPADO.
int chamadaFramework(std::function<int()> chamada, int limiteMs = tempoLimiteSatMs)
{
    // Same pattern as chamadaPadrao, with the two negative sentinel codes in place of the texts.
    auto r = std::make_shared<int>(0);
    switch (executarNoDispositivo([r, chamada = std::move(chamada)] { *r = chamada(); }, limiteMs)) {
    case ExecucaoSat::Feita:
        return *r;
    case ExecucaoSat::Esgotada:
        return SAT_SEM_RESPOSTA;
    case ExecucaoSat::Ocupado:
        return SAT_OCUPADO;
    }
    return SAT_OCUPADO;
}

// A framework call that writes into the caller's buffer: it writes into one of its own,
// which outlives a call that ran out of time, and the caller's gets `tamanho` bytes of it
// once the call ended.
int frameworkComSaida(std::function<int(char *)> chamada, char *saida, int tamanho)
{
    // At least 4096 bytes whatever tamanho asks, because the library is not told the size.
    // Example: tamanho 50 gets a 4096-byte buffer, and 50 bytes of it are copied.
    auto buffer = std::make_shared<QByteArray>(qMax(tamanho, 4096), '\0');
    const int r = chamadaFramework([buffer, chamada = std::move(chamada)] { return chamada(buffer->data()); });
    // Nothing is copied for a timed-out or refused call, since the buffer may still be written
    // later.
    if (r != SAT_SEM_RESPOSTA && r != SAT_OCUPADO && saida)
        memcpy(saida, buffer->constData(), size_t(tamanho));
    return r;
}

} // namespace

// 30 s for an ordinary call, 5 min for the long ones.
int tempoLimiteSatMs = 30000;
int tempoLimiteSatLongoMs = 300000;

QString satBibliotecaAusente()
{
    return QStringLiteral("Biblioteca SAT não encontrada");
}

QString satSemResposta()
{
    return QStringLiteral("O SAT não respondeu.");
}

QString satOcupado()
{
    return QStringLiteral("O SAT não responde: um comando anterior ainda não terminou.");
}

bool satEmCurso()
{
    // Reads the same flag that makes executarNoDispositivo answer Ocupado.
    return g_emCurso;
}

bool procurarBibliotecaSat()
{
    const int tipo = tipoSistema();
    qCDebug(lcFiscal) << "carregar biblioteca SAT " << tipo;
    qCDebug(lcFiscal) << BASE_DARUMA << BASE_PADRAO << tipo;
    const QString daruma = nomeArquivo(BASE_DARUMA);
    const QString padrao = nomeArquivo(BASE_PADRAO);
    QString escolhido;
    int modo = 0;
    // When both files are present, the framework file wins and sets mode 1; the standard library
    // sets mode 2.
    if (arquivoExiste(daruma)) {
        qCDebug(lcFiscal) << "carregou DarumaFW";
        escolhido = daruma;
        modo = 1;
    } else if (arquivoExiste(padrao)) {
        qCDebug(lcFiscal) << "carregou SAT";
        escolhido = padrao;
        modo = 2;
    } else {
        return false;
    }
    // Created once and reused; later calls only rename it.
    if (!g_bibliotecaSat)
        g_bibliotecaSat = new QLibrary;
    // The absolute path: the loader matches libraries by the name it is given, so a
    // relative name would keep answering with whichever file it loaded first.
    g_bibliotecaSat->setFileName(QFileInfo(escolhido).absoluteFilePath());
    definirModoSat(modo);
    return true;
}

void definirModoSat(int modo)
{
    // Copies the session, changes the mode and stores it back through abrirSessao.
    Sessao s = sessao();
    s.modoSat = modo;
    abrirSessao(s);
}

int proximaSessaoSat()
{
    const int s = proximaSessao;
    // Wraps after 999999: that value is returned and the next one is 1.
    proximaSessao = proximaSessao >= 999999 ? 1 : proximaSessao + 1;
    return s;
}

void reiniciarSessaoSat()
{
    proximaSessao = inicioSessao();
}

// --- Standard interface ------------------------------------------------------------

QString enviarDadosVenda(int sessao, const QString &codigoAtivacao, const QString &dadosVenda)
{
    using F = const char *(*)(int, const char *, const char *);
    const auto f = funcao<F>("EnviarDadosVenda");
    if (!f)
        return satBibliotecaAusente();
    // The full number stays the caller's; only its 16 low bits are passed.
    const int s = sessao16(sessao);
    const QByteArray codigo = codigoAtivacao.toUtf8();
    const QByteArray dados = dadosVenda.toUtf8();
    // The arrays are captured by value, so their data stays valid for the call even after the
    // caller stopped waiting.
    return chamadaPadrao([=] { return textoResposta(f(s, codigo.constData(), dados.constData())); });
}

QString cancelarUltimaVenda(int sessao, const QString &codigoAtivacao, const QString &chave,
                            const QString &dadosCancelamento)
{
    using F = const char *(*)(int, const char *, const char *, const char *);
    const auto f = funcao<F>("CancelarUltimaVenda");
    if (!f)
        return satBibliotecaAusente();
    const int s = sessao16(sessao);
    const QByteArray codigo = codigoAtivacao.toUtf8();
    const QByteArray c = chave.toUtf8();
    const QByteArray dados = dadosCancelamento.toUtf8();
    return chamadaPadrao([=] { return textoResposta(f(s, codigo.constData(), c.constData(), dados.constData())); });
}

namespace {
// The default limit is the ordinary one; the update and log extraction pass the long one.
QString chamadaComCodigo(const char *nome, int sessao, const QString &codigoAtivacao, int limiteMs = tempoLimiteSatMs)
{
    using F = const char *(*)(int, const char *);
    const auto f = funcao<F>(nome);
    if (!f)
        return satBibliotecaAusente();
    const int s = sessao16(sessao);
    const QByteArray codigo = codigoAtivacao.toUtf8();
    return chamadaPadrao([=] { return textoResposta(f(s, codigo.constData())); }, limiteMs);
}
} // namespace

QString consultarStatusOperacionalSat(int sessao, const QString &codigoAtivacao)
{
    return chamadaComCodigo("ConsultarStatusOperacional", sessao, codigoAtivacao);
}

QString consultarSat(int sessao)
{
    using F = const char *(*)(int);
    const auto f = funcao<F>("ConsultarSAT");
    if (!f)
        return satBibliotecaAusente();
    const int s = sessao16(sessao);
    return chamadaPadrao([=] { return textoResposta(f(s)); });
}

QString atualizarSoftwareSat(int sessao, const QString &codigoAtivacao)
{
    // The device's own update takes minutes.
    return chamadaComCodigo("AtualizarSoftwareSAT", sessao, codigoAtivacao, tempoLimiteSatLongoMs);
}

QString extrairLogsSat(int sessao, const QString &codigoAtivacao)
{
    return chamadaComCodigo("ExtrairLogs", sessao, codigoAtivacao, tempoLimiteSatLongoMs);
}

QString consultarNumeroSessao(int sessao, const QString &codigoAtivacao, int sessaoConsultada)
{
    using F = const char *(*)(int, const char *, int);
    const auto f = funcao<F>("ConsultarNumeroSessao");
    if (!f)
        return satBibliotecaAusente();
    const int s = sessao16(sessao);
    // The consulted number is cut the same way, so it matches the number the device saw.
    const int consultada = sessao16(sessaoConsultada);
    const QByteArray codigo = codigoAtivacao.toUtf8();
    return chamadaPadrao([=] { return textoResposta(f(s, codigo.constData(), consultada)); });
}

int sessaoDispositivo(int sessao)
{
    // The same cut every standard call applies.
    return sessao16(sessao);
}

// KeepEmptyParts keeps field positions: "a||b" gives three fields, the second empty.
RespostaSat::RespostaSat(const QString &t) : campos(t.split(QLatin1Char('|'), Qt::KeepEmptyParts)), texto(t) { }

int RespostaSat::codigo() const
{
    // campo gives empty text past the end, and toInt gives 0 for empty or non-numeric text.
    return campo(1).toInt();
}

// --- Daruma framework ---------------------------------------------------------------

int regAlterarValor_SAT_Daruma(const char *chave, const QString &valor)
{
    using F = int (*)(const char *, const char *);
    const auto f = funcao<F>("regAlterarValor_SAT_Daruma");
    if (!f)
        return SAT_FUNCAO_AUSENTE;
    // QByteArray copies the caller's text, so the caller's pointer need not outlive the call.
    const QByteArray c(chave);
    const QByteArray v = valor.toUtf8();
    return chamadaFramework([=] { return f(c.constData(), v.constData()); });
}

int aCFAbrir_SAT_Daruma(const QString &documento, const char *nome, const char *endereco)
{
    using F = int (*)(const char *, const char *, const char *);
    const auto f = funcao<F>("aCFAbrir_SAT_Daruma");
    if (!f)
        return SAT_FUNCAO_AUSENTE;
    const QByteArray d = documento.toUtf8();
    const QByteArray n(nome), e(endereco);
    return chamadaFramework([=] { return f(d.constData(), n.constData(), e.constData()); });
}

int aCFConfImposto_SAT_Daruma(const char *grupo, const QString &valores)
{
    using F = int (*)(const char *, const char *);
    const auto f = funcao<F>("aCFConfImposto_SAT_Daruma");
    if (!f)
        return SAT_FUNCAO_AUSENTE;
    const QByteArray g(grupo);
    const QByteArray v = valores.toUtf8();
    return chamadaFramework([=] { return f(g.constData(), v.constData()); });
}

int aCFVenderCompleto_SAT_Daruma(const QStringList &onzeTextos)
{
    using F = int (*)(const char *, const char *, const char *, const char *, const char *, const char *, const char *,
                      const char *, const char *, const char *, const char *);
    const auto f = funcao<F>("aCFVenderCompleto_SAT_Daruma");
    if (!f)
        return SAT_FUNCAO_AUSENTE;
    // A list shorter than 11 is padded with empty texts; entries past the eleventh are not sent.
    QVector<QByteArray> a(11);
    for (int i = 0; i < 11; ++i)
        a[i] = onzeTextos.value(i).toUtf8();
    return chamadaFramework([=] {
        return f(a[0].constData(), a[1].constData(), a[2].constData(), a[3].constData(), a[4].constData(),
                 a[5].constData(), a[6].constData(), a[7].constData(), a[8].constData(), a[9].constData(),
                 a[10].constData());
    });
}

int aCFValorLeiImposto_SAT_Daruma(const QString &valor)
{
    using F = int (*)(const char *);
    const auto f = funcao<F>("aCFValorLeiImposto_SAT_Daruma");
    if (!f)
        return SAT_FUNCAO_AUSENTE;
    const QByteArray v = valor.toUtf8();
    return chamadaFramework([=] { return f(v.constData()); });
}

int aCFTotalizar_SAT_Daruma(const char *tipo, const QString &valor)
{
    using F = int (*)(const char *, const char *);
    const auto f = funcao<F>("aCFTotalizar_SAT_Daruma");
    if (!f)
        return SAT_FUNCAO_AUSENTE;
    const QByteArray t(tipo);
    const QByteArray v = valor.toUtf8();
    return chamadaFramework([=] { return f(t.constData(), v.constData()); });
}

int aCFEfetuarPagamento_SAT_Daruma(const QString &forma, const QString &valor, const QString &informacao)
{
    using F = int (*)(const char *, const char *, const char *);
    const auto f = funcao<F>("aCFEfetuarPagamento_SAT_Daruma");
    if (!f)
        return SAT_FUNCAO_AUSENTE;
    const QByteArray a = forma.toUtf8();
    const QByteArray b = valor.toUtf8();
    const QByteArray c = informacao.toUtf8();
    return chamadaFramework([=] { return f(a.constData(), b.constData(), c.constData()); });
}

int tCFEncerrar_SAT_Daruma(const char *cupomAdicional, const char *mensagem)
{
    using F = int (*)(const char *, const char *);
    const auto f = funcao<F>("tCFEncerrar_SAT_Daruma");
    if (!f)
        return SAT_FUNCAO_AUSENTE;
    const QByteArray a(cupomAdicional), m(mensagem);
    return chamadaFramework([=] { return f(a.constData(), m.constData()); });
}

int tCFeCancelar_SAT_Daruma()
{
    using F = int (*)();
    const auto f = funcao<F>("tCFeCancelar_SAT_Daruma");
    return f ? chamadaFramework([=] { return f(); }) : SAT_FUNCAO_AUSENTE;
}

int rInfoEstendida_SAT_Daruma(const QString &indice, char *saida, int tamanho)
{
    using F = int (*)(const char *, char *);
    const auto f = funcao<F>("rInfoEstendida_SAT_Daruma");
    if (!f)
        return SAT_FUNCAO_AUSENTE;
    const QByteArray i = indice.toUtf8();
    // What the framework documents: the key's 50 characters, the moment's 15.
    if (tamanho <= 0)
        tamanho = indice == QLatin1String("3") ? 15 : 50;
    return frameworkComSaida([=](char *buffer) { return f(i.constData(), buffer); }, saida, tamanho);
}

int rConsultarStatusEspecifico_SAT_Daruma(const char *indice, char *saida, int tamanho)
{
    using F = int (*)(const char *, char *);
    const auto f = funcao<F>("rConsultarStatusEspecifico_SAT_Daruma");
    if (!f)
        return SAT_FUNCAO_AUSENTE;
    const QByteArray i(indice);
    // The caller's size, 700 by default, is what gets copied out.
    return frameworkComSaida([=](char *buffer) { return f(i.constData(), buffer); }, saida, tamanho);
}

int rVerificarComunicacao_SAT_Daruma()
{
    using F = int (*)();
    const auto f = funcao<F>("rVerificarComunicacao_SAT_Daruma");
    if (!f)
        return SAT_FUNCAO_AUSENTE;
    qCDebug(lcFiscal) << "rVerificarComunicacao_SAT_Daruma";
    return chamadaFramework([=] { return f(); });
}

int tCFeCancelarParametrizado_SAT_Daruma(const QString &documento, const QString &chave)
{
    using F = int (*)(const char *, const char *);
    const auto f = funcao<F>("tCFeCancelarParametrizado_SAT_Daruma");
    if (!f)
        return SAT_FUNCAO_AUSENTE;
    const QByteArray d = documento.toUtf8();
    const QByteArray c = chave.toUtf8();
    return chamadaFramework([=] { return f(d.constData(), c.constData()); });
}

int iImprimirCFe_SAT_Daruma(const QString &arquivo, const char *tipo)
{
    using F = int (*)(const char *, const char *);
    const auto f = funcao<F>("iImprimirCFe_SAT_Daruma");
    if (!f)
        return SAT_FUNCAO_AUSENTE;
    const QByteArray a = arquivo.toUtf8();
    const QByteArray t(tipo);
    return chamadaFramework([=] { return f(a.constData(), t.constData()); });
}

QString textoRetornoDaruma(int codigo)
{
    // Built on the first call and kept; satSemResposta() is evaluated at that point.
    static const QHash<int, QString> textos = {
        {SAT_SEM_RESPOSTA, satSemResposta()},
        {2, QStringLiteral("Comando de emissão CFe executado com sucesso, falha no envio do xml para backup")},
        {0,
         QStringLiteral("Erro genérico\nErro, comando não executado\n"
                        "Não foi possível comunicar com a impressora não fiscal")},
        {-1, QStringLiteral("Erro encontrado na execução do método")},
        {-2, QStringLiteral("Chave Inválida")},
        {-3, QStringLiteral("Falha no schema XML")},
        {-4, QStringLiteral("XML fora do padrão")},
        {-6, QStringLiteral("TimeOut, erro de comunicação com o SAT")},
        {-7, QStringLiteral("Erro de comunicação com o SAT")},
        {-8, QStringLiteral("Usuário não Autorizado")},
        {-9, QStringLiteral("Usuário não Licenciado ")},
        {-10, QStringLiteral("Documento e Ambiente não identificados")},
        {-13, QStringLiteral("Tipo de Documento não identificado")},
        {-14, QStringLiteral("Erro de comunicação com o webservice")},
        {-16, QStringLiteral("Timeout na comunicação com webservice ou erro de WS não mapeado")},
        {-27, QStringLiteral("Erro genérico na impressora")},
        {-34, QStringLiteral("O Valor total da venda já foi pago")},
        {-40, QStringLiteral("Tag não encontrada")},
        {-50, QStringLiteral("Impressora Off-Line")},
        {-51, QStringLiteral("Impressora sem papel ")},
        {-52, QStringLiteral("Erro ao gravar em arquivo temporário")},
        {-54, QStringLiteral("Impressora com tampa aberta ")},
        {-99, QStringLiteral("Parâmetro inválido ou ponteiro nulo de parâmetro")},
        {-103, QStringLiteral("Não foram encontradas bibliotecas auxiliares (GNE e/ou WS)")},
        {-120, QStringLiteral("Encontrada tag inválida")},
        {-121, QStringLiteral("Estrutura Invalida")},
        {-122, QStringLiteral("Tag obrigatória não foi informada")},
        {-123, QStringLiteral("Tag obrigatória não tem valor preenchido")},
        {-130, QStringLiteral("CFe já Aberto")},
        {-131, QStringLiteral("CFe não aberto")},
        {-132, QStringLiteral("CFe não em fase de venda ")},
        {-133, QStringLiteral("CFe não em fase de totalização")},
        {-134, QStringLiteral("CFe não em fase de pagamento")},
        {-135, QStringLiteral("CFe não em fase de encerramento")},
        {-136, QStringLiteral("CFe em estado inválido para execução do método")},
        {-140, QStringLiteral("Biblioteca auxiliar dllsat.dll não foi encontrada/carregada")},
        {-141,
         QStringLiteral("Impressora inválida, o método só funciona com impressora Daruma DR700 ou superior "
                        "com SB versão 02.50.00 ou superior ")},
        {-142, QStringLiteral("Resposta do SAT Incompleta")},
        {-150, QStringLiteral("Erro retornado pela Interface TEF")},
    };
    // Any code not listed gives an empty string.
    return textos.value(codigo);
}
