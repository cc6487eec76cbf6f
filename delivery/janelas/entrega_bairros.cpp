// Districts served and their fees (district mode): tabs 0 and 1.
#include "delivery/janelas/entrega.h"
#include "ui_entrega.h"

#include "access/janelas/formatadores.h"
#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "platform/cliente.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "core/utilitarios.h"
#include "data/qu_loja.h"
#include "delivery/cadastropostal.h"
#include "delivery/distancia.h"
#include "delivery/janelas/entrega_interno.h"
#include "delivery/servicotaxas.h"
#include "data/qu_cep.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQueryModel>

using namespace EntregaInterno;

// Re-reads the chosen state's cities into the city combo, then takes row 0 as the current city, so
// the city id, name and UF follow the new state. If the state has no cities, cidadeDaLinha rejects
// row 0 and the previous city stays current.
void Entrega::on_comboBox_estados_activated(const QString &)
{
    lerCidadesDoEstado(ui->comboBox_estados, ui->comboBox_cidade, modelCidadesEntrega);
    cidadeDaLinha(0);
}

void Entrega::on_comboBox_cidade_activated(const QString &texto)
{
    // Finds the first row whose name equals the combo text. If none matches, the current city is
    // left unchanged, yet its districts are still re-read below with the large 5000-row limit.
    for (int i = 0; i < modelCidadesEntrega->rowCount(); ++i)
        if (modelCidadesEntrega->index(i, 0).data().toString() == texto) {
            cidadeDaLinha(i);
            break;
        }
    lerBairrosCidade(5000);
}

// The edition of the postal base (cepNovo) picks the query. Both fill modelBairrosCidade with at
// most limite districts of idCidadeAtual matching filtroBairros. Column 1 holds the district key
// that on_pushButton_inserirbairros_clicked reads, so it is hidden but must stay in the model.
void Entrega::lerBairrosCidade(int limite)
{
    if (cepNovo())
        QueryUtility::LerBairrosV2(filtroBairros, idCidadeAtual, modelBairrosCidade, limite);
    else
        QueryUtility::LerBairros(filtroBairros, idCidadeAtual, modelBairrosCidade, limite);
    modelBairrosCidade->setHeaderData(0, Qt::Horizontal, QStringLiteral("Bairro"));
    ui->tableView_bairros->setModel(modelBairrosCidade);
    ui->tableView_bairros->resizeColumnsToContents();
    ui->tableView_bairros->hideColumn(1);
}

void Entrega::on_tableView_bairros_activated(const QModelIndex &) { }

void Entrega::on_tableView_bairros_clicked(const QModelIndex &) { }

// Stores the search text in filtroBairros so that later re-reads (insert, delete, status change)
// use the same filter. It lists only the first 30 postal districts, then refreshes the served list
// and both fee tables.
void Entrega::on_pushButton_procurar_clicked()
{
    filtroBairros = ui->lineEdit_procurabairro->text();
    qCDebug(lcDelivery) << "on_pushButton_procurarcliente";
    lerBairrosCidade(30);
    leEntregaBairros(filtroBairros, 1, modelBairrosAtivos);
    MostraAtendido();
    MostraPrecoEntrega();
}

void Entrega::on_pushButton_inserirbairros_clicked()
{
    // Selected rows of the postal-district table, each read as a row of modelBairrosCidade. The
    // keys are deduplicated so two rows with the same key are sent once.
    const QList<int> linhas = linhasDistintas(ui->tableView_bairros);
    qCDebug(lcDelivery) << "tableview entrega" << linhas.size();
    filtroBairros = ui->lineEdit_procurabairro->text();

    QList<qlonglong> chaves;
    for (int linha : linhas) {
        const qlonglong chave = modelBairrosCidade->index(linha, 1).data().toLongLong();
        if (!chaves.contains(chave))
            chaves << chave;
    }
    // A district already in the table, switched off or outside the search, stays one row.
    const bool ok = ServicoTaxas::incluirBairros(banco(), chaves, idCidadeAtual);
    // The served list is re-read even after a failed insert, so the table shows what the database
    // actually holds before the error box appears.
    leEntregaBairros(filtroBairros, 1, modelBairrosAtivos);
    MostraAtendido();
    if (!ok) {
        // Holds the search timer off while the modal error box is open.
        Ocupado o(this);
        erroGravacao(QStringLiteral("Inserir Bairros"));
    }
}

