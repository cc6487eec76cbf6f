/*
 * Defines, with their starting values, the program-wide values declared in core/globais.h:
 * constant name tables, and mutable state for the station, printing, integrations, the fiscal
 * device and the windows.
 */
#include "core/globais.h"

#include <QLibrary>

// Seven roles, so their codes run from 1 (ADMIN) to 64 (GARÇOM); QString::fromUtf8 builds the name
// with an accented letter.
const QStringList tiposUsuario = {QStringLiteral("ADMIN"),    QStringLiteral("GERENTE"),    QStringLiteral("CAIXA"),
                                  QStringLiteral("OPERADOR"), QStringLiteral("ENTREGADOR"), QStringLiteral("COZINHA"),
                                  QString::fromUtf8("GARÇOM")};

// Fourteen names matched index for index with codigosStatus, so both lists must change together:
// INTEGRAÇÂO at index 9 carries 128, which sits after 512 in that list.
const QStringList statusPedido = {
    QStringLiteral("ENTRADA"),           QStringLiteral("COZINHA"),     QStringLiteral("PRONTO"),
    QStringLiteral("SAIU PARA ENTREGA"), QStringLiteral("FINALIZADO"),  QStringLiteral("CANCELADO"),
    QStringLiteral("CONSIGNADO"),        QStringLiteral("CARNE"),       QString::fromUtf8("DEVOLUÇÃO"),
    QString::fromUtf8("INTEGRAÇÂO"),     QStringLiteral("AGENDAMENTO"), QStringLiteral("INTEGR AGEND"),
    QStringLiteral("CANC. REQ."),        QStringLiteral("CANC IFOOD")};
// 32384 is not a single bit: it is the code the stored orders carry.
const QList<int> codigosStatus = {1, 2, 4, 8, 16, 32, 64, 256, 512, 128, 1024, 4096, 8192, 32384};

QString nomesModoPag[MAX_MODOS_PAG];
int mascarasModoPag[MAX_MODOS_PAG] = {};

QString pathImages;
QDateTime inicioPrograma;
int portaServidor = 0;
bool servidorAtivo = false;

QString hostMapas = QStringLiteral("https://www.google.com");

// Starts true, so printing is on until something clears it.
std::atomic<bool> flagImprimir{true};
bool temImpressora = false;
QString impressoraDesligada;
int filaImpressaoErro = 0;
QDateTime ultimaImpressao;
bool avisoServidorImpressao = false;
int modoImpressoraDll = 0;
bool primeiroSpooler = true;
QDateTime proximoKeepAlive;
QAmqpClient *clienteBrokerLocal = nullptr;

int estadoIntegracao = 0;
ListaProtegida<int> listaEntrega;

// The handle is released at exit without unloading the library.
QLibrary *g_bibliotecaSat = nullptr;
bool satEmUso = false;

bool alarmeLigado = false;

bool pedirUsuario = true;
int funcaoSelecionada = 0;
