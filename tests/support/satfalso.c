/*
 * Stand-in for the SAT fiscal device's vendor libraries, built by the test tree twice:
 * with SAT_PADRAO the functions of the standard SAT interface, with SAT_DARUMA those of
 * the Daruma framework. A SEM_<function> definition leaves that export out.
 *
 * Every call is appended to the file named by ZQ_SAT_LOG, one line per call: the function
 * name and its arguments separated by tabs ("\\", tab, CR and LF escaped as \\, \t, \r, \n).
 *
 * Answers come from the environment, read at every call:
 *   ZQ_SAT_<function>  standard interface: the reply text, "<s>" replaced by the session
 *                      number received; framework: the integer return code (default 1).
 *   ZQ_SAT_INFO3, ZQ_SAT_INFO4  what rInfoEstendida_SAT_Daruma writes for entries "3", "4".
 *   ZQ_SAT_STATUS      what rConsultarStatusEspecifico_SAT_Daruma writes.
 *   ZQ_SAT_ESPERA_<function>  milliseconds the function takes before it answers.
 *   ZQ_SAT_LONGO=1     output buffers are filled to exactly their documented size (50 bytes
 *                      for entry "4", 15 for entry "3", 700 for the status) without a zero.
 *
 * As the device does, the standard interface keeps the reply of each sale it ran under its
 * session number (in the file named by ZQ_SAT_SESSOES, so a reloaded library still knows
 * them), and ConsultarNumeroSessao answers with that reply, or with 11003 ("Sessão não
 * existe") for a session it never ran. ZQ_SAT_PERDE_EnviarDadosVenda=1 runs the sale and
 * keeps its reply but returns an empty text, as a reply lost on the way does.
 */
#define _GNU_SOURCE
#include <stdio.h>
#include <sys/types.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define EXPORTA __attribute__((visibility("default")))

static void escreveEscapado(FILE *f, const char *s)
{
    if (!s) {
        fputs("(null)", f);
        return;
    }
    for (; *s; ++s) {
        switch (*s) {
        case '\\': fputs("\\\\", f); break;
        case '\t': fputs("\\t", f); break;
        case '\n': fputs("\\n", f); break;
        case '\r': fputs("\\r", f); break;
        default: fputc(*s, f);
        }
    }
}

static void registra(const char *funcao, int n, const char *const *args)
{
    const char *caminho = getenv("ZQ_SAT_LOG");
    if (!caminho || !*caminho)
        return;
    FILE *f = fopen(caminho, "ab");
    if (!f)
        return;
    fputs(funcao, f);
    for (int i = 0; i < n; ++i) {
        fputc('\t', f);
        escreveEscapado(f, args[i]);
    }
    fputc('\n', f);
    fclose(f);
}

static const char *configurado(const char *funcao)
{
    char nome[128];
    snprintf(nome, sizeof nome, "ZQ_SAT_%s", funcao);
    return getenv(nome);
}

static int longo(void)
{
    const char *v = getenv("ZQ_SAT_LONGO");
    return v && strcmp(v, "1") == 0;
}

/* Writes exactly n bytes (the text repeated as needed) without a terminating zero in the
 * long-output mode, else the text with its zero. Only some kinds of stand-in call it. */
__attribute__((unused)) static void preencheSaida(char *saida, const char *texto, size_t n)
{
    if (!saida)
        return;
    if (longo()) {
        const size_t t = strlen(texto);
        for (size_t i = 0; i < n; ++i)
            saida[i] = t ? texto[i % t] : 'X';
        return;
    }
    strcpy(saida, texto);
}

/* A device that takes its time: ZQ_SAT_ESPERA_<function> milliseconds before answering. */
static void espera(const char *funcao)
{
    char nome[128];
    snprintf(nome, sizeof nome, "ZQ_SAT_ESPERA_%s", funcao);
    const char *v = getenv(nome);
    const long ms = v ? atol(v) : 0;
    if (ms <= 0)
        return;
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0) {
    }
}

#ifdef SAT_PADRAO

static char *resposta = NULL;

/* The reply text of the model, "<s>" replaced by the session number; valid until the next
 * reply. */
