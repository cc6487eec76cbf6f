#include "core/janelas/dialogos.h"

#include "core/globais.h"
#include "core/relogio.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <cmath>

namespace {

MostradorBalao &mostradorBalao()
{
    static MostradorBalao m;
    return m;
}

SeletorArquivo &seletorArquivo()
{
    static SeletorArquivo s;
    return s;
}

} // namespace

AvisoEspera::AvisoEspera(const QString &titulo, const QString &texto, QWidget *parent, Qt::WindowModality modalidade)
    : m_caixa(new QMessageBox(QMessageBox::NoIcon, titulo, texto, QMessageBox::NoButton, parent))
{
    // Said again on purpose: a box never told its buttons shows an "OK" of its own, which
    // would let the user dismiss the notice (and test helpers press it).
    m_caixa->setStandardButtons(QMessageBox::NoButton);
    m_caixa->setWindowModality(modalidade);
    m_caixa->show();
    // Painted now: the work that follows keeps the loop busy.
    QCoreApplication::processEvents();
}

AvisoEspera::~AvisoEspera()
{
    fechar();
}

void AvisoEspera::fechar()
{
    if (!m_caixa)
        return;
    m_caixa->hide();
    delete m_caixa.data();
}

int larguraParaTitulo(const QWidget *janela, const QString &titulo)
{
    // The frame draws the title in bold, beside its own icon and buttons.
    QFont fonte = janela->font();
    fonte.setBold(true);
    return QFontMetrics(fonte).horizontalAdvance(titulo) + 160;
}

bool confirma(const QString &titulo, const QString &texto)
{
    return confirma(titulo, texto, QString());
}

bool confirma(const QString &titulo, const QString &texto, const QString &detalhe)
{
    QMessageBox box(QMessageBox::Question, titulo, texto, QMessageBox::Yes | QMessageBox::No);
    box.setInformativeText(detalhe);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
    box.button(QMessageBox::No)->setText(QString::fromUtf8("Não"));
    box.setWindowFlags(Qt::WindowFlags());
    // A short question under a longer title: the box is as wide as its title, which the
    // window manager would otherwise cut ("Sair p…ntrega").
    if (auto *grade = qobject_cast<QGridLayout *>(box.layout()))
        grade->addItem(new QSpacerItem(larguraParaTitulo(&box, titulo), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                       grade->rowCount(), 0, 1, grade->columnCount());
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

QString nomeFuncao(int funcao)
{
    for (int i = 0; i < tiposUsuario.size(); ++i)
        if (funcao == (1 << i))
            return tiposUsuario.at(i);
    return QStringLiteral("erro");
}

void mostraBalao(QSystemTrayIcon *icone, const QString &titulo, const QString &mensagem, int periodo)
{
    if (periodo <= 0 || Relogio::agora().time().second() % periodo != 0)
        return;
    if (mostradorBalao())
        mostradorBalao()(icone, titulo, mensagem, QSystemTrayIcon::Information, 10000);
    else if (icone)
        icone->showMessage(titulo, mensagem, QSystemTrayIcon::Information, 10000);
}

void setMostradorBalao(MostradorBalao mostrador)
{
    mostradorBalao() = std::move(mostrador);
}

QString escolheArquivo(QWidget *parent, const QString &titulo, const QString &pasta, const QString &filtro)
{
    if (seletorArquivo())
        return seletorArquivo()(parent, titulo, pasta, filtro);
    return QFileDialog::getOpenFileName(parent, titulo, pasta, filtro);
}

void setSeletorArquivo(SeletorArquivo seletor)
{
    seletorArquivo() = std::move(seletor);
}

void restauraUsuario() { }
