// The stand-in SAT libraries the test tree builds from support/satfalso.c: copied into a
// working directory under the names the program looks for, scripted through environment
// variables, and read back through the log of the calls they received.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class SatFalso
{
public:
    enum Biblioteca { Padrao, PadraoIncompleta, Daruma, DarumaIncompleta };

    SatFalso();  // a fresh, empty call log
    ~SatFalso(); // forgets every answer it scripted

    // Copies the stand-in into the directory as "libsat.so" or "libDarumaFramework.so".
    static bool instalar(Biblioteca biblioteca, const QString &diretorio = QDir::currentPath());
    // The program as a station with the standard SAT on: production, layout 0.08, coupon
    // files in "cupons" of the working directory, the stand-in found and loaded.
    static bool ligarPadrao();

    // Standard interface: the reply text ("<s>" stands for the session number received);
    // framework: the return code.
    void responder(const QString &funcao, const QString &resposta);
    void responder(const QString &funcao, int codigo) { responder(funcao, QString::number(codigo)); }
    // What rInfoEstendida_SAT_Daruma writes for entry "3" or "4".
    void infoEstendida(int entrada, const QString &texto);
    // The function answers only after this many milliseconds (either kind of library).
    void demorar(const QString &funcao, int ms) { responder(QStringLiteral("ESPERA_") + funcao, ms); }
    // Output buffers filled to exactly their documented size, without a terminator.
    void saidaLonga(bool ligada);
    // The device runs the sale and keeps its reply, but the reply never reaches the program.
    void perderResposta(bool ligada) { responder(QStringLiteral("PERDE_EnviarDadosVenda"), ligada ? 1 : 0); }
    // A device that has forgotten the sessions it ran.
    void esquecerSessoes();

    // Each call: the function name, then its arguments (a session number as decimal text).
    QList<QStringList> chamadas() const;
    QList<QStringList> chamadas(const QString &funcao) const;
    QStringList nomes() const;
    void limparRegistro();

    // A CF-e as the device returns it: a small document whose infCFe has the key as Id,
    // with the buyer's document and non-ASCII store texts.
    static QByteArray documentoCfe(const QString &chave, const QString &cpf = QString(), bool cancelamento = false);
    // A key: "CFe" and 44 digits, the last ones from n.
    static QString chave(int n);
    // A reply of the standard interface (fields 0 to 10) carrying the document in base64.
    static QString resposta(int codigo, const QByteArray &documento,
                            const QString &data = QStringLiteral("20250105123000"));

private:
    QTemporaryDir m_dir;
    QString m_log;
    QString m_sessoes;
    QStringList m_variaveis;
};