void Entrega::on_pushButton_novobairro_clicked()
{
    // Held for the whole slot, so the timer stays off through every message and confirmation box
    // below.
    Ocupado o(this);
    const QString titulo = QStringLiteral("Novo Bairro");
    // simplified trims the ends and collapses inner runs of spaces: "  Vila   Nova " becomes "Vila
    // Nova".
    const QString nome = ui->lineEdit_procurabairro->text().simplified();
    if (nome.isEmpty()) {
        QMessageBox::information(this, titulo, QString::fromUtf8("Digite o nome do bairro em \"Procurar bairro\"."));
        return;
    }
    // The city chosen above, or the store's own when the postal base has none yet.
    QString cidade = nomeCidadeAtual;
    QString uf = ufCidadeAtual;
    // An id of 0 means no city of the postal base is chosen, so the store's city and state from
    // row 0 of modelLoja are used instead; "sp " becomes "SP".
    if (idCidadeAtual == 0) {
        cidade = modelLoja->index(0, ColunaLoja::Cidade).data().toString().simplified();
        uf = modelLoja->index(0, ColunaLoja::Estado).data().toString().trimmed().toUpper();
    }
    // A UF of any length other than two (empty, "S", "SPX") stops here before anything is written.
    if (cidade.isEmpty() || uf.size() != 2) {
        QMessageBox::information(
            this, titulo,
            QString::fromUtf8(
                "Preencha a cidade e o estado (UF) da loja na janela \"Loja\" (botão \"Configuração da Loja\" na aba \"Admin\", página \"Endereço\")."));
        return;
    }
    if (!confirma(titulo,
                  QString::fromUtf8("Cadastrar o bairro %1 em %2/%3 na área de entrega?").arg(nome, cidade, uf)))
        return;

    // Both the id and the names are passed; with id 0 the service receives the store's city and UF
    // taken above.
    const bool ok = ServicoTaxas::novoBairro(banco(), cepNovo(), idCidadeAtual, cidade, uf, nome);
    if (!ok) {
        erroGravacao(titulo);
        return;
    }
    // After creating under id 0, the state is added to all three state combos (districts tab and
    // both street tabs) only when missing. The handlers are then called by hand because
    // setCurrentIndex does not emit activated. That re-reads the cities and sets idCidadeAtual to
    // the new city's id.
    if (idCidadeAtual == 0) {
        // The city (and maybe its state) is new: list it as the store's.
        if (ui->comboBox_estados->findData(uf) < 0) {
            ui->comboBox_estados->addItem(CadastroPostal::nomeEstado(uf), uf);
            ui->comboBox_ruas_estados->addItem(CadastroPostal::nomeEstado(uf), uf);
            ui->comboBox_ruas_estados_2->addItem(CadastroPostal::nomeEstado(uf), uf);
        }
        escolheEstado(ui->comboBox_estados, uf);
        on_comboBox_estados_activated(uf);
        escolheCidade(ui->comboBox_cidade, cidade);
        on_comboBox_cidade_activated(ui->comboBox_cidade->currentText());
    }
    // The city handler above already read up to 5000 districts; this read narrows the list back to
    // the searched name with the 30-row limit.
    filtroBairros = ui->lineEdit_procurabairro->text();
    lerBairrosCidade(30);
    leEntregaBairros(filtroBairros, 1, modelBairrosAtivos);
    MostraAtendido();
    MostraPrecoEntrega();
}

void Entrega::on_pushButton_apagar_clicked()
{
    // apagaSelecao has already told the user why when it returns false (nothing selected, refused
    // or failed), so nothing is refreshed in those cases.
    if (!apagaSelecao(ui->tableView_entrega, modelBairrosAtivos, ServicoTaxas::Area::Bairros))
        return;
    filtroBairros = ui->lineEdit_procurabairro->text();
    leEntregaBairros(filtroBairros, 1, modelBairrosAtivos);
    MostraAtendido();
    MostraPrecoEntrega();
}

