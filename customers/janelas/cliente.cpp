// "Cadastro de Cliente": the window, its search tick and the customer's record (name,
// phones, documents, birthday, the address typed or chosen, its distance and fee, the save).
#include "customers/janelas/cliente.h"
#include "ui_cliente.h"

#include "access/janelas/calendario.h"
#include "access/janelas/formatadores.h"
#include "access/janelas/keypad.h"
#include "access/janelas/lerstring.h"
#include "access/janelas/password.h"
#include "access/servicoauditoria.h"
#include "core/configuracoes.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/janelas/dialogos.h"
#include "access/janelas/login.h"
#include "core/janelas/utilitariosjanela.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/repeticao.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "customers/enderecomapa.h"
#include "customers/janelas/bloqueioclientes.h"
#include "customers/janelas/cliente_interno.h"
#include "customers/ruasentrega.h"
#include "customers/servicocliente.h"
#include "data/qu_cep.h"
#include "data/qu_clientes.h"
#include "data/qu_config.h"
#include "data/qu_fidelidade.h"
#include "data/qu_loja.h"
#include "delivery/distancia.h"
#include "delivery/janelas/cadastrarnovarua.h"
#include "delivery/janelas/entrega.h"
#include "delivery/janelas/novocondominio.h"
#include "delivery/servicoruas.h"
#include "loyalty/janelas/voucher.h"
#include "platform/cliente.h"
#include "platform/online/janelas/pedidoonline.h"
#include "reports/janelas/ranking.h"

#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QHeaderView>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

using namespace ClienteInterno;

namespace {

const char *const kOnlineNovo = "QPushButton{ background-color: yellow }";
const char *const kOnlineNormal = "QPushButton{ background-color: green }";

// Pasted coordinates ("-23.55, -46.63") lose their blanks; an address keeps its words apart.
QString textoParaDistancia(const QString &digitado)
{
    // Matches text made only of digits, signs, dots, commas and whitespace, which is how a pasted
    // coordinate pair looks; the static pattern is compiled once for all calls.
    static const QRegularExpression coordenadas(QStringLiteral("^[-+0-9.,\\s]+$"));
    const QString t = digitado.trimmed();
    // Only spaces are removed from coordinates, so "-23.55, -46.63" becomes "-23.55,-46.63"; any
    // other text goes through simplified(), so "Rua  A   12" becomes "Rua A 12".
    if (coordenadas.match(t).hasMatch())
        return QString(t).remove(QLatin1Char(' '));
    return t.simplified();
}

bool validaFone(const QString &texto)
{
    // Only the digits count: an empty phone passes, because the save separately demands that at
    // least one of the two phones is filled; otherwise 8 to 11 digits pass, so "(11) 98765-4321"
    // (11 digits) passes and "1234-567" (7 digits) fails.
    const int n = somenteNumeros(texto).size();
    return n == 0 || (n >= 8 && n <= 11);
}

} // namespace

