// The customer's stored addresses, the street search of the chosen city, taking a street
// or a stored address into the address fields (with its fee), and the state and city.
#include "customers/janelas/cliente.h"
#include "ui_cliente.h"

#include "customers/servicocliente.h"
#include "delivery/servicoruas.h"

#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/registro.h"
#include "core/utilitarios.h"
#include "customers/ruasentrega.h"
#include "data/qu_cep.h"
#include "data/qu_clientes.h"
#include "delivery/janelas/cadastrarnovarua.h"

#include <QDebug>
#include <QHeaderView>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {
// Style sheets for the warning label: yellow while a hint or lookup is shown, transparent once
// cleared.
const char *const kAvisoAmarelo = "QLabel{ background-color: yellow }";
const char *const kAvisoTransparente = "QLabel{ background-color: transparent }";
} // namespace

void Cliente::lerEnderecosCliente(int id)
{
    QueryUtility::LerEnderecosCliente(id, modelEnderecos);
}

void Cliente::MostrarEnderecos(bool novo)
{
    const QList<QPair<int, const char *>> titulos = {{2, "Rua"},           {3, "Num"},  {4, "Bloco"},      {5, "Apto"},
                                                     {6, "Bairro"},        {7, "CEP"},  {8, "Cidade"},     {9, "Est"},
                                                     {14, "Rua\nInterna"}, {15, "Num"}, {16, "Condomínio"}};
    for (const auto &t : titulos)
        modelEnderecos->setHeaderData(t.first, Qt::Horizontal, QString::fromUtf8(t.second));
    QTableView *v = ui->tableView_endcadast;
    if (v->model() != modelEnderecos)
        v->setModel(modelEnderecos);
    // Every column is shown first and then the fixed set is hidden, so no column stays hidden from
    // an earlier layout.
    for (int c = 0; c < modelEnderecos->columnCount(); ++c)
        v->setColumnHidden(c, false);
    for (int c : {0, 1, 10, 11, 12, 13, 17, 18, 19})
        v->setColumnHidden(c, true);
    v->setWordWrap(true);
    const QList<QPair<int, int>> larguras = {{2, 150}, {3, 70}, {4, 80},   {5, 60},  {6, 80}, {7, 50},
                                             {8, 80},  {9, 30}, {14, 130}, {15, 70}, {16, 90}};
    for (const auto &l : larguras)
        v->setColumnWidth(l.first, l.second);
    v->resizeRowsToContents();

    const int linhas = modelEnderecos->rowCount();
    // A row is picked when it holds the current address, is the only row, or is the last row of a
    // new save. More than one may match, and each SelecionaEndereco call replaces idEndereco, so
    // the last match wins: with 3 rows and novo set, row 0 matching is loaded and then replaced by
    // row 2.
    for (int r = 0; r < linhas; ++r) {
        const bool atual = modelEnderecos->index(r, 0).data().toInt() == idEndereco;
        if (atual || linhas == 1 || (novo && r == linhas - 1)) {
            qCDebug(lcCustomers) << "novoendereco " << (novo ? "true" : "false") << r << idEndereco;
            v->selectRow(r);
            SelecionaEndereco(r);
            ui->pushButton_gravar->setText(QStringLiteral("Atualizar"));
        }
    }
}

void Cliente::on_tableView_endcadast_clicked(const QModelIndex &index)
{
    Ocupado o(this);
    SelecionaEndereco(index.row());
}

void Cliente::on_tableView_endcadast_doubleClicked(const QModelIndex &)
{
    Ocupado o(this);
    // The click before it took the stored address and worked out its fee: this is the pick.
    on_pushButton_fechar_2_clicked();
}

