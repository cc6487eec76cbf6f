// The values that stay program-wide, and why. Everything else has an owner: the copies of
// config and of the store row are in configuracoes() (core/configuracoes.h), who is logged
// in is sessao() (core/sessao.h), the iFood
// account, token, polling and pending orders in Ifood::cliente() (ifood/cliente.h), the
// online platform's host, key, accounts and flags in Plataforma::cliente()
// (platform/cliente.h).
//
// - Name tables: constants, the codes and the names the windows show side by side.
// - Payment modes in use: read once at start from modo_pag; every payment window lists
//   them.
// - This station: the image folder, start time and the command server's port, fixed for
//   the life of the process (its host name and nickname are the session's). hostMapas is the maps site's
//   address, kept here so tests can point it at a local server.
// - Printing: the state the print run, the main window's task and the sales window share
//   (queue errors, the printer that is off, the next keep-alive, the local broker's
//   client). The print run's own thread never reads these: it gets its jobs as arguments
//   (printing/gerenciadorimpressao.h).
// - estadoIntegracao: the last integration error, written by both the iFood and the
//   platform clients and shown by the sales window, so neither client owns it.
// - listaEntrega: dispatch numbers sent by other stations; see below.
// - Fiscal device: the loaded SAT library and whether it is busy; one device per
//   station, loaded once and kept until exit.
// - alarmeLigado: the new-order alarm, switched from the sales, iFood and main windows.
// - pedirUsuario, funcaoSelecionada: the main and the switch-user windows' memory of the
//   last logout and of the role last shown.
//
// Threads: all of these are read and written on the GUI thread, except flagImprimir
// (atomic) and listaEntrega (ListaProtegida, behind its own lock), which the command
// server's connection threads write. The iFood and platform clients and the settings
// copies are GUI-thread only too: their requests wait in a local event loop on that thread
// and the broker's thread hands its messages back through queued calls.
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
    void append(const T &v)
    {
        QMutexLocker l(&m_mutex);
        m_lista.append(v);
    }
    void append(const QList<T> &v)
    {
        QMutexLocker l(&m_mutex);
        m_lista.append(v);
    }
    bool isEmpty() const
    {
        QMutexLocker l(&m_mutex);
        return m_lista.isEmpty();
    }
    int size() const
    {
        QMutexLocker l(&m_mutex);
        return m_lista.size();
    }
    void clear()
    {
        QMutexLocker l(&m_mutex);
        m_lista.clear();
    }
    QList<T> toList() const
    {
        QMutexLocker l(&m_mutex);
        return m_lista;
    }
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
extern const QStringList tiposUsuario; // role names; code of entry i is 1 << i
extern const QStringList statusPedido; // order status names, in display order
extern const QList<int> codigosStatus;

// Payment modes in use, filled at start from modo_pag (at most 16).
constexpr int MAX_MODOS_PAG = 16;
extern QString nomesModoPag[MAX_MODOS_PAG];
extern int mascarasModoPag[MAX_MODOS_PAG];

// This station.
extern QString pathImages;
extern QDateTime inicioPrograma;
extern int portaServidor;
extern bool servidorAtivo;
// Where route links open (scheme and host of the maps site), e.g. the rider's route.
extern QString hostMapas;

// Printing.
extern std::atomic<bool> flagImprimir; // set by the command server's threads too
extern bool temImpressora;
extern QString impressoraDesligada;
extern int filaImpressaoErro;
extern QDateTime ultimaImpressao;
extern bool avisoServidorImpressao; // a print-server notice awaits its answer
extern int modoImpressoraDll;       // the TP-650 library is never loaded: always 0
extern bool primeiroSpooler;
extern QDateTime proximoKeepAlive;
extern QAmqpClient *clienteBrokerLocal;

// Integrations.
extern int estadoIntegracao;
extern ListaProtegida<int> listaEntrega; // written by the command server's threads

// Fiscal coupon device.
extern QLibrary *g_bibliotecaSat;
extern bool satEmUso;

// Sales window.
extern bool alarmeLigado;

// What the windows remember between openings: whether the main window asks for a user
// after a logout, and the role the switch-user window showed last.
extern bool pedirUsuario;
extern int funcaoSelecionada;