// d is created in the initializer list, so it already exists when the form's two parts receive it
// through montar below.
Cliente::Cliente(Login *conexao, QWidget *parent) : QDialog(parent), ui(new Ui::Cliente), d(new DadosCliente)
{
    ui->setupUi(this);
    // d keeps raw pointers to this window, its form and the connection holder, so that the shared
    // helpers and both form parts can reach the widgets and the database.
    d->janela = this;
    d->ui = ui;
    d->conexao = conexao;
    // The form builds the customer list and the street search with their widgets inside;
    // its own connections reach only this class's slots, so theirs are connected here by
    // the same names.
    ui->groupBox_4->montar(ui, d.get());
    ui->frame_3->montar(ui, d.get());
    QMetaObject::connectSlotsByName(ui->groupBox_4);
    QMetaObject::connectSlotsByName(ui->frame_3);
    setWindowFlags(Qt::WindowFlags());

    // The km fee rule is read once per window; arredondamento becomes 1 when the rule rounds to
    // whole values and 0 otherwise, next to the copied price per km and minimum fee.
    d->regraKm = lerRegraTaxaKm();
    d->valorKm = d->regraKm.precoKm;
    d->taxaMinima = d->regraKm.minimo;
    d->arredondamento = d->regraKm.arredondaInteiro ? 1 : 0;

    ServicoAuditoria::registrar(QStringLiteral("Cliente"));

    d->modelClientes = new QSqlQueryModel(this);
    d->modelEnderecos = new QSqlQueryModel(this);
    d->modelLoja = new QSqlQueryModel(this);
    QueryUtility::Loja::LerRestaurante(d->modelLoja);
    // The configured base CEP decides, through usaCepNovo, whether the old or the V2 queries are
    // used for states and cities below.
    QueryUtility::Config::LerConfig(TagConfig::BaseCep, d->valorConfig);
    d->baseCep = d->valorConfig;

    // Without a map key the coordinate and km buttons are disabled; with one, the manual
    // new-street button is disabled instead.
    if (d->chaveMapa().isEmpty()) {
        ui->pushButton_coord->setEnabled(false);
        ui->pushButton_km->setEnabled(false);
    } else {
        ui->pushButton_novarua->setEnabled(false);
    }

    d->modelEstados = new QSqlQueryModel(this);
    d->modelCidades = new QSqlQueryModel(this);
    d->modelRuas = new QSqlQueryModel(this);
    if (usaCepNovo(d->baseCep))
        QueryUtility::Cep::LerEstadosV2(d->modelEstados);
    else
        QueryUtility::Cep::LerEstados(d->modelEstados);
    // Each state item shows the name and keeps the abbreviation as its data, which findData
    // matches below and the save stores.
    for (int i = 0; i < d->modelEstados->rowCount(); ++i)
        ui->comboBox_estados->addItem(d->modelEstados->index(i, ColunaEstado::Nome).data().toString(),
                                      d->modelEstados->index(i, ColunaEstado::Sigla).data().toString());

    // The store's state is looked up by exact, case-sensitive abbreviation in row 0 of the store
    // model; when it is not found (-1), no state or city is preset and uf, cidade and locNu are
    // left unset.
    const QString estadoLoja = d->modelLoja->index(0, ColunaLoja::Estado).data().toString();
    const int estado = ui->comboBox_estados->findData(estadoLoja, Qt::UserRole,
                                                      Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (estado >= 0) {
        ui->comboBox_estados->setCurrentIndex(estado);
        d->uf = d->modelEstados->index(estado, ColunaEstado::Sigla).data().toString();
        // The delivery cities come from the old base, from the V2 district base when fees go by
        // district, or from the street base; each city's name is both its text and its data.
        if (!usaCepNovo(d->baseCep))
            QueryUtility::Cep::LerCidadesEntrega(d->modelCidades);
        else if (d->porBairro())
            QueryUtility::Cep::LerCidadesEntregaV2(d->modelCidades);
        else
            QueryUtility::Cep::LerCidadesEntregaRuas(d->modelCidades);
        for (int i = 0; i < d->modelCidades->rowCount(); ++i) {
            const QString c = d->modelCidades->index(i, ColunaCidadeChave::Nome).data().toString();
            ui->comboBox_cidade->addItem(c, c);
        }
        const int linha = ui->comboBox_cidade->findData(d->modelLoja->index(0, ColunaLoja::Cidade).data().toString(),
                                                        Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // Only a city found in the list sets cidade and locNu, its id, which the street searches
        // use.
        if (linha >= 0) {
            ui->comboBox_cidade->setCurrentIndex(linha);
            d->cidade = d->modelCidades->index(linha, ColunaCidadeChave::Nome).data().toString();
            d->locNu = d->modelCidades->index(linha, ColunaCidadeChave::Id).data().toInt();
        }
    }

    for (QTableView *v :
         {ui->tableView_clientes, ui->tableView_endcadast, ui->tableView_enderecos, ui->tableView_condominio})
        v->verticalHeader()->hide();
    // The delegate is parented to this window, so it is destroyed along with it.
    ui->tableView_enderecos->setItemDelegateForColumn(ColunaRuaServida::Km, new NumberFormatDelegate(this));

    // Empty filters give the initial street list before anything is typed.
    ui->frame_3->LerRuasEntrega(QString(), QString(), QString(), d->baseCep);
    ui->frame_3->MostrarRuas();

    ui->label_taxaextraentrega->setText(QStringLiteral("R$ ") + configuracoes().taxaExtraCondominio.texto());

    d->modelRuasCondominio = new QSqlQueryModel(this);
    // The condominium streets start from an empty search and the condominium id held in d.
    QueryUtility::Cep::LerRuasCondominioBase(QString(), d->idCondominio, d->modelRuasCondominio, d->baseCep);
    ui->frame_3->MostrarRuasCondominio();

    // Every 1000 ms SearchData runs only the searches whose text changed since the last run, so
    // typing does not start a query on each keystroke.
    connect(&timerBusca, &QTimer::timeout, this, &Cliente::SearchData);
    timerBusca.start(1000);

    ui->lineEdit_numruacondo->setEnabled(false);
    // Only when confeccao() is true can RG and CPF be entered; in that case the delivery fee
    // labels are hidden instead.
    if (!d->confeccao()) {
        ui->lineEdit_rg->setEnabled(false);
        ui->pushButton_cpf->setEnabled(false);
    } else {
        ui->label_taxaentrega->hide();
        ui->label_entrega->hide();
    }

    // The notice applies only when there is neither a map key nor pricing by district; the static
    // flag lasts for the whole process, so the message box appears once however often the window
    // is opened, while the tooltips are set every time.
    if (d->chaveMapa().isEmpty() && !d->porBairro()) {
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
    // Strong focus and initial focus let the operator type a search as soon as the window opens.
    ui->lineEdit_buscacliente->setFocusPolicy(Qt::StrongFocus);
    ui->lineEdit_buscacliente->setFocus();
}

Cliente::~Cliente()
{
    // Stopped first so that no tick is left to reach the widgets that are deleted below.
    timerBusca.stop();
    d->idCliente = 0;
    d->idEndereco = 0;
    delete ui;
}

int Cliente::getIdCliente() const
{
    // This returns the picked customer, which is kept apart from idCliente, the customer being
    // edited; the header states it stays 0 unless the window closed with "Pedido".
    return d->idClienteEscolhido;
}

int Cliente::getIdEndereco() const
{
    return d->idEnderecoEscolhido;
}

std::optional<Dinheiro> Cliente::getTaxaEntrega() const
{
    // An empty optional means no fee was chosen, which differs from a chosen fee of zero.
    return d->taxaEscolhida;
}

QString Cliente::getNome() const
{
    return d->nome;
}

QString Cliente::getCelular() const
{
    return d->celular;
}

QString Cliente::getFone() const
{
    return d->fone;
}

QString Cliente::getRua() const
{
    return d->rua;
}

QString Cliente::getNumero() const
{
    return d->numero;
}

QString Cliente::getBairro() const
{
    return d->bairro;
}

void Cliente::procuraCliente(const QString &procura)
{
    d->procuraCliente(procura);
}

void Cliente::on_pushButton_fechar_clicked()
{
    // Despite its name, this clears the customer and address shown; it does not close the window.
    d->limparFicha();
}

void Cliente::on_pushButton_endereco_clicked()
{
    ui->frame_3->novoEndereco();
}

void Cliente::SetValues(const QString &procura, int id, int idEnd)
{
    // Ocupado marks d busy for the whole scope, so a search tick that fires while this runs
    // returns at once instead of searching over the loading.
    Ocupado o(d.get());
    qCDebug(lcCustomers) << "Cliente::SetValues";
    ui->lineEdit_buscacliente->setText(procura);
    d->idCliente = id;
    QueryUtility::Clientes::LerClientePicker(id, d->modelClientes);
    ui->groupBox_4->MostrarClientes();
    d->lerEnderecosCliente(d->idCliente);
    d->idEndereco = idEnd;
}

void Cliente::SearchData()
{
    // The colour is refreshed before the busy check, so the online button keeps changing colour
    // even while a nested dialog holds the window busy.
    const QString cor = QLatin1String(Plataforma::cliente().novoPedido ? kOnlineNovo : kOnlineNormal);
    if (ui->pushButton_online->styleSheet() != cor)
        ui->pushButton_online->setStyleSheet(cor);
    if (d->ocupado)
        return;
    Ocupado o(d.get());
    ui->groupBox_4->Task_SearchCliente(&d->procuraNome);
    ui->frame_3->Task_SearchAddress(&d->procuraEndereco, &d->procuraBairroTexto, &d->procuraCep);
    ui->frame_3->Task_SearchCondo(&d->procuraCondo);
}

void Cliente::on_pushButton_calendario_clicked()
{
    // The calendar opens on the stored birthday in epoch seconds, and the date it returns is
    // stored and shown as dd/MM.
    Ocupado o(d.get());
    Calendario calendario;
    calendario.dataDeSegundos(d->nascimento);
    calendario.setModal(true);
    calendario.exec();
    d->nascimento = calendario.segundosDaData();
    ui->label_datanasc->setText(textoAniversario(d->nascimento));
}

void Cliente::on_pushButton_coord_clicked()
{
    Ocupado o(d.get());
    LerString dialogo;
    dialogo.setMensagem(QStringLiteral("Coordenadas do endereço"), QString(),
                        QStringLiteral("Digite o endereço ou cole as coordenadas aqui"));
    dialogo.setModal(true);
    dialogo.exec();
    // A cancelled or empty prompt leaves the address as it was.
    const QString digitado = dialogo.getTexto().trimmed();
    if (digitado.isEmpty())
        return;
    // The old address is cleared before the lookup, so on failure only the typed text remains,
    // copied into the street field.
    d->LimparEndereco(true);
    d->coordenadas = textoParaDistancia(digitado);
    if (!buscaGoogleMaps(d->coordenadas)) {
        ui->lineEdit_rua->setText(digitado);
        QMessageBox::critical(this, QStringLiteral("GoogleMaps"), QStringLiteral("GoogleMaps não encontrou endereço"));
    }
}

void Cliente::on_pushButton_km_clicked()
{
    Ocupado o(d.get());
    // The manual distance needs authorization for the user profiles listed; a refusal leaves the
    // distance and the fee unchanged.
    if (!autorizaUsuario({1, 2}, d->conexao, this))
        return;
    // The keypad needs a value pointer, but only its text result is used.
    double rascunho = 0;
    Keypad teclado;
    teclado.setValor(&rascunho);
    teclado.setTexto(d->textoKm);
    teclado.setModal(true);
    teclado.exec();
    const QString digitado = teclado.getTexto();
    if (digitado.isEmpty())
        return;
    d->textoKm = digitado;
    // A comma is turned into a point before parsing, so "3,5" gives 3.5 km; km and distancia get
    // the same value, and the fee is worked out from it and applied.
    d->km = d->distancia = virgulaParaPonto(digitado).toDouble();
    d->taxaBase = d->calculaTaxaKm(d->km);
    d->aplicaTaxa();
    ui->pushButton_km->setText(d->textoKm + QStringLiteral(" Km"));
}

void Cliente::on_pushButton_mapa_clicked()
{
    Ocupado o(d.get());
    // The route starts from the store's stored coordinates, or from its address when none are
    // stored; it ends at the customer's coordinates if known, or else at the address fields joined
    // by spaces.
    QString origem = d->modelLoja->index(0, ColunaLoja::Coord).data().toString().trimmed();
    if (origem.isEmpty())
        origem = ::origemDistancia(d->modelLoja);
    const QString destino = !d->coordenadas.isEmpty()
        ? d->coordenadas
        : QStringLiteral("%1 %2 %3 %4 %5 %6")
              .arg(ui->lineEdit_rua->text(), ui->lineEdit_numero->text(), ui->lineEdit_bairro->text(),
                   ui->label_cidade->text(), ui->label_estado->text(), ui->label_cep->text());
    QDesktopServices::openUrl(urlRota(origem, destino));
}

bool Cliente::buscaGoogleMaps(const QString &busca)
{
    // The distance is stored and the fee recomputed before the answer is checked; the lookup
    // counts as failed when the destination reads "NOK" or the km is negative.
    const QJsonDocument resposta = d->pedeDistanciaLoja(busca);
    d->distancia = lerDistanciaGoogle(resposta);
    d->km = d->distancia;
    d->taxaBase = d->calculaTaxaKm(d->km);
    d->aplicaTaxa();
    const QString destino = lerDestinoGoogle(resposta);
    if (destino == QLatin1String("NOK") || d->km < 0)
        return false;

    // On success the address fields are filled from the destination, with the state turned into
    // its abbreviation, and the km button shows two decimals.
    const EnderecoMapa e = lerEnderecoMapa(destino);
    ui->lineEdit_rua->setText(e.rua);
    ui->lineEdit_bairro->setText(e.bairro);
    ui->label_cidade->setText(e.cidade);
    ui->label_estado->setText(d->ufDoEstado(e.estado));
    ui->label_cep->setText(e.cep);
    ui->pushButton_km->setText(QString::number(d->km, 'f', 2) + QStringLiteral(" Km"));
    return true;
}

void Cliente::on_pushButton_gravar_clicked()
{
    Ocupado o(d.get());
    // The name is stored in upper case and the phones as digits only; they are formatted again
    // just before the service call.
    const QString nomeCliente = ui->lineEdit_nome->text().toUpper();
    const QString email = ui->lineEdit_email->text();
    QString foneCliente = somenteNumeros(ui->lineEdit_fone->text().trimmed());
    QString celularCliente = somenteNumeros(ui->lineEdit_celular->text().trimmed());
    const QString obs = ui->lineEdit_obs->text();
    bool decimalOk = false;
    const QString rgCliente = validaDecimal(decimalOk, ui->lineEdit_rg->text().trimmed());
    const QString cpfCliente = d->cpf;
    // idCliente 0 means a new customer, which selects the duplicate-document check and the km
    // requirement below.
    const bool novoCliente = d->idCliente == 0;

    // The lambda returns void, so "return recusa(...)" shows the message and ends the save; each
    // check that fails stops the save before anything is written.
    auto recusa = [this](const char *titulo, const char *texto) {
        QMessageBox::critical(this, QString::fromUtf8(titulo), QString::fromUtf8(texto));
    };
    if (!d->taxaEntrega)
        return recusa("Gravar Dados", "A taxa de entrega não foi preenchida para esse bairro!!!");
    if (foneCliente.isEmpty() && celularCliente.isEmpty())
        return recusa("Gravar Dados", "Favor preencher FONE ou CELULAR!!!");
    if (!validaFone(foneCliente) || !validaFone(celularCliente))
        return recusa("Gravar Dados", "Favor corrigir FONE/CELULAR!!!");
    if (nomeCliente.isEmpty())
        return recusa("Gravar Dados", "Favor completar NOME!!!");
    // The address must come from a selected street, a typed district or coordinates.
    if (!d->enderecoSelecionado && !d->bairroDigitado && d->coordenadas.isEmpty())
        return recusa("Gravar Endereço", "Favor selecionar rua!!!");
    // Only for this establishment type are the documents checked: RG must be filled, the CPF field
    // must hold a valid CPF or CNPJ, a new customer must not share RG or CPF with another, and an
    // edited customer may not change to an RG already stored.
    if (configuracoes().tipoEstabelecimento == 1) {
        if (rgCliente.isEmpty())
            return recusa("RG", "Favor corrigir RG!");
        if (cpfCliente.isEmpty() || (!validaCPF(cpfCliente) && !validaCNPJ(cpfCliente)))
            return recusa("CPF", "Erro na digitação de CPF/CNPJ!");
        if (novoCliente && QueryUtility::Clientes::ExisteClienteRgCpf(rgCliente, cpfCliente) != 0)
            return recusa("Documentos já cadastrados", "RG ou CPF já cadastrado!");
        if (!novoCliente && rgCliente != d->rg && QueryUtility::Clientes::ExisteClienteRg(rgCliente) != 0)
            return recusa("RG já cadastrados", "RG já cadastrado!");
    }

    // An empty field is stored as empty text, never as NULL.
    auto texto = [](const QString &t) { return t.isNull() ? QStringLiteral("") : t; };
    const QString ruaEndereco = ui->lineEdit_rua->text();
    const QString cep = texto(ui->label_cep->text());
    const QString bairroEndereco = ui->lineEdit_bairro->text();
    const QString cidadeEndereco = texto(ui->label_cidade->text());
    const QString numeroEndereco = ui->lineEdit_numero->text();
    const QString bloco = ui->lineEdit_bloco->text();
    const QString apto = ui->lineEdit_numapto->text();
    QString estado = texto(ui->label_estado->text());
    // A state longer than two characters, such as a full name, is stored as empty text.
    if (estado.size() > 2)
        estado = QStringLiteral("");

    if (numeroEndereco.isEmpty() || ruaEndereco.isEmpty())
        return recusa("Gravar Endereço", "Favor completar endereço");
    foneCliente = formataFone(foneCliente);
    celularCliente = formataFone(celularCliente);
    // A condominium street needs its house number, and a condominium without a chosen street is
    // refused.
    if ((d->idRuaCondo != 0 && ui->lineEdit_numruacondo->text().isEmpty())
        || (d->idRuaCondo == 0 && d->idCondominio != 0))
        return recusa("Gravar Endereço", "Favor completar rua ou número condomínio");
    // With a map key the district is required, and a new customer also needs a known distance (km
    // not negative).
    const bool comChave = !d->chaveMapa().isEmpty();
    if (comChave && bairroEndereco.isEmpty())
        return recusa("Gravar Endereço", "Favor completar Bairro");
    if (comChave && d->km < 0 && novoCliente)
        return recusa("Gravar Endereço", "Favor completar Km");

    FichaCliente f;
    f.idCliente = d->idCliente;
    f.nome = nomeCliente;
    f.email = email;
    f.fone = foneCliente;
    f.celular = celularCliente;
    f.obs = obs;
    f.rg = rgCliente;
    f.cpf = cpfCliente;
    f.nascimento = d->nascimento;
    f.idEndereco = d->idEndereco;
    f.rua = ruaEndereco;
    f.numero = numeroEndereco;
    f.bloco = bloco;
    f.apto = apto;
    f.bairro = bairroEndereco;
    f.cep = cep;
    f.cidade = cidadeEndereco;
    f.estado = estado;
    f.baiNu = d->baiNu;
    f.logNu = d->logNu;
    f.idRuaCondo = d->idRuaCondo;
    f.numRuaCondo = ui->lineEdit_numruacondo->text();
    f.coordenadas = d->coordenadas;
    f.km = d->km;
    // The key is reused while the same customer and address pair is saved again, and is cleared
    // below once the outcome is known, so only a save whose outcome is uncertain is sent again
    // under the same key.
    if (d->chaveGravacao.isEmpty() || d->alvoChave != qMakePair(d->idCliente, d->idEndereco)) {
        d->chaveGravacao = novaChaveGravacao();
        d->alvoChave = qMakePair(d->idCliente, d->idEndereco);
    }
    f.chave = d->chaveGravacao;
    // edicao carries the version read when the customer was loaded (edicaoCliente), or -1 for a
    // new customer.
    f.edicao = d->idCliente != 0 ? d->edicaoCliente : -1;
    // A save that does not reach its commit leaves the window on the customer it had.
    const ResultadoCliente r = ServicoCliente(d->banco()).gravar(f);
    if (!r.incerta)
        d->chaveGravacao.clear();
    // When the stored record changed, the list is reloaded for this customer and the save stops
    // without taking a new id.
    if (r.mudou) {
        // The customer and the addresses as stored now, to be checked and saved again.
        QMessageBox::critical(this, r.titulo, r.mensagem);
        QueryUtility::Clientes::LerClientePicker(d->idCliente, d->modelClientes);
        ui->groupBox_4->MostrarClientes();
        return;
    }
    if (!r.gravado) {
        QMessageBox::critical(this, r.titulo, r.mensagem);
        return;
    }
    if (r.jaGravado)
        QMessageBox::information(this, r.titulo, r.mensagem);
    d->idCliente = r.idCliente;
    // This is decided before the addresses are reloaded, while idEndereco still tells whether the
    // address was new.
    const bool novoEndereco = d->idEndereco == 0;
    const bool atualizacao = r.atualizacao;
    // The list is searched again by the saved name, so the customer just written appears and is
    // selected.
    d->procuraCliente(nomeCliente);
    d->lerEnderecosCliente(d->idCliente);
    ui->tableView_endcadast->setModel(d->modelEnderecos);
    ui->groupBox_4->MostrarEnderecos(novoEndereco);
    ui->lineEdit_nome->setText(nomeCliente);
    ui->pushButton_gravar->setText(QStringLiteral("Novo"));
    ui->groupBox_4->MostrarClientes();
    if (atualizacao)
        QMessageBox::information(this, QStringLiteral("Atualizar"), QStringLiteral("Dados atualizados"));
}

void Cliente::on_pushButton_fone_clicked()
{
    Ocupado o(d.get());
    entradaFone(ui->lineEdit_fone->text(), ui->lineEdit_fone, QStringLiteral("Fone"));
}

void Cliente::on_pushButton_celular_clicked()
{
    Ocupado o(d.get());
    entradaFone(ui->lineEdit_celular->text(), ui->lineEdit_celular, QStringLiteral("Celular"));
}

void Cliente::entradaFone(QString valor, QLineEdit *botao, const QString &msg)
{
    double rascunho = 0;
    Keypad teclado;
    teclado.setValor(&rascunho);
    teclado.setTexto(somenteNumeros(valor));
    teclado.setModal(true);
    teclado.exec();
    const QString digitado = teclado.getTexto();
    // An empty entry leaves the field reading "Clique"; the check counts only digits, so
    // formatting does not change its result.
    valor = digitado.isEmpty() ? QString() : formataFone(digitado);
    botao->setText(valor.isEmpty() ? QStringLiteral("Clique") : valor);
    if (!validaFone(valor))
        QMessageBox::critical(this, msg, QStringLiteral("Favor corrigir número!"));
}

void Cliente::on_pushButton_cpf_clicked()
{
    Ocupado o(d.get());
    entradaCPF(&d->cpf, ui->pushButton_cpf, QStringLiteral("CPF"));
}

void Cliente::entradaCPF(QString *valor, QPushButton *botao, const QString &msg)
{
    double rascunho = 0;
    Keypad teclado;
    teclado.setValor(&rascunho);
    teclado.setTexto(somenteNumeros(*valor));
    teclado.setModal(true);
    teclado.exec();
    *valor = teclado.getTexto();
    botao->setText(valor->isEmpty() ? QStringLiteral("Clique") : *valor);
    // An empty number is no wrong number; a CNPJ draws the notice and is accepted later.
    if (!valor->isEmpty() && !validaCPF(*valor))
        QMessageBox::critical(this, msg, QStringLiteral("Favor corrigir CPF!"));
}