void Cliente::SelecionaEndereco(int linha)
{
    qCDebug(lcCustomers) << "SelecionaEndereco";
    const auto col = [this, linha](int c) { return modelEnderecos->index(linha, c).data(); };
    // Coordinates are read first because a stored address with coordinates is accepted even when
    // its street or district is not served.
    coordenadas = col(20).toString().trimmed();
    if (!ChecaEndereco(linha, modelEnderecos) && coordenadas.isEmpty()) {
        qCDebug(lcCustomers) << "if nok SelecionaEndereco";
        LimparEndereco(true);
        QMessageBox::critical(this, QStringLiteral("Endereço não Atendido"),
                              QStringLiteral("Não fazemos entrega nesse Endereço!"));
        return;
    }
    ui->lineEdit_rua->setText(col(2).toString());
    ui->lineEdit_numero->setText(col(3).toString());
    ui->lineEdit_bloco->setText(col(4).toString());
    ui->lineEdit_numapto->setText(col(5).toString());
    ui->lineEdit_bairro->setText(col(6).toString());
    ui->label_cep->setText(col(7).toString());
    ui->label_cidade->setText(col(8).toString());
    ui->label_estado->setText(col(9).toString());
    // The postal code narrows the street search run at the end of this method, which then clears
    // it.
    procuraCep = col(7).toString();
    idEndereco = col(0).toInt();
    baiNu = col(10).toInt();
    logNu = col(11).toInt();
    idRuaCondo = col(13).toInt();
    idCondominio = col(18).toInt();
    // A stored address is a chosen one: saving the customer again needs no street click.
    enderecoSelecionado = true;

    // The address keeps its own distance: saving it again writes it back unchanged.
    km = col(19).isNull() ? -1 : col(19).toDouble();
    // The distance is used only with a map key and km pricing; in neither mode taxaBase keeps its
    // previous value.
    if (!chaveMapa().isEmpty() && !porBairro()) {
        double d = km;
        // Only an unmeasured address, with a null column 19 read as -1, is measured. A positive
        // result is saved with the address; 0 or a failure is not saved but still prices the fee,
        // and a negative value leaves no fee.
        if (d < 0) {
            // An address typed as coordinates is measured to them, any other to its text.
            const QString destino = !coordenadas.isEmpty()
                ? coordenadas
                : QStringLiteral("%1 %2 %3 %4 %5 %6")
                      .arg(col(2).toString(), col(3).toString(), col(6).toString(), col(8).toString(),
                           col(9).toString(), col(7).toString());
            d = consultaDistancia(destino);
            if (d > 0) {
                km = d;
                if (!ServicoCliente::gravarDistanciaEndereco(idEndereco, d))
                    QMessageBox::critical(this, QStringLiteral("Google Maps"),
                                          QStringLiteral("Erro na gravação de dados"));
            }
        }
        textoKm = col(19).toString();
        ui->pushButton_km->setText(textoKm + QStringLiteral(" km"));
        taxaBase = calculaTaxaKm(d);
    } else if (porBairro()) {
        taxaBase = procuraBairro(baiNu, procuraCep);
    }

    rua = col(2).toString();
    numero = col(3).toString();
    bairro = col(6).toString();
    qCDebug(lcCustomers) << "if ok SelecionaEndereco" << idEndereco;
    // On a condominium street the internal street and its number replace the apartment field and
    // fill the enabled internal number.
    if (idRuaCondo != 0) {
        ui->lineEdit_numapto->setText(col(14).toString());
        ui->lineEdit_numruacondo->setText(col(15).toString());
        ui->lineEdit_numruacondo->setEnabled(true);
    }
    // An empty block means no extra. Otherwise a condominium street uses its own extra from column
    // 17, and any other address uses the store's default condominium extra.
    if (col(4).toString().isEmpty())
        taxaExtra = Dinheiro();
    else
        taxaExtra = idRuaCondo != 0 ? Dinheiro::deVariant(col(17)) : configuracoes().taxaExtraCondominio;
    aplicaTaxa();
    ui->pushButton_gravar->setText(QStringLiteral("Atualizar"));
    // The street of this address is looked up now rather than at the next tick, so that a
    // pick right after the click has the fee of this address.
    procuraBairroTexto.clear();
    procuraEndereco.clear();
    // Both remembered texts were emptied above, so this call cannot return early.
    Task_SearchAddress(&procuraEndereco, &procuraBairroTexto, &procuraCep);
}

