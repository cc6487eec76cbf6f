// The print run of a station: prints every job queued for this station's printers and
// removes each job only once its text went out.
//
// Each job is claimed, built, sent and removed in one transaction on the run's own
// database connection: the claim is the job's delete, committed only after a successful
// send, so a job is printed once even with two runs on one queue, and a printer that is
// off, a send error, a crash or a lost connection leave the job queued as it was.
#pragma once

#include "core/conexaopropria.h"
#include "printing/construtores.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSerialPort>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QTcpSocket>

class QWidget;

class GerenciadorImpressao : public QObject
{
    Q_OBJECT
public:
    explicit GerenciadorImpressao(QObject *parent = nullptr);
    ~GerenciadorImpressao() override;

    // One run. Only at a CAIXA login that owns a printer; sets or clears bit 0 of
    // filaImpressaoErro and impressoraDesligada as the jobs go.
    void mgrPrinters();

    // Parent of the print dialog of system printers.
    void setJanela(QWidget *janela) { m_janela = janela; }

    // A network printer that did not answer is not tried again for this long, so a printer
    // that is off cannot hold the screen for long.
    static int esperaRedeSegundos;

    int getContadorErro() const { return contadorErro; }
    QString nomeConexao() const { return m_conexao.nome(); }

private:
    enum class Montagem { Pronto, SemConstrutor, Falhou };

    QSqlDatabase conexao(bool reabrir);
    TrabalhoImpressao lerTrabalho(int linha) const;
    void atender(QSqlDatabase &db, int linha);
    Montagem montar(const TrabalhoImpressao &t, QByteArray &bloco) const;
    bool chamar(int tipo, const TrabalhoImpressao &t, int bit, QByteArray &bloco, Montagem &m) const;
    bool enviarSistema(const TrabalhoImpressao &t, const QByteArray &bloco);
    bool enviarSerial(const TrabalhoImpressao &t, const QByteArray &bloco);
    bool enviarRede(const QString &endereco, const QString &host, quint16 porta, const QByteArray &bloco);
    void falha();

    QSqlQueryModel modeloFila;
    QSerialPort portaSerial;
    QTcpSocket socketImpressora;
    QDateTime fechaSocketEm;
    int contadorErro = 0;
    bool redeLivre = true;

    ConexaoPropria m_conexao;
    QHash<QString, QDateTime> m_esperaRede;
    QWidget *m_janela = nullptr;
    bool m_rodando = false;
};
