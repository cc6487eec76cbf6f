// The small dialogs every window shares: the Yes/No confirmation, the name of a role bit and
// the tray balloon. The role gate and the keypad entries of a number are access's
// (access/janelas/password.h, keypad.h).
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <functional>

class Login;
class QMessageBox;
class QWidget;

// A notice without buttons shown while a window loads ("Iniciando", "Abrindo ...").
// A message box without buttons ignores close(), and a deleteLater() waits for the loop
// that posted it, which a modal window started from a slot never returns to; so fechar()
// hides and deletes it at once (the destructor too).
class AvisoEspera
{
public:
    AvisoEspera(const QString &titulo, const QString &texto, QWidget *parent, Qt::WindowModality modalidade);
    ~AvisoEspera();
    AvisoEspera(const AvisoEspera &) = delete;
    AvisoEspera &operator=(const AvisoEspera &) = delete;
    void fechar();

private:
    QPointer<QMessageBox> m_caixa;
};

// "Sim"/"Não" question box; true only for "Sim" (Escape and closing give false). The box
// is at least as wide as larguraParaTitulo asks, so that its title shows whole.
bool confirma(const QString &titulo, const QString &texto);
// The same with a line under the question that says what "Sim" does.
bool confirma(const QString &titulo, const QString &texto, const QString &detalhe);
int larguraParaTitulo(const QWidget *janela, const QString &titulo);

// The name of one role bit ("ADMIN" ... "GARÇOM"); "erro" for anything else.
QString nomeFuncao(int funcao);

// Shows the balloon when the current second is a multiple of the period.
void mostraBalao(QSystemTrayIcon *icone, const QString &titulo, const QString &mensagem, int periodo);
// Tests replace the tray (unavailable off screen); an empty function restores it.
using MostradorBalao = std::function<void(QSystemTrayIcon *, const QString &titulo, const QString &mensagem,
                                          QSystemTrayIcon::MessageIcon, int milissegundos)>;
void setMostradorBalao(MostradorBalao mostrador);

// The file-open dialog ("" when cancelled). Tests put a chooser in its place; an empty
// function restores the dialog.
QString escolheArquivo(QWidget *parent, const QString &titulo, const QString &pasta, const QString &filtro);
using SeletorArquivo =
    std::function<QString(QWidget *parent, const QString &titulo, const QString &pasta, const QString &filtro)>;
void setSeletorArquivo(SeletorArquivo seletor);

// Puts back the logged-in user saved by a temporary switch of user. Nothing switches
// users temporarily, so there is never anything to put back.
void restauraUsuario();
