// The SAT device's vendor library, loaded at run time: either the Daruma framework (SAT
// mode 1) or a library with the standard SAT interface (mode 2). Every wrapper looks its
// export up by name at each call, so a library put in place later is used from then on;
// a missing library or export gives -100000 (framework) or "Biblioteca SAT não encontrada"
// (standard) and calls nothing.
//
// The calls run on the device's own thread, one at a time; the caller waits for the answer
// in an event loop of its own (the screen drawn and served meanwhile) up to a time limit.
// A call not ended in time gives SAT_SEM_RESPOSTA / satSemResposta(): it may have done its
// work. Until it returns, every other call gives SAT_OCUPADO / satOcupado() at once and
// calls nothing.
#pragma once

#include <QString>
#include <QStringList>

// What a framework wrapper returns when the library or its export is missing.
constexpr int SAT_FUNCAO_AUSENTE = -100000;
// What a standard wrapper returns in that case.
QString satBibliotecaAusente();
// A call that did not end in time (framework, standard).
constexpr int SAT_SEM_RESPOSTA = -100001;
QString satSemResposta();
// A call not made: one that ran out of time has not returned yet.
constexpr int SAT_OCUPADO = -100002;
QString satOcupado();
// A call is running on the device's thread (one that ran out of time included).
bool satEmCurso();
// The wait for a call, in ms: any call, and the device's software update and log extraction.
extern int tempoLimiteSatMs;
extern int tempoLimiteSatLongoMs;

// Looks for the library file beside the program (the Daruma framework first) and points
// g_bibliotecaSat at it, without loading it; sets the session's SAT mode to 1 or 2. False,
// changing nothing, when neither file is there.
bool procurarBibliotecaSat();

// The station's SAT mode in the session: 0 when the device is switched off, else the
// library's (1 or 2). Windows switch it through this, never by hand.
void definirModoSat(int modo);

// Session numbers for the standard interface: consecutive values from a start drawn once
// per run, so a restart does not offer the device numbers it has just answered.
int proximaSessaoSat();
// Draws a new start (tests: a restart).
void reiniciarSessaoSat();

// --- Standard SAT interface (the session number's low 16 bits reach the library) ----

QString enviarDadosVenda(int sessao, const QString &codigoAtivacao, const QString &dadosVenda);
QString cancelarUltimaVenda(int sessao, const QString &codigoAtivacao, const QString &chave,
                            const QString &dadosCancelamento);
QString consultarStatusOperacionalSat(int sessao, const QString &codigoAtivacao);
QString consultarSat(int sessao);
QString atualizarSoftwareSat(int sessao, const QString &codigoAtivacao);
QString extrairLogsSat(int sessao, const QString &codigoAtivacao);
// What the device answered to the command it ran under `sessaoConsultada` (its reply as it
// was), or 11003 when it ran none under that number.
QString consultarNumeroSessao(int sessao, const QString &codigoAtivacao, int sessaoConsultada);
// The session number as it reaches the device.
int sessaoDispositivo(int sessao);

// A reply of the standard interface: fields separated by "|", empty ones kept.
struct RespostaSat
{
    explicit RespostaSat(const QString &texto);
    QString campo(int i) const { return campos.value(i); }
    bool tem(int n) const { return campos.size() >= n; } // at least n fields
    int codigo() const;                                  // field 1; 0 when not a number
    QStringList campos;
    QString texto;
};

// --- Daruma framework ----------------------------------------------------------------
// Texts go over as UTF-8; an output buffer is the caller's and must be zeroed.

int regAlterarValor_SAT_Daruma(const char *chave, const QString &valor);
int aCFAbrir_SAT_Daruma(const QString &documento, const char *nome, const char *endereco);
int aCFConfImposto_SAT_Daruma(const char *grupo, const QString &valores);
int aCFVenderCompleto_SAT_Daruma(const QStringList &onzeTextos);
int aCFValorLeiImposto_SAT_Daruma(const QString &valor);
int aCFTotalizar_SAT_Daruma(const char *tipo, const QString &valor);
int aCFEfetuarPagamento_SAT_Daruma(const QString &forma, const QString &valor, const QString &informacao);
int tCFEncerrar_SAT_Daruma(const char *cupomAdicional, const char *mensagem);
int tCFeCancelar_SAT_Daruma();
// `tamanho` bytes are written into saida (by default what the framework documents: 50 for
// the key "4", 15 for the moment "3", 700 for the status).
int rInfoEstendida_SAT_Daruma(const QString &indice, char *saida, int tamanho = 0);
int rConsultarStatusEspecifico_SAT_Daruma(const char *indice, char *saida, int tamanho = 700);
int rVerificarComunicacao_SAT_Daruma();
int tCFeCancelarParametrizado_SAT_Daruma(const QString &documento, const QString &chave);
int iImprimirCFe_SAT_Daruma(const QString &arquivo, const char *tipo);

// The names other windows know these calls by.
inline int verificarComunicacaoDaruma()
{
    return rVerificarComunicacao_SAT_Daruma();
}
inline int consultarStatusEspecificoDaruma(const char *indice, char *saida, int tamanho = 700)
{
    return rConsultarStatusEspecifico_SAT_Daruma(indice, saida, tamanho);
}

// The framework's text for a return code; empty for success (1), a missing function
// (-100000), a call not made (SAT_OCUPADO: the call that ran out of time told it) and
// codes without a text.
QString textoRetornoDaruma(int codigo);
