// The print run of a station: prints every job queued for this station's printers and
// removes each job only once its text went out.
//
// The run reads the queue and builds each job's text on the GUI thread (the builders read
// the orders on the program's connection); every wait on a printer (connecting, writing,
// the printer taking the whole job) happens on a thread of that printer (saidaimpressora.h),
// so a printer that is off or stuck never holds the screen, nor the other printers: each
// printer has its own lane, and a lane still waiting on its device is left out of later
// runs until it is done, while the others print. mgrPrinters() starts a run and returns;
// execucaoTerminada() tells when it ended.
//
// Each job is claimed, sent and removed in one transaction on its printer's own database
// connection: the claim is the job's delete, committed only after the printer took the
// whole job, so a job is printed once even with two runs on one queue, and a printer that
// is off or stuck past its time limit, a send error, a crash or a lost connection leave
// the job queued as it was. Jobs of one printer go out in the order they were written;
// after a printer failed, its later jobs wait for the next run. A job that cannot be
// built, a printer whose path names no channel and a cancelled print dialog keep their
// jobs, show the printer's error and are tried again after a wait that doubles at each
// failure.
//
// The run goes only at a station where a cashier has logged in (caixaNaEstacao), from
// that login until the program closes, and only when the station owns a printer.
#pragma once

#include "core/conexaopropria.h"
#include "printing/construtores.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QStringList>
#include <memory>

class SaidaImpressora;
class Transacao;
class QThread;
struct EnvioImpressora;

class GerenciadorImpressao : public QObject
{
    Q_OBJECT
public:
    explicit GerenciadorImpressao(QObject *parent = nullptr);
    // Gives back every claim and waits at most esperaFimMs for printers still writing;
    // a printer stuck beyond that is left to the end of the program.
    ~GerenciadorImpressao() override;

    // Starts one run over the printers that are free: a printer still at its device from
    // an earlier run keeps its jobs for a later one. Sets or clears bit 0 of
    // filaImpressaoErro and impressoraDesligada as the jobs go.
    void mgrPrinters();
    // Some printer is at its device.
    bool emExecucao() const;

    // A network printer that took long to refuse is not tried again for this long.
    static int esperaRedeSegundos;
    // How long closing the program waits for printers in the middle of a job.
    static int esperaFimMs;

    int getContadorErro() const { return contadorErro; }
    // The connections holding a claim right now (a job at its printer).
    QStringList conexoesReivindicando() const;

signals:
    void execucaoTerminada();

private:
    enum class Montagem { Pronto, SemConstrutor, Falhou };
    struct Espera
    {
        QDateTime ate;
        int segundos = 0;
        QString impressora; // nome_sistema, for the error state
    };
    // One printer's lane: its device thread, its connection for the claims, and the jobs
    // of the current run.
    struct Via
    {
        QString chave;
        QThread *linha = nullptr;
        SaidaImpressora *saida = nullptr;
        std::unique_ptr<ConexaoPropria> conexao;
        QSqlDatabase db;
        std::unique_ptr<Transacao> reivindicacao;
        QList<TrabalhoImpressao> trabalhos;
        int proxima = 0;
        int rodada = 0;
        bool ativa = false;  // in a run, from its first job to its last
        bool parada = false; // failed in this run: its later jobs wait
        TrabalhoImpressao atual;
        bool sondando = false;
    };

    Via &via(const QString &chave);
    TrabalhoImpressao lerTrabalho(int linha) const;
    void seguir(Via &v);
    bool iniciar(Via &v, const TrabalhoImpressao &t);
    // Opens the claim's unit on the lane's connection and takes the job off the queue.
    bool reivindicar(Via &v, int idFila);
    void enviar(Via &v, const EnvioImpressora &envio);
    void concluir(Via &v, int resultado);
    void fimDaVia(Via &v);
    void terminar();
    void imprimirSistema(Via &v, const TrabalhoImpressao &t, const QByteArray &bloco);
    Montagem montar(const TrabalhoImpressao &t, QByteArray &bloco) const;
    bool chamar(int tipo, const TrabalhoImpressao &t, int bit, QByteArray &bloco, Montagem &m) const;
    void falha();
    void marcarErro();
    void marcarImpresso();
    // The job or printer waits a while longer, and the printer's error shows.
    void adiar(Espera &espera, const TrabalhoImpressao &t);
    static QString chaveImpressora(const TrabalhoImpressao &t);

    QSqlQueryModel modeloFila;
    int contadorErro = 0;
    bool m_erroNaRodada = false; // a printer of the current run failed
    bool redeLivre = true;

    ConexaoPropria m_conexao; // reads the queue
    QSqlDatabase m_db;
    int m_numero = 0;

    QList<std::shared_ptr<Via>> m_vias;
    int m_rodada = 0;
    int m_viasDaRodada = 0;   // lanes of the current run still going, +1 while it starts
    bool m_iniciando = false; // a run is reading the queue and starting its lanes
    bool m_deNovo = false;    // asked again meanwhile (a print dialog lets the timer in)

    QHash<QString, QDateTime> m_esperaRede;
    QHash<int, Espera> m_esperaTrabalho;       // by job id: could not be built
    QHash<QString, Espera> m_esperaImpressora; // by printer: no channel, dialog cancelled
};