void Cliente::Task_SearchAddress(QString *procuraendereco, QString *procurabairro, QString *cep)
{
    const QString textoRua = ui->lineEdit_rua->text();
    const QString textoBairro = ui->lineEdit_bairro->text();
    // Nothing changed since the last search, so the table and the fee are left alone.
    if (textoRua == *procuraendereco && textoBairro == *procurabairro)
        return;
    // An empty street drops the street code, so montaRua is no longer applied in the district
    // search.
    if (textoRua.isEmpty())
        logNu = 0;
    *procuraendereco = textoRua;
    // A district typed before counts only while it is the one typed.
    if (textoBairro != *procurabairro && bairroDigitado) {
        bairroDigitado = false;
        baiNu = 0;
    }
    *procurabairro = textoBairro;
    qCDebug(lcCustomers) << "Cliente::Task_SearchAddress" << idCondominio << resumoDocumento(textoRua)
                         << resumoDocumento(textoBairro);
    // The search uses the postal code of the last pick and then empties it through the pointer, so
    // only the first search after a pick is narrowed by it.
    LerRuasEntrega(textoRua, textoBairro, *cep, baseCep);
    MostrarRuas();
    cep->clear();

    // No street found and no coordinates shows a hint. The words come from the street when it has
    // two or more, otherwise from the district. For example, street "Rua das Flores" with no
    // district gives the prefix and then " Rua das Flores".
    if (modelRuas->rowCount() == 0 && coordenadas.isEmpty()) {
        ui->label_warning->setStyleSheet(QLatin1String(kAvisoAmarelo));
        QString dica = baiNu == 0 ? QStringLiteral("Experimente SOMENTE UMA dessas palavras, ou faça NOVA pesquisa:")
                                  : QString();
        const QStringList palavrasRua = textoRua.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QStringList palavras = palavrasRua.size() >= 2 ? palavrasRua
                                                             : textoBairro.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &p : palavras)
            dica += QLatin1Char(' ') + p;
        ui->label_warning->setText(dica);
        if (porBairro() && !textoBairro.isEmpty()) {
            // Without a street of the postal base to pick, a district served by its typed
            // name gives the fee: a shop that only registered its districts still delivers.
            Dinheiro valor;
            // The lookup by name runs only while no district is known. It fills valor and returns
            // the district's code, or 0.
            const int porNome = baiNu == 0 ? bairroServidoPorNome(textoBairro, locNu, &valor) : 0;
            if (porNome != 0) {
                baiNu = porNome;
                bairroDigitado = true;
                ui->label_cidade->setText(cidade);
                ui->label_estado->setText(uf);
                ui->label_cep->clear();
                ui->label_warning->setStyleSheet(QLatin1String(kAvisoTransparente));
                ui->label_warning->clear();
            }
            // The fee is set directly rather than through aplicaTaxa, so no condominium extra is
            // added on this path.
            taxaBase = procuraBairro(baiNu, QString());
            taxaEntrega = taxaBase;
            mostraTaxa();
        }
    } else {
        ui->label_warning->setStyleSheet(QLatin1String(kAvisoTransparente));
        ui->label_warning->clear();
    }
    // Yellow means no coordinates. Red means coordinates with an empty street, and green means
    // both are present.
    const char *cor = coordenadas.isEmpty() ? "QPushButton{ background-color: yellow }"
        : textoRua.isEmpty()                ? "QPushButton{ background-color: red }"
                                            : "QPushButton{ background-color: green }";
    ui->pushButton_coord->setStyleSheet(QLatin1String(cor));
}

void Cliente::LerRuasEntrega(const QString &rua, const QString &bairro, const QString &cep, const QString &bdCep)
{
    // Four searches are chosen by postal base and pricing mode.
    if (!usaCepNovo(bdCep)) {
        if (porBairro())
            leruas_bairro(rua, bairro, cep, configuracoes().tipoEstabelecimento);
        else
            leruas_rua(rua, bairro, cep);
    } else if (porBairro()) {
        // Once a street code is set, its type is stripped through montaRua before searching by
        // district.
        leruas_bairroV2(logNu != 0 ? montaRua(rua) : rua, bairro, cep, configuracoes().tipoEstabelecimento);
    } else {
        leruas_ruaV2(rua, bairro, cep);
    }
}

bool Cliente::leruas_rua(const QString &r, const QString &b, const QString &cep)
{
    return RuasEntrega::porRua(r, b, cep, modelRuas);
}

bool Cliente::leruas_ruaV2(const QString &r, const QString &b, const QString &cep)
{
    return RuasEntrega::porRuaV2(r, b, cep, modelRuas);
}

void Cliente::leruas_bairro(const QString &r, const QString &b, const QString &cep, int tipo)
{
    // Only whether the establishment type is non-zero is passed on.
    RuasEntrega::porBairro(r, b, cep, locNu, tipo != 0, modelRuas);
}

void Cliente::leruas_bairroV2(const QString &r, const QString &b, const QString &cep, int tipo)
{
    RuasEntrega::porBairroV2(r, b, cep, locNu, tipo != 0, modelRuas);
}

QString Cliente::montaRua(const QString &r)
{
    return RuasEntrega::semTipo(r);
}

