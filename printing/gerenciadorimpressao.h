// The print run of a station: prints every job queued for this station's printers and
// removes each job only once its text went out.
//
// The run reads the queue and builds each job's text on the GUI thread (the builders read
// the orders on the program's connection); every wait on a printer (connecting, writing,
// the printer taking the whole job) happens on the run's own thread (saidaimpressora.h),
// so a printer that is off never holds the screen. mgrPrinters() starts a run and returns;
// execucaoTerminada() tells when it ended.
//
// Each job is claimed, sent and removed in one transaction on the run's own database
// connection: the claim is the job's delete, committed only after the printer took the
// whole job, so a job is printed once even with two runs on one queue, and a printer that
// is off, a send error, a crash or a lost connection leave the job queued as it was.
// Jobs go out in the order they were written; after a printer failed, its later jobs
// wait for the next run. A job that cannot be built, a printer whose path names no
// channel and a cancelled print dialog keep their jobs, show the printer's error and are
// tried again after a wait that doubles at each failure.
#pragma once

#include "core/conexaopropria.h"
#include "printing/construtores.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QThread>
#include <memory>

class SaidaImpressora;
class Transacao;
struct EnvioImpressora;

class GerenciadorImpressao : public QObject
{
    Q_OBJECT
public:
    explicit GerenciadorImpressao(QObject *parent = nullptr);
    ~GerenciadorImpressao() override;

    // Starts one run (only at a CAIXA login that owns a printer); called while a run is
    // going, another follows it. Sets or clears bit 0 of filaImpressaoErro and
    // impressoraDesligada as the jobs go.
    void mgrPrinters();
    // A run is going or about to follow.
    bool emExecucao() const { return m_rodando || m_deNovo; }

    // A network printer that took long to refuse is not tried again for this long.
    static int esperaRedeSegundos;

    int getContadorErro() const { return contadorErro; }
    QString nomeConexao() const { return m_conexao.nome(); }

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

    QSqlDatabase conexao(bool reabrir);
    TrabalhoImpressao lerTrabalho(int linha) const;
    void seguir();
    bool iniciar(int linha);
    void enviar(const EnvioImpressora &envio);
    void concluir(int resultado);
    void terminar();
    void imprimirSistema(const TrabalhoImpressao &t, const QByteArray &bloco);
    Montagem montar(const TrabalhoImpressao &t, QByteArray &bloco) const;
    bool chamar(int tipo, const TrabalhoImpressao &t, int bit, QByteArray &bloco, Montagem &m) const;
    void falha();
    // The job or printer waits a while longer, and the printer's error shows.
    void adiar(Espera &espera, const TrabalhoImpressao &t);
    static QString chaveImpressora(const TrabalhoImpressao &t);

    QSqlQueryModel modeloFila;
    int contadorErro = 0;
    bool redeLivre = true;

    ConexaoPropria m_conexao;
    QSqlDatabase m_db;
    QThread m_linha;
    SaidaImpressora *m_saida = nullptr;

    bool m_rodando = false;
    bool m_deNovo = false;
    int m_linhas = 0;
    int m_proxima = 0;
    // The job whose block is at the device, its claim and whether it was only a probe.
    TrabalhoImpressao m_atual;
    std::unique_ptr<Transacao> m_reivindicacao;
    bool m_sondando = false;
    // Printers that failed in this run: their later jobs keep their turn for the next.
    QSet<QString> m_paradas;

    QHash<QString, QDateTime> m_esperaRede;
    QHash<int, Espera> m_esperaTrabalho;      // by job id: could not be built
    QHash<QString, Espera> m_esperaImpressora; // by printer: no channel, dialog cancelled
};