static const char *substitui(const char *modelo, int sessao)
{
    char numero[16];
    snprintf(numero, sizeof numero, "%d", sessao);
    size_t marcas = 0;
    for (const char *p = strstr(modelo, "<s>"); p; p = strstr(p + 3, "<s>"))
        ++marcas;
    free(resposta);
    resposta = malloc(strlen(modelo) + marcas * strlen(numero) + 1);
    char *o = resposta;
    for (const char *p = modelo; *p;) {
        if (strncmp(p, "<s>", 3) == 0) {
            strcpy(o, numero);
            o += strlen(numero);
            p += 3;
        } else {
            *o++ = *p++;
        }
    }
    *o = 0;
    return resposta;
}

static const char *responde(const char *funcao, int sessao, const char *padrao)
{
    espera(funcao);
    const char *modelo = configurado(funcao);
    return substitui(modelo ? modelo : padrao, sessao);
}

static void registraSessao(const char *funcao, int sessao, int n, const char *const *args)
{
    char numero[16];
    snprintf(numero, sizeof numero, "%d", sessao);
    const char *todos[8] = {numero};
    for (int i = 0; i < n && i < 7; ++i)
        todos[i + 1] = args[i];
    registra(funcao, n + 1, todos);
}

#ifndef SEM_EnviarDadosVenda
/* The replies kept by session: one line each, the session number, a tab and the reply. */
static void guardaSessao(int sessao, const char *texto)
{
    const char *caminho = getenv("ZQ_SAT_SESSOES");
    if (!caminho || !*caminho)
        return;
    FILE *f = fopen(caminho, "ab");
    if (!f)
        return;
    fprintf(f, "%d\t", sessao);
    escreveEscapado(f, texto);
    fputc('\n', f);
    fclose(f);
}
#endif

#ifndef SEM_ConsultarNumeroSessao
/* The last reply kept for the session, unescaped, in a buffer the caller frees; NULL when
 * there is none. */
static char *sessaoGuardada(int sessao)
{
    const char *caminho = getenv("ZQ_SAT_SESSOES");
    FILE *f = caminho && *caminho ? fopen(caminho, "rb") : NULL;
    if (!f)
        return NULL;
    char prefixo[24];
    snprintf(prefixo, sizeof prefixo, "%d\t", sessao);
    char *achado = NULL;
    char *linha = NULL;
    size_t tamanho = 0;
    ssize_t n;
    while ((n = getline(&linha, &tamanho, f)) > 0) {
        if (strncmp(linha, prefixo, strlen(prefixo)) != 0)
            continue;
        free(achado);
        achado = malloc((size_t)n + 1);
        char *o = achado;
        for (const char *p = linha + strlen(prefixo); *p && *p != '\n'; ++p) {
            if (*p == '\\' && p[1]) {
                ++p;
                *o++ = *p == 'n' ? '\n' : *p == 't' ? '\t' : *p == 'r' ? '\r' : *p;
            } else {
                *o++ = *p;
            }
        }
        *o = 0;
    }
    free(linha);
    fclose(f);
    return achado;
}
#endif

#ifndef SEM_EnviarDadosVenda
EXPORTA const char *EnviarDadosVenda(int numeroSessao, const char *codigoDeAtivacao, const char *dadosVenda)
{
    const char *a[] = {codigoDeAtivacao, dadosVenda};
    registraSessao("EnviarDadosVenda", numeroSessao, 2, a);
    const char *r = responde("EnviarDadosVenda", numeroSessao, "<s>|06099|1999|Sem resposta programada|||");
    guardaSessao(numeroSessao, r);
    const char *perde = getenv("ZQ_SAT_PERDE_EnviarDadosVenda");
    return perde && strcmp(perde, "1") == 0 ? "" : r;
}
#endif