void Cliente::MostrarRuas()
{
    modelRuas->setHeaderData(2, Qt::Horizontal, QStringLiteral("Rua"));
    modelRuas->setHeaderData(3, Qt::Horizontal, QStringLiteral("Bairro"));
    modelRuas->setHeaderData(7, Qt::Horizontal, QStringLiteral("CEP"));
    modelRuas->setHeaderData(4, Qt::Horizontal,
                             porBairro() ? QStringLiteral("Taxa de\nEntrega") : QStringLiteral("km"));
    QTableView *v = ui->tableView_enderecos;
    if (v->model() != modelRuas)
        v->setModel(modelRuas);
    for (int c : {0, 1, 5, 6, 8})
        v->setColumnHidden(c, true);
    v->setColumnHidden(4, confeccao());
    v->setWordWrap(true);
    v->resizeColumnsToContents();
    ui->label_result->setText(QString::number(modelRuas->rowCount()));

    // distancia takes column 4 of the first row whenever there are rows.
    if (modelRuas->rowCount() > 0)
        distancia = modelRuas->index(0, 4).data().toDouble();
    // Only a single result sets the fee by itself; with several rows the fee waits for a click. In
    // district mode a negative value means no fee, and in km mode the district's condominium extra
    // is added to the km fee.
    if (modelRuas->rowCount() == 1) {
        const double valor = modelRuas->index(0, 4).data().toDouble();
        if (porBairro())
            taxaBase = taxaDe(valor);
        else if (valor >= 0) // an unmeasured street keeps the fee the address has
            taxaBase = somaExtraCondo(modelRuas->index(0, 5).data().toInt(), calculaTaxaKm(valor));
    }
    // Runs on every refresh; aplicaTaxa rebuilds the total from taxaBase, so the extra is not
    // added twice.
    aplicaTaxa();
}

int Cliente::chaveRua(int linha) const
{
    // In the new edition a street is known by its postal code, which column 7 holds as a
    // number in both of its searches (column 6 of its district search is the city).
    return modelRuas->index(linha, usaCepNovo(baseCep) ? 7 : 6).data().toInt();
}

void Cliente::on_tableView_enderecos_clicked(const QModelIndex &index)
{
    Ocupado o(this);
    SelLinhaEndereco(index.row());
}

void Cliente::SelLinhaEndereco(int linha)
{
    if (modelRuas->rowCount() == 0)
        return;
    enderecoSelecionado = true;
    const auto col = [this, linha](int c) { return modelRuas->index(linha, c).data(); };
    const int bai = col(5).toInt();
    const int chave = chaveRua(linha);
    if (!confeccao()) {
        // Any non-zero establishment type skips the check. Otherwise the district or the street
        // code must be active, or the row is refused before any field changes.
        const bool atendido = porBairro() ? QueryUtility::BairroAtivo(bai) != 0 : QueryUtility::RuaAtiva(chave) != 0;
        if (!atendido) {
            QMessageBox::critical(this, QStringLiteral("Endereço não Atendido"),
                                  QStringLiteral("Não fazemos entrega nesse endereço!"));
            return;
        }
    }
    // The new edition's street search keeps the postal code as a number.
    QString cep = col(7).toString();
    // A numeric code loses its leading zeros, so "1234567" is padded back to "01234567".
    if (usaCepNovo(baseCep) && !cep.isEmpty() && cep.size() < 8)
        cep = cep.rightJustified(8, QLatin1Char('0'));
    // Columns 0 and 1 are joined and trimmed, so an empty column 0 leaves no leading blank.
    const QString nomeRua = (col(0).toString() + QLatin1Char(' ') + col(1).toString()).trimmed();
    ui->lineEdit_rua->setText(nomeRua);
    ui->lineEdit_bairro->setText(col(3).toString());
    ui->label_cep->setText(cep);
    ui->label_cidade->setText(cidade);
    ui->label_estado->setText(uf);
    // With the block just cleared, the extra below comes out as Dinheiro(). A caller that needs an
    // extra, as the condominium click does, sets it after this returns.
    ui->lineEdit_bloco->clear();
    ui->lineEdit_numapto->clear();
    // procuraCep keeps the unpadded value of column 7 for the next street search.
    procuraCep = col(7).toString();
    // Both codes must differ to start a new address; changing only one keeps idEndereco.
    if (baiNu != bai && logNu != chave) {
        idEndereco = 0;
        ui->pushButton_gravar->setText(QStringLiteral("Novo"));
    }
    baiNu = bai;
    logNu = chave;

    taxaExtra = ui->lineEdit_bloco->text().isEmpty() ? Dinheiro() : configuracoes().taxaExtraCondominio;
    if (porBairro()) {
        taxaBase = taxaDe(col(4).toDouble());
    } else {
        // A null column 4 is read as -1. The service is asked by postal code first, then by the
        // full address text if that fails.
        const double valor = col(4).isNull() ? -1 : col(4).toDouble();
        if (valor < 0) {
            double d = consultaDistancia(cep);
            if (d < 0)
                d = consultaDistancia(
                    QStringLiteral("%1 %2 %3 %4 %5").arg(nomeRua, ui->lineEdit_bairro->text(), cidade, uf, cep));
            // Only a distance that came back is kept: the street stays unmeasured otherwise.
            if (d >= 0)
                ServicoRuas::gravarDistancia(QSqlDatabase::database(), chave, d);
            // Both distances take the result even when it is -1, and a -1 then gives no fee.
            km = distancia = d;
            taxaBase = calculaTaxaKm(d);
            ui->label_warning->setStyleSheet(QLatin1String(kAvisoTransparente));
            ui->label_warning->clear();
        } else {
            taxaBase = calculaTaxaKm(valor);
            textoKmRua = col(4).toString();
            km = valor;
        }
        // The district's condominium extra is added to the km fee only when a fee exists.
        taxaBase = somaExtraCondo(bai, taxaBase);
    }
    aplicaTaxa();
    // Clearing the remembered texts makes the next Task_SearchAddress search again with the new
    // field texts.
    procuraEndereco.clear();
    procuraBairroTexto.clear();
}