// Columns 0–2 (id and keys) are hidden. Column 5 is labelled as a fee in district mode and as km
// otherwise. Only columns 5, 7 and 8 get the number formatter; the percent column shows as stored.
// The switched-off table keeps only the name (3) and city (4).
void Entrega::MostraAtendido()
{
    modelBairrosAtivos->setHeaderData(3, Qt::Horizontal, QStringLiteral("Bairro"));
    modelBairrosAtivos->setHeaderData(4, Qt::Horizontal, QStringLiteral("Cidade"));
    modelBairrosAtivos->setHeaderData(5, Qt::Horizontal,
                                      porBairro() ? QStringLiteral("Taxa (R$)") : QStringLiteral("km"));
    modelBairrosAtivos->setHeaderData(6, Qt::Horizontal, QStringLiteral("%"));
    modelBairrosAtivos->setHeaderData(7, Qt::Horizontal, QStringLiteral("Taxa Extra (R$)"));
    modelBairrosAtivos->setHeaderData(8, Qt::Horizontal, QStringLiteral("Taxa\nReduzida (R$)"));
    ui->tableView_entrega->setModel(modelBairrosAtivos);
    for (int c : {0, 1, 2})
        ui->tableView_entrega->hideColumn(c);
    for (int c : {5, 7, 8})
        ui->tableView_entrega->setItemDelegateForColumn(c, formatoNumero);
    ui->tableView_entrega->resizeColumnsToContents();

    modelBairrosInativos->setHeaderData(3, Qt::Horizontal, QStringLiteral("Bairro"));
    modelBairrosInativos->setHeaderData(4, Qt::Horizontal, QStringLiteral("Cidade"));
    ui->tableView_entregabairrodesl->setModel(modelBairrosInativos);
    for (int c : {0, 1, 2, 5, 6, 7, 8})
        ui->tableView_entregabairrodesl->hideColumn(c);
    ui->tableView_entregabairrodesl->resizeColumnsToContents();
}

void Entrega::MostraPrecoEntrega()
{
    // The prices table shows the same model as tableView_entrega, so any re-read of
    // modelBairrosAtivos updates both tables.
    ui->tableView_precoentrega->setModel(modelBairrosAtivos);
    for (int c : {0, 1, 2})
        ui->tableView_precoentrega->hideColumn(c);
    for (int c : {5, 7, 8})
        ui->tableView_precoentrega->setItemDelegateForColumn(c, formatoNumero);
    ui->tableView_precoentrega->resizeColumnsToContents();
}

// Uses the prices tab's own search box and does not store it in filtroBairros. Later status
// changes therefore re-read with the districts tab's filter.
void Entrega::on_pushButton_procurar_2_clicked()
{
    const QString texto = ui->lineEdit_procurabairro_2->text();
    qCDebug(lcDelivery) << "on_pushButton_procurar_2_clicked" << texto;
    leEntregaBairros(texto, 1, modelBairrosAtivos);
    MostraAtendido();
    MostraPrecoEntrega();
}

void Entrega::on_tableView_precoentrega_clicked(const QModelIndex &index)
{
    // The view shows modelBairrosAtivos without a proxy, so the clicked row is a row of that
    // model.
    qCDebug(lcDelivery) << index.data().toString();
    const int r = index.row();
    // Kept for on_pushButton_gravar_clicked; the district name goes to label_bairro, which gravar
    // later sends to the platform.
    idEntregaSelecionada = modelBairrosAtivos->index(r, 0).data().toInt();
    ui->label_bairro->setText(modelBairrosAtivos->index(r, 3).data().toString());
    ui->label_cidade->setText(modelBairrosAtivos->index(r, 4).data().toString());
    // A district with no fee yet (-1) leaves the fee to type; the figures show with the comma
    // they are typed with, and what is typed into a box replaces what it showed.
    const auto valor = [&](int coluna) {
        const QVariant v = modelBairrosAtivos->index(r, coluna).data();
        return Dinheiro::deVariant(v) < Dinheiro() ? QString() : Dinheiro::deVariant(v).textoVirgula();
    };
    ui->lineEdit_valor->setText(valor(5));
    // The percent is shown as stored text with its point swapped for a comma, so "2.5" shows as
    // "2,5".
    ui->lineEdit_percentual->setText(
        modelBairrosAtivos->index(r, 6).data().toString().replace(QLatin1Char('.'), QLatin1Char(',')));
    ui->lineEdit_extra->setText(valor(7));
    ui->lineEdit_valor->setFocus();
    ui->lineEdit_valor->selectAll();
}