#ifndef SEM_ConsultarNumeroSessao
EXPORTA const char *ConsultarNumeroSessao(int numeroSessao, const char *codigoDeAtivacao, int cNumeroDeSessao)
{
    char consultada[16];
    snprintf(consultada, sizeof consultada, "%d", cNumeroDeSessao);
    const char *a[] = {codigoDeAtivacao, consultada};
    registraSessao("ConsultarNumeroSessao", numeroSessao, 2, a);
    if (configurado("ConsultarNumeroSessao"))
        return responde("ConsultarNumeroSessao", numeroSessao, "");
    char *guardada = sessaoGuardada(cNumeroDeSessao);
    if (!guardada)
        return responde("ConsultarNumeroSessao", numeroSessao, "<s>|11003|Sessão não existe|||");
    /* The kept reply, under the number of this consultation. */
    const char *resto = strchr(guardada, '|');
    char *modelo = malloc(strlen(guardada) + 4);
    sprintf(modelo, "<s>%s", resto ? resto : "");
    free(guardada);
    const char *r = substitui(modelo, numeroSessao);
    free(modelo);
    return r;
}
#endif

#ifndef SEM_CancelarUltimaVenda
EXPORTA const char *CancelarUltimaVenda(int numeroSessao, const char *codigoDeAtivacao, const char *chave,
                                        const char *dadosCancelamento)
{
    const char *a[] = {codigoDeAtivacao, chave, dadosCancelamento};
    registraSessao("CancelarUltimaVenda", numeroSessao, 3, a);
    return responde("CancelarUltimaVenda", numeroSessao, "<s>|07099|1999|Sem resposta programada|||");
}
#endif

#ifndef SEM_ConsultarSAT
EXPORTA const char *ConsultarSAT(int numeroSessao)
{
    registraSessao("ConsultarSAT", numeroSessao, 0, NULL);
    return responde("ConsultarSAT", numeroSessao, "<s>|08000|Resposta com Sucesso|||");
}
#endif

#ifndef SEM_ConsultarStatusOperacional
EXPORTA const char *ConsultarStatusOperacional(int numeroSessao, const char *codigoDeAtivacao)
{
    const char *a[] = {codigoDeAtivacao};
    registraSessao("ConsultarStatusOperacional", numeroSessao, 1, a);
    return responde("ConsultarStatusOperacional", numeroSessao, "<s>|10000|Resposta com Sucesso|||");
}
#endif

#ifndef SEM_AtualizarSoftwareSAT
EXPORTA const char *AtualizarSoftwareSAT(int numeroSessao, const char *codigoDeAtivacao)
{
    const char *a[] = {codigoDeAtivacao};
    registraSessao("AtualizarSoftwareSAT", numeroSessao, 1, a);
    return responde("AtualizarSoftwareSAT", numeroSessao, "<s>|14000|Software Atualizado com Sucesso|||");
}
#endif

#ifndef SEM_ExtrairLogs
EXPORTA const char *ExtrairLogs(int numeroSessao, const char *codigoDeAtivacao)
{
    const char *a[] = {codigoDeAtivacao};
    registraSessao("ExtrairLogs", numeroSessao, 1, a);
    return responde("ExtrairLogs", numeroSessao, "<s>|15000|Transferência completa|||");
}
#endif

#endif /* SAT_PADRAO */

#ifdef SAT_DARUMA

static int retorno(const char *funcao)
{
    espera(funcao);
    const char *v = configurado(funcao);
    return v ? atoi(v) : 1;
}

