/*
 * Runs the admin page's buttons. Each slot builds its settings or report window on the stack,
 * gives it the login and sometimes the Telegram bot, and runs it modally. setContexto must come
 * before any click, since the slots dereference the stored pointers. The vouchers button adds a
 * role check, and the three alarm buttons keep the online-order alarm label in step with
 * alarmeLigado.
 */
#include "mainwindow/janelas/paginaadmin.h"
#include "ui_paginaadmin.h"

#include "access/janelas/apelido.h"
#include "access/janelas/password.h"
#include "access/janelas/userinfo.h"
#include "cash/janelas/aberturacaixa.h"
#include "cash/janelas/contasapagar.h"
#include "cash/janelas/fornecedor.h"
#include "cash/janelas/gestaobandeiras.h"
#include "cash/janelas/modopag.h"
#include "cash/janelas/vales.h"
#include "core/globais.h"
#include "access/janelas/estabelecimento.h"
#include "core/papel.h"
#include "customers/janelas/cadastrocliente.h"
#include "customers/janelas/importarclientes.h"
#include "fiscal/janelas/satconfig.h"
#include "ifood/janelas/ifood.h"
#include "loyalty/janelas/cupom.h"
#include "loyalty/janelas/promocao.h"
#include "platform/janelas/vorlandestino.h"
#include "printing/janelas/configprt.h"
#include "printing/janelas/impressoras.h"
#include "reports/janelas/analisevendas.h"
#include "tables/janelas/configmesas.h"

#include <QMessageBox>

PaginaAdmin::PaginaAdmin(QWidget *parent) : QWidget(parent), ui(new Ui::PaginaAdmin)
{
    ui->setupUi(this);
}

PaginaAdmin::~PaginaAdmin()
{
    // ui is created with new in the constructor and owned only by this page.
    delete ui;
}

void PaginaAdmin::setContexto(Login *l, Telegram::Bot *const *b)
{
    // bot is stored as the address of the main window's pointer and dereferenced at each click. A
    // bot made after the page was set up is therefore seen by later windows, and one that was
    // never made is passed on as null.
    login = l;
    bot = b;
}

void PaginaAdmin::mostrarAlarme()
{
    // The label only mirrors alarmeLigado. It has to be called again after anything changes the
    // flag.
    ui->label_ifoodalarm->setText(alarmeLigado ? QStringLiteral("Alarme ON") : QStringLiteral("Alarme OFF"));
}

void PaginaAdmin::mostrarContasCliente(bool visivel, bool habilitado)
{
    ui->pushButton_cadastrocontacliente->setVisible(visivel);
    // The enabled state is set only for a visible button. A hidden button keeps whatever state it
    // had.
    if (visivel)
        ui->pushButton_cadastrocontacliente->setEnabled(habilitado);
}

void PaginaAdmin::on_pushButton_clicked()
{
    Userinfo janela;
    // *bot requires setContexto to have run. Otherwise bot is null and this dereference has no
    // pointer to read.
    janela.init(login, *bot);
    janela.setModal(true);
    janela.exec();
}

void PaginaAdmin::on_pushButton_configloja_clicked()
{
    Estabelecimento janela(login);
    janela.setModal(true);
    janela.exec();
}

// The report windows send with the *bot of a cashier station; elsewhere it may not exist yet.
void PaginaAdmin::on_pushButton_analisevendas_clicked()
{
    AnaliseVendas janela(login);
    janela.setBot(*bot);
    janela.setModal(true);
    janela.exec();
}

void PaginaAdmin::on_pushButton_impressoras_clicked()
{
    Impressoras janela;
    janela.lerImpressoras(login);
    janela.setModal(true);
    janela.exec();
}

void PaginaAdmin::on_pushButton_cadastroendereco_2_clicked()
{
    Fornecedor janela;
    janela.setContexto(login);
    janela.setModal(true);
    janela.exec();
}

void PaginaAdmin::on_pushButton_contasapagar_clicked()
{
    ContasaPagar janela;
    janela.setContexto(login);
    janela.setModal(true);
    janela.exec();
}

void PaginaAdmin::on_pushButton_aberturacaixa_clicked()
{
    AberturaCaixa janela(login);
    janela.setModal(true);
    janela.exec();
}

void PaginaAdmin::on_pushButton_modopag_clicked()
{
    ModoPag janela(login);
    janela.setModal(true);
    janela.exec();
}

void PaginaAdmin::on_pushButton_configsat_clicked()
{
    SatConfig janela(login);
    janela.setBot(*bot);
    janela.setModal(true);
    janela.exec();
}

void PaginaAdmin::on_pushButton_apelidos_clicked()
{
    Apelido janela;
    janela.setModal(true);
    janela.exec();
}

void PaginaAdmin::on_pushButton_bandeiras_clicked()
{
    GestaoBandeiras janela;
    janela.setModal(true);
    janela.exec();
}

void PaginaAdmin::on_pushButton_cadastrocontacliente_clicked()
{
    CadastroCliente janela;
    janela.setContexto(login);
    janela.setModal(true);
    janela.exec();
}

void PaginaAdmin::on_pushButton_vales_clicked()
{
    // Admin, Gerente and Caixa go straight to the vouchers. Other roles must first pass the
    // password window, and a wrong or cancelled password ends the click with an error box on the
    // top-level window.
    if (!temPapel({Papel::Admin, Papel::Gerente, Papel::Caixa})) {
        PassWord senha(login, 7);
        senha.setModal(true);
        senha.exec();
        if (!senha.isOk()) {
            QMessageBox::critical(window(), QStringLiteral("Digite sua senha"), QStringLiteral("Senha Incorreta"));
            return;
        }
    }
    Vales janela(login);
    janela.setModal(true);
    janela.exec();
}

void PaginaAdmin::on_pushButton_cupons_clicked()
{
    Cupom janela;
    janela.setModal(true);
    janela.exec();
}

void PaginaAdmin::on_pushButton_importaclientes_clicked()
{
    ImportarClientes janela;
    janela.setModal(true);
    janela.exec();
}

void PaginaAdmin::on_pushButton_defMesas_clicked()
{
    ConfigMesas janela;
    janela.setModal(true);
    janela.exec();
}

void PaginaAdmin::on_pushButton_configprt_clicked()
{
    ConfigPrt janela;
    janela.setModal(true);
    janela.exec();
}

void PaginaAdmin::on_pushButton_promocao_clicked()
{
    Promocao janela;
    janela.init(login);
    janela.setModal(true);
    janela.exec();
}

void PaginaAdmin::on_pushButton_ifood_clicked()
{
    iFood janela;
    janela.setModal(true);
    janela.exec();
    // The settings window may have switched the alarm.
    mostrarAlarme();
}

void PaginaAdmin::on_pushButton_ifoodplay_clicked()
{
    // Both buttons set the flag and then refresh the label, so label and flag never disagree after
    // a click.
    alarmeLigado = true;
    mostrarAlarme();
}

void PaginaAdmin::on_pushButton_ifoodstop_clicked()
{
    alarmeLigado = false;
    mostrarAlarme();
}

void PaginaAdmin::on_pushButton_vorlandestino_clicked()
{
    Vorlandestino janela;
    janela.lerConfig(login);
    janela.setModal(true);
    janela.exec();
}