void Entrega::on_pushButton_gravar_clicked()
{
    Ocupado o(this);
    // 0 means no row has been clicked since the last save, because a successful save resets it.
    if (idEntregaSelecionada == 0) {
        QMessageBox::critical(this, QStringLiteral("Alterar Valor de Entrega"),
                              QString::fromUtf8("Bairro não selecionado!"));
        return;
    }
    // The fee must be typed; an empty percent or extra is 0.
    bool valido = true;
    auto numero = [&valido](const QString &texto, bool obrigatorio) {
        if (texto.trimmed().isEmpty()) {
            valido &= !obrigatorio;
            return QStringLiteral("0");
        }
        bool ok = false;
        const QString t = validaDecimal(ok, texto.trimmed());
        bool converte = false;
        t.toDouble(&converte);
        valido &= ok && converte;
        return t;
    };
    const QString valor = numero(ui->lineEdit_valor->text(), true);
    const QString percentual = numero(ui->lineEdit_percentual->text(), false);
    const QString extra = numero(ui->lineEdit_extra->text(), false);
    if (!valido) {
        QMessageBox::information(this, QStringLiteral("Taxa de Entrega"),
                                 QString::fromUtf8("Erro na digitação de valores!!!"));
        return;
    }
    // This save sets only the fee, percent and extra of the chosen row; the reduced fee is not
    // part of it.
    ServicoTaxas::ValoresBairro taxa;
    taxa.id = idEntregaSelecionada;
    taxa.valor = Dinheiro::reais(valor.toDouble());
    taxa.percentual = percentual.toDouble();
    taxa.extra = Dinheiro::reais(extra.toDouble());
    if (!ServicoTaxas::gravarValoresBairros(banco(), {taxa})) {
        erroGravacao(QStringLiteral("Inserir Valor de Entrega"));
        return;
    }
    // The name is taken before the labels are cleared, since the platform is told the fee by
    // district name.
    const QString bairro = ui->label_bairro->text();
    ui->label_bairro->clear();
    ui->label_cidade->clear();
    ui->lineEdit_valor->clear();
    ui->lineEdit_percentual->clear();
    ui->lineEdit_extra->clear();
    idEntregaSelecionada = 0;
    // Re-read with the prices tab's search text so the list the user is working in stays filtered.
    leEntregaBairros(ui->lineEdit_procurabairro_2->text(), 1, modelBairrosAtivos);
    MostraAtendido();
    MostraPrecoEntrega();

    // The shop's fee stands even when the platform is not told (no retry); a shop without
    // the platform has nobody to tell.
    if (Plataforma::desligada())
        return;
    // The platform receives only the fee value, not the percent or the extra.
    if (enviaTaxaBairro(Plataforma::cliente().idLoja, bairro, taxa.valor))
        QMessageBox::information(this, QStringLiteral("Atualizar Dados"), QStringLiteral("Taxa online atualizada!"));
    else
        QMessageBox::critical(this, QStringLiteral("Erro"), QString::fromUtf8("Erro na atualização do site online!"));
}

void Entrega::on_pushButton_desligar_clicked()
{
    // Switching off acts on the rows selected in the prices table (active districts); switching
    // on, below, acts on the switched-off table.
    mudaStatusBairros(ui->tableView_precoentrega, modelBairrosAtivos, 0, QStringLiteral("OFF"));
}

void Entrega::on_pushButton_ligar_clicked()
{
    mudaStatusBairros(ui->tableView_entregabairrodesl, modelBairrosInativos, 1, QStringLiteral("ON"));
}

// Row ids come from column 0 and names from column 3 of the same model the view shows. An empty
// model or an empty selection returns without a message.
void Entrega::mudaStatusBairros(QTableView *tabela, QSqlQueryModel *modelo, int status, const QString &texto)
{
    Ocupado o(this);
    if (modelo->rowCount() == 0)
        return;
    QVariantList ids;
    QStringList nomes;
    for (int linha : linhasDistintas(tabela)) {
        ids << modelo->index(linha, 0).data().toInt();
        nomes << modelo->index(linha, 3).data().toString();
    }
    if (ids.isEmpty())
        return;
    if (!ServicoTaxas::mudarStatus(banco(), ServicoTaxas::Area::Bairros, ids, status)) {
        erroGravacao(QStringLiteral("Bairros"));
        return;
    }
    // Both lists are re-read with filtroBairros; the prices table needs no separate call because
    // it shows the same active model.
    leEntregaBairros(filtroBairros, 1, modelBairrosAtivos);
    leEntregaBairros(filtroBairros, 0, modelBairrosInativos);
    MostraAtendido();

    bool todos = true;
    if (!Plataforma::desligada())
        for (const QString &nome : qAsConst(nomes))
            todos = enviaStatusBairro(Plataforma::cliente().idLoja, nome, texto) && todos;
    if (todos)
        QMessageBox::information(this, QStringLiteral("Bairros"), QStringLiteral("Status Atualizado!"));
    else
        QMessageBox::critical(this, QStringLiteral("Erro"), QString::fromUtf8("Erro na atualização do site online!"));
}

void Entrega::leEntregaBairros(const QString &filtro, int status, QSqlQueryModel *modelo)
{
    // The edition flag decides which postal tables the fee rows are joined with.
    QueryUtility::LerEntregaBairros(filtro, status, cepNovo(), modelo);
}