#define DARUMA(nome, n, ...)                                                                   \
    do {                                                                                       \
        const char *a[] = {__VA_ARGS__};                                                       \
        registra(#nome, n, a);                                                                 \
        return retorno(#nome);                                                                 \
    } while (0)

#ifndef SEM_aCFAbrir_SAT_Daruma
EXPORTA int aCFAbrir_SAT_Daruma(const char *cpf, const char *nome, const char *endereco)
{
    DARUMA(aCFAbrir_SAT_Daruma, 3, cpf, nome, endereco);
}
#endif

#ifndef SEM_regAlterarValor_SAT_Daruma
EXPORTA int regAlterarValor_SAT_Daruma(const char *chave, const char *valor)
{
    DARUMA(regAlterarValor_SAT_Daruma, 2, chave, valor);
}
#endif

#ifndef SEM_aCFConfImposto_SAT_Daruma
EXPORTA int aCFConfImposto_SAT_Daruma(const char *grupo, const char *valores)
{
    DARUMA(aCFConfImposto_SAT_Daruma, 2, grupo, valores);
}
#endif

#ifndef SEM_aCFVenderCompleto_SAT_Daruma
EXPORTA int aCFVenderCompleto_SAT_Daruma(const char *a1, const char *a2, const char *a3, const char *a4,
                                         const char *a5, const char *a6, const char *a7, const char *a8,
                                         const char *a9, const char *a10, const char *a11)
{
    DARUMA(aCFVenderCompleto_SAT_Daruma, 11, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11);
}
#endif

#ifndef SEM_aCFValorLeiImposto_SAT_Daruma
EXPORTA int aCFValorLeiImposto_SAT_Daruma(const char *valor)
{
    DARUMA(aCFValorLeiImposto_SAT_Daruma, 1, valor);
}
#endif

#ifndef SEM_aCFTotalizar_SAT_Daruma
EXPORTA int aCFTotalizar_SAT_Daruma(const char *tipo, const char *valor)
{
    DARUMA(aCFTotalizar_SAT_Daruma, 2, tipo, valor);
}
#endif

#ifndef SEM_aCFEfetuarPagamento_SAT_Daruma
EXPORTA int aCFEfetuarPagamento_SAT_Daruma(const char *forma, const char *valor, const char *info)
{
    DARUMA(aCFEfetuarPagamento_SAT_Daruma, 3, forma, valor, info);
}
#endif

#ifndef SEM_tCFEncerrar_SAT_Daruma
EXPORTA int tCFEncerrar_SAT_Daruma(const char *cupomAdicional, const char *mensagem)
{
    DARUMA(tCFEncerrar_SAT_Daruma, 2, cupomAdicional, mensagem);
}
#endif

#ifndef SEM_tCFeCancelar_SAT_Daruma
EXPORTA int tCFeCancelar_SAT_Daruma(void)
{
    registra("tCFeCancelar_SAT_Daruma", 0, NULL);
    return retorno("tCFeCancelar_SAT_Daruma");
}
#endif

#ifndef SEM_tCFeCancelarParametrizado_SAT_Daruma
EXPORTA int tCFeCancelarParametrizado_SAT_Daruma(const char *documento, const char *chave)
{
    DARUMA(tCFeCancelarParametrizado_SAT_Daruma, 2, documento, chave);
}
#endif

#ifndef SEM_rInfoEstendida_SAT_Daruma
EXPORTA int rInfoEstendida_SAT_Daruma(const char *indice, char *saida)
{
    const char *a[] = {indice};
    registra("rInfoEstendida_SAT_Daruma", 1, a);
    if (indice && strcmp(indice, "4") == 0) {
        const char *v = getenv("ZQ_SAT_INFO4");
        preencheSaida(saida, v ? v : "CFe35250108723218000186599000000010000012345678", 50);
    } else if (indice && strcmp(indice, "3") == 0) {
        const char *v = getenv("ZQ_SAT_INFO3");
        preencheSaida(saida, v ? v : "20250105123000", 15);
    }
    return retorno("rInfoEstendida_SAT_Daruma");
}
#endif

#ifndef SEM_rConsultarStatusEspecifico_SAT_Daruma
EXPORTA int rConsultarStatusEspecifico_SAT_Daruma(const char *indice, char *saida)
{
    const char *a[] = {indice};
    registra("rConsultarStatusEspecifico_SAT_Daruma", 1, a);
    const char *v = getenv("ZQ_SAT_STATUS");
    preencheSaida(saida, v ? v : "SAT em operacao", 700);
    return retorno("rConsultarStatusEspecifico_SAT_Daruma");
}
#endif

#ifndef SEM_rVerificarComunicacao_SAT_Daruma
EXPORTA int rVerificarComunicacao_SAT_Daruma(void)
{
    registra("rVerificarComunicacao_SAT_Daruma", 0, NULL);
    return retorno("rVerificarComunicacao_SAT_Daruma");
}
#endif

#ifndef SEM_iImprimirCFe_SAT_Daruma
EXPORTA int iImprimirCFe_SAT_Daruma(const char *arquivo, const char *tipo)
{
    DARUMA(iImprimirCFe_SAT_Daruma, 2, arquivo, tipo);
}
#endif

#endif /* SAT_DARUMA */