void Cliente::on_comboBox_estados_activated(const QString &)
{
    Ocupado o(this);
    // The combo's item data holds the state code used by the city queries.
    const QString sigla = ui->comboBox_estados->currentData().toString();
    ui->comboBox_cidade->clear();
    if (usaCepNovo(baseCep))
        QueryUtility::LerCidadesUfV2(sigla, modelCidades);
    else
        QueryUtility::LerCidadesUf(sigla, modelCidades);
    for (int i = 0; i < modelCidades->rowCount(); ++i) {
        const QString c = modelCidades->index(i, 0).data().toString();
        ui->comboBox_cidade->addItem(c, c);
    }
    ui->comboBox_cidade->setCurrentIndex(modelCidades->rowCount() > 0 ? 0 : -1);
    // The first city becomes the current one. With no cities, the invalid index yields an empty
    // name and code 0.
    cidade = modelCidades->index(0, 0).data().toString();
    locNu = modelCidades->index(0, 1).data().toInt();
    uf = sigla;
}

void Cliente::on_comboBox_cidade_activated(const QString &arg1)
{
    Ocupado o(this);
    // Only an exact match of the item data counts; an unknown name keeps the previous city and its
    // code.
    const int linha = ui->comboBox_cidade->findData(arg1, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (linha >= 0) {
        ui->comboBox_cidade->setCurrentIndex(linha);
        cidade = modelCidades->index(linha, 0).data().toString();
        locNu = modelCidades->index(linha, 1).data().toInt();
    }
    qCDebug(lcCustomers) << "cidade" << cidade << locNu;
    // The next address search runs again for the new city even when the typed texts are unchanged.
    procuraEndereco.clear();
    procuraBairroTexto.clear();
}

void Cliente::LimparEndereco(bool)
{
    qCDebug(lcCustomers) << "LimparEndereco";
    // Ids go back to 0 and distances to -1, the value the fee code reads as unmeasured.
    enderecoSelecionado = false;
    bairroDigitado = false;
    idEndereco = 0;
    idCondominio = 0;
    idRuaCondo = 0;
    baiNu = 0;
    logNu = 0;
    taxaExtra = Dinheiro();
    distancia = -1;
    km = -1;
    coordenadas.clear();
    ui->pushButton_coord->setStyleSheet(QStringLiteral("QPushButton{ background-color: yellow }"));
    ui->pushButton_gravar->setText(QStringLiteral("Novo"));
    for (QLineEdit *e : {ui->lineEdit_numero, ui->lineEdit_rua, ui->lineEdit_bairro, ui->lineEdit_bloco,
                         ui->lineEdit_numapto, ui->lineEdit_numruacondo})
        e->clear();
    // These labels are saved with the address: empty, never their own names.
    ui->label_cidade->clear();
    ui->label_estado->clear();
    ui->label_cep->clear();
    ui->label_taxaentrega->clear();
    ui->label_taxaextraentrega->clear();
    ui->pushButton_km->setText(QStringLiteral("Km"));
    ui->lineEdit_numruacondo->setEnabled(false);
}

void Cliente::on_pushButton_novarua_clicked()
{
    Ocupado o(this);
    CadastrarNovaRua janela;
    janela.setCidade(conexao, ui->lineEdit_rua->text(), ui->comboBox_cidade->currentText());
    janela.setModal(true);
    janela.exec();
    // The next search runs again, so a street just registered can appear without retyping.
    procuraEndereco.clear();
    procuraBairroTexto.clear();
}
