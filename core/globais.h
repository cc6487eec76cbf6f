// Program-wide values: the logged-in user, this station, copies of settings and of the
// store row, and the state of printing and of the integrations. Windows read and write
// them directly; only flagImprimir and listaEntrega are touched by other threads.
#pragma once

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>

class QLibrary;
class QAmqpClient;

// A list written by the command server's connection threads and consumed by the main
// thread; every access takes the lock.
template <typename T>
class ListaProtegida
{
public:
    void append(const T &v) { QMutexLocker l(&m_mutex); m_lista.append(v); }
    void append(const QList<T> &v) { QMutexLocker l(&m_mutex); m_lista.append(v); }
    bool isEmpty() const { QMutexLocker l(&m_mutex); return m_lista.isEmpty(); }
    int size() const { QMutexLocker l(&m_mutex); return m_lista.size(); }
    void clear() { QMutexLocker l(&m_mutex); m_lista.clear(); }
    QList<T> toList() const { QMutexLocker l(&m_mutex); return m_lista; }
    // Appends v unless it is already waiting or the list holds `limite` entries.
    bool appendUnico(const T &v, int limite)
    {
        QMutexLocker l(&m_mutex);
        if (m_lista.size() >= limite || m_lista.contains(v))
            return false;
        m_lista.append(v);
        return true;
    }
    // Removes and returns the oldest entry; false when the list is empty.
    bool takeFirst(T *v)
    {
        QMutexLocker l(&m_mutex);
        if (m_lista.isEmpty())
            return false;
        *v = m_lista.takeFirst();
        return true;
    }

private:
    mutable QMutex m_mutex;
    QList<T> m_lista;
};

// Name tables (parallel arrays: the code at index i has the name at index i).
extern const QStringList tiposUsuario;        // role names; code of entry i is 1 << i
extern const QStringList modosPagto;          // payment code names
extern const QList<int> codigosModoPagto;
extern const QStringList statusPedido;        // order status names, in display order
extern const QList<int> codigosStatus;

// Payment modes in use, filled at start from modo_pag (at most 16).
constexpr int MAX_MODOS_PAG = 16;
extern QString nomesModoPag[MAX_MODOS_PAG];
extern int mascarasModoPag[MAX_MODOS_PAG];

// Logged-in user.
extern QString usuarioLogado;
extern int tipoUsuario;
extern int idUsuario;
extern QString nomeUsuario;
extern QString emailUsuario;   // holds the user's Telegram chat id
extern bool semUsuarios;
extern bool pedirUsuario;
extern int funcaoSelecionada;
extern QString telegramChatId;

// This station.
extern QString hostname;
extern QString apelidoEstacao;
extern QString pathImages;
extern QDateTime inicioPrograma;
extern int portaServidor;
extern bool servidorAtivo;
extern QString hostTarefas;

// Copies of settings.
extern int tempoDelivery;
extern QString g_dirCupons;
extern int tempoBalcao;
extern QString controleIngredientes;
extern int tipoEstabelecimento;
extern QString vendaCodBarras;
extern QString ifoodStatusLoja;
extern bool consignacaoLigada;
extern int baseComanda;
extern int qtdeComanda;
extern QString hostBrokerLocal;
extern QString vhostBrokerLocal;
extern QString usuarioBrokerLocal;
extern QString senhaBrokerLocal;
extern QString portaBrokerLocal;
extern int printModo;
extern bool auditoriaLigada;
extern QString dirLogAuditoria;
extern QString g_versaoLayoutCfe;
extern QString g_ambienteSat;
extern QString mensagemTicket;
extern QString ifoodVersaoApi;
extern int g_colunasImpressora;

// Copies of the store row.
extern QString nomeLoja;
extern QString enderecoLoja;
extern QString foneLoja;
extern QString cnpjLoja;
extern int configLoja;
extern int quantidadeMesas;
extern bool imprimeCupom;
extern int numVias;
extern double taxaExtraCondominio;
extern double valorCouvert;
extern bool couvertLigado;
extern QString telegramToken;
// Where route links open (scheme and host of the maps site), e.g. the rider's route.
extern QString hostMapas;

// Printing.
extern std::atomic<bool> flagImprimir;   // set by the command server's threads too
extern bool temImpressora;
extern QString impressoraDesligada;
extern int filaImpressaoErro;
extern QDateTime ultimaImpressao;
extern bool avisoServidorImpressao;     // a print-server notice awaits its answer
extern int modoImpressoraDll;           // the TP-650 library is never loaded: always 0
extern bool primeiroSpooler;
extern QDateTime proximoKeepAlive;
extern QAmqpClient *clienteBrokerLocal;

// Online platform.
extern int estadoIntegracao;
// iFood orders this station could not store yet, or whose refusal iFood has not taken:
// one line for the cashier per order id. The online queue shows them and the alarm stays
// on while there is one.
extern QMap<QString, QString> ifoodPendentes;
extern ListaProtegida<int> listaEntrega;  // written by the command server's threads

// iFood.

// Fiscal coupon device.
extern QLibrary *g_bibliotecaSat;
extern int g_modoSat;
extern bool satEmUso;

// Sales window.
extern bool alarmeLigado;
