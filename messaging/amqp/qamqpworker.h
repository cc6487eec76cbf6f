// Internal to the AMQP classes: the thread that owns one client's broker connection.
// rabbitmq-c blocks and a connection may be used by one thread only, so every call on
// it happens here; the GUI side posts commands and gets events back in its own thread.
#pragma once

#include "messaging/amqp/qamqpmessage.h"

#include <QByteArray>
#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

struct QAmqpComando
{
    enum Tipo { DeclararExchange, DeclararFila, Ligar, Consumir, Publicar };
    Tipo tipo = DeclararExchange;
    quint64 sessao = 0; // connection the object belongs to; other connections drop it
    quint64 objeto = 0; // id of the exchange or queue that gets the answer
    int canal = 1;
    int opcoes = 0;
    QByteArray nome; // exchange name or queue name
    QByteArray tipoExchange;
    QByteArray exchange; // bind and publish
    QByteArray chave;
    QByteArray corpo;
    QAmqpTable argumentos;
    QAmqpMessage::PropertyHash propriedades;
};

struct QAmqpEvento
{
    enum Tipo {
        Conectado,
        Desconectado,
        ExchangeDeclarada,
        FilaDeclarada,
        Ligada,
        Consumindo,
        Mensagem,
        Confirmada,
        NaoEntregue
    };
    Tipo tipo = Conectado;
    quint64 sessao = 0;
    quint64 objeto = 0;
    QByteArray texto; // queue name or consumer tag
    QAmqpMessage mensagem;
};

struct QAmqpParametros
{
    QByteArray host;
    QByteArray vhost;
    QByteArray usuario;
    QByteArray senha;
    quint16 porta = 5672;
    bool reconectar = false;
    int intervaloMs = 0; // the caller's reconnect time-out; the back-off never goes below 1 s
};

class QAmqpWorker
{
public:
    // Back-off between tries: from max(1 s, time-out) doubling up to max(10 s, time-out).
    static constexpr int ESPERA_MINIMA_MS = 1000;
    static constexpr int ESPERA_MAXIMA_MS = 10000;

    typedef std::function<void(const QAmqpEvento &)> Entrega;

    QAmqpWorker(const QAmqpParametros &p, QObject *alvo, Entrega entrega);
    ~QAmqpWorker();

    static void iniciar(const std::shared_ptr<QAmqpWorker> &w);
    void enviar(const QAmqpComando &c);
    // Asks the thread to close its connection and end; waits at most the given time.
    // Afterwards no event reaches the target any more, whether the thread ended or not.
    bool parar(int esperaMs);
    bool terminado() const;

private:
    struct Conexao;
    enum Resultado { Ok, FalhaCanal, Perdida };

    void executar();
    bool aguardar(int ms); // false when asked to stop
    void acordar();
    bool deveParar() const;
    void postar(const QAmqpEvento &e);
    Conexao *conectar();
    Resultado servir(Conexao &c);
    Resultado executarComando(Conexao &c, const QAmqpComando &cmd);
    Resultado lerEntrada(Conexao &c);
    Resultado tratarQuadro(Conexao &c, const void *quadro);
    Resultado verificarResposta(Conexao &c, int canal, const char *operacao);
    Resultado abrirCanal(Conexao &c, int canal);
    void fechar(Conexao *c, bool ordenado);

    QAmqpParametros m_param;
    mutable std::mutex m_mutex;
    std::condition_variable m_fim;
    QObject *m_alvo; // null once the client is gone or stopped
    Entrega m_entrega;
    bool m_parar = false;
    bool m_terminado = false;
    int m_sockFd = -1; // the open socket, so a stop can break a blocking call
    std::deque<QAmqpComando> m_comandos;
    int m_eventFd = -1;
};
