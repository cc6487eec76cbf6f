#include "customers/janelas/cliente.h"
#include "ui_cliente.h"

#include "access/servicoauditoria.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/password.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/utilitarios.h"
#include "customers/janelas/bloqueioclientes.h"
#include "data/qu_cep.h"
#include "data/qu_clientes.h"
#include "data/qu_config.h"
#include "data/qu_loja.h"
#include "delivery/distancia.h"
#include "delivery/janelas/entrega.h"
#include "loyalty/janelas/voucher.h"
#include "platform/online/janelas/pedidoonline.h"
#include "reports/janelas/ranking.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlQueryModel>

Cliente::Cliente(Login *conexao, QWidget *parent) : QDialog(parent), conexao(conexao), ui(new Ui::Cliente)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());

    regraKm = lerRegraTaxaKm();
    valorKm = regraKm.precoKm;
    taxaMinima = regraKm.minimo;
    arredondamento = regraKm.arredondaInteiro ? 1 : 0;

    ServicoAuditoria::registrar(QStringLiteral("Cliente"));

    modelClientes = new QSqlQueryModel(this);
    modelEnderecos = new QSqlQueryModel(this);
    modelLoja = new QSqlQueryModel(this);
    QueryUtility::LerRestaurante(modelLoja);
    QueryUtility::LerConfig(TagConfig::BaseCep, valorConfig);
    baseCep = valorConfig;

    if (chaveMapa().isEmpty()) {
        ui->pushButton_coord->setEnabled(false);
        ui->pushButton_km->setEnabled(false);
    } else {
        ui->pushButton_novarua->setEnabled(false);
    }

    modelEstados = new QSqlQueryModel(this);
    modelCidades = new QSqlQueryModel(this);
    modelRuas = new QSqlQueryModel(this);
    if (usaCepNovo(baseCep))
        QueryUtility::LerEstadosV2(modelEstados);
    else
        QueryUtility::LerEstados(modelEstados);
    for (int i = 0; i < modelEstados->rowCount(); ++i)
        ui->comboBox_estados->addItem(modelEstados->index(i, 0).data().toString(),
                                      modelEstados->index(i, 1).data().toString());

    const QString estadoLoja = modelLoja->index(0, ColunaLoja::Estado).data().toString();
    const int estado = ui->comboBox_estados->findData(estadoLoja, Qt::UserRole,
                                                      Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (estado >= 0) {
        ui->comboBox_estados->setCurrentIndex(estado);
        uf = modelEstados->index(estado, 1).data().toString();
        if (!usaCepNovo(baseCep))
            QueryUtility::LerCidadesEntrega(modelCidades);
        else if (porBairro())
            QueryUtility::LerCidadesEntregaV2(modelCidades);
        else
            QueryUtility::LerCidadesEntregaRuas(modelCidades);
        for (int i = 0; i < modelCidades->rowCount(); ++i) {
            const QString c = modelCidades->index(i, 0).data().toString();
            ui->comboBox_cidade->addItem(c, c);
        }
        const int linha = ui->comboBox_cidade->findData(modelLoja->index(0, ColunaLoja::Cidade).data().toString(),
                                                        Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (linha >= 0) {
            ui->comboBox_cidade->setCurrentIndex(linha);
            cidade = modelCidades->index(linha, 0).data().toString();
            locNu = modelCidades->index(linha, 1).data().toInt();
        }
    }

    for (QTableView *v :
         {ui->tableView_clientes, ui->tableView_endcadast, ui->tableView_enderecos, ui->tableView_condominio})
        v->verticalHeader()->hide();
    ui->tableView_enderecos->setItemDelegateForColumn(4, new NumberFormatDelegate(this));

    LerRuasEntrega(QString(), QString(), QString(), baseCep);
    MostrarRuas();

    ui->label_taxaextraentrega->setText(QStringLiteral("R$ ") + configuracoes().taxaExtraCondominio.texto());

    modelRuasCondominio = new QSqlQueryModel(this);
    QueryUtility::LerRuasCondominioBase(QString(), idCondominio, modelRuasCondominio, baseCep);
    MostrarRuasCondominio();

    connect(&timerBusca, &QTimer::timeout, this, &Cliente::SearchData);
    timerBusca.start(1000);

    ui->lineEdit_numruacondo->setEnabled(false);
    if (!confeccao()) {
        ui->lineEdit_rg->setEnabled(false);
        ui->pushButton_cpf->setEnabled(false);
    } else {
        ui->label_taxaentrega->hide();
        ui->label_entrega->hide();
    }

    if (chaveMapa().isEmpty() && !porBairro()) {
        // Said once a session: a shop without the key takes phone orders all day.
        static bool avisado = false;
        const QString aviso = QStringLiteral("API Google Maps não encontrada");
        ui->pushButton_km->setToolTip(aviso);
        ui->pushButton_coord->setToolTip(aviso);
        if (!avisado) {
            avisado = true;
            QMessageBox::information(this, QStringLiteral("Google Maps"), aviso);
        }
    }

    ui->pushButton_apagar->setStyleSheet(QStringLiteral("QPushButton{ background-color: red }"));
    ui->pushButton_fechar_2->setStyleSheet(QStringLiteral("QPushButton{ background-color: blue }"));
    ui->pushButton_gravar->setStyleSheet(QStringLiteral("QPushButton{ background-color: darkgreen }"));
    ui->pushButton_fechar->setStyleSheet(QStringLiteral("QPushButton{ background-color: darkRed }"));
    ui->pushButton_endereco->setStyleSheet(QStringLiteral("QPushButton{ background-color: red }"));
    ui->pushButton_coord->setStyleSheet(QStringLiteral("QPushButton{ background-color: yellow }"));
    ui->pushButton_ranking->setStyleSheet(QStringLiteral("QPushButton{ background-color: yellow }"));
    ui->pushButton_mapa->setStyleSheet(QStringLiteral("QPushButton{ background-color: lime }"));
    ui->lineEdit_buscacliente->setFocusPolicy(Qt::StrongFocus);
    ui->lineEdit_buscacliente->setFocus();
}

Cliente::~Cliente()
{
    timerBusca.stop();
    idCliente = 0;
    idEndereco = 0;
    delete ui;
}

QSqlDatabase Cliente::banco() const
{
    return conexao ? conexao->db : QSqlDatabase::database();
}

bool Cliente::porBairro() const
{
    return configuracoes().configLoja & 0x4;
}

bool Cliente::confeccao() const
{
    return configuracoes().tipoEstabelecimento != 0;
}

QString Cliente::chaveMapa() const
{
    return ::chaveMapa(modelLoja);
}

QString Cliente::origemDistancia() const
{
    const QString coord = modelLoja->index(0, ColunaLoja::Coord).data().toString().remove(QLatin1Char(' '));
    return coord.isEmpty() ? ::origemDistancia(modelLoja) : coord;
}

void Cliente::SetValues(const QString &procura, int id, int idEnd)
{
    Ocupado o(this);
    qCDebug(lcCustomers) << "Cliente::SetValues";
    ui->lineEdit_buscacliente->setText(procura);
    idCliente = id;
    QueryUtility::LerClientePicker(id, modelClientes);
    MostrarClientes();
    lerEnderecosCliente(idCliente);
    idEndereco = idEnd;
}

void Cliente::on_pushButton_fechar_2_clicked()
{
    Ocupado o(this);
    if (confeccao()) {
        taxaEntrega = Dinheiro();
    } else if (!taxaEntrega) {
        QMessageBox::information(this, QStringLiteral("Taxa de Entrega"),
                                 QStringLiteral("Taxa de Entrega não encontrada"));
        return;
    }
    if (idCliente != 0 && idEndereco != 0) {
        idClienteEscolhido = idCliente;
        idEnderecoEscolhido = idEndereco;
        taxaEscolhida = taxaEntrega;
        accept();
        return;
    }
    QMessageBox::information(this, QStringLiteral("Cliente"), QStringLiteral("Selecionar Cliente e Endereço"));
}

void Cliente::on_pushButton_clicked()
{
    Ocupado o(this);
    BloqueioClientes janela;
    janela.setCliente(conexao, nome);
    janela.setModal(true);
    janela.exec();
}

void Cliente::on_pushButton_voucher_clicked()
{
    Ocupado o(this);
    if (!autorizaUsuario({1, 2}, conexao, this))
        return;
    Voucher janela;
    janela.iniciar(conexao, nome);
    janela.setModal(true);
    janela.exec();
}

void Cliente::on_pushButton_online_clicked()
{
    Ocupado o(this);
    ServicoAuditoria::registrar(QStringLiteral("Cliente::on_pushButton_online_clicked"));
    PedidoOnline janela;
    janela.setOrigem(conexao, 0);
    janela.setModal(true);
    janela.exec();
}

void Cliente::on_pushButton_ranking_clicked()
{
    Ocupado o(this);
    Ranking janela;
    janela.iniciar();
    janela.setModal(true);
    janela.exec();
}

void Cliente::on_pushButton_alterarTaxas_clicked()
{
    Ocupado o(this);
    if (!autorizaUsuario({1, 2}, conexao, this))
        return;
    Entrega janela;
    janela.iniciar(conexao);
    janela.setModal(true);
    janela.exec();
}
