// A scripted loopback SMTPS server: a greeting and then one reply per command line the
// client sends, in the order given; records the commands and the DATA bytes.
#pragma once

#include "servidortls.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

class QSslSocket;

struct RespostaSmtp
{
    RespostaSmtp(const QByteArray &texto = QByteArray()) : pedacos{texto} { }
    RespostaSmtp(const QList<QByteArray> &partes, int intervaloMs) : pedacos(partes), intervalo(intervaloMs) { }
    QList<QByteArray> pedacos; // written one at a time, intervalo ms apart
    int intervalo = 0;
};

class FalsoSmtp : public QObject
{
    Q_OBJECT
public:
    explicit FalsoSmtp(const CertificadoTeste &cert, QObject *parent = nullptr);
    bool iniciar();
    quint16 porta() const { return m_servidor.porta(); }
    int conexoes() const { return m_servidor.conexoes(); }

    // The first entry is the greeting. When the list runs out the server goes silent.
    void setRespostas(const QList<RespostaSmtp> &respostas) { m_respostas = respostas; }
    // A server that takes one mail: greeting, two EHLO, AUTH LOGIN, MAIL, RCPT, DATA, QUIT.
    static QList<RespostaSmtp> dialogoNormal();

    QList<QByteArray> comandos() const { return m_comandos; } // without CRLF
    QByteArray dados() const { return m_dados; }              // DATA bytes, terminator excluded
    bool recebeuDados() const { return m_fimDados; }
    bool clienteFechou() const { return m_fechou; }
    void fechar(); // drops the connection without a reply

private:
    void conectou(QSslSocket *s);
    void ler();
    void proxima();

    QPointer<QSslSocket> m_socket;
    QList<RespostaSmtp> m_respostas;
    QList<QByteArray> m_comandos;
    QByteArray m_buffer;
    QByteArray m_dados;
    bool m_modoDados = false;
    bool m_fimDados = false;
    bool m_fechou = false;
    // Last, so that its connections close while the members above still exist.
    ServidorTls m_servidor;
};
