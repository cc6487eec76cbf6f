// Tab "Área de Entrega Bairros" (district mode): the postal base's districts of a city, put
// into the served list or typed by hand, taken out of it, and the price file of the listed
// districts.
#include "delivery/janelas/paginabairros.h"
#include "ui_entrega.h"

#include "data/qu_loja.h"
#include "delivery/cadastropostal.h"
#include "delivery/servicotaxas.h"

#include <QFile>
#include <QStandardItemModel>
#include <QTextStream>
#include "access/janelas/formatadores.h"
#include "core/dinheiro.h"
#include "core/janelas/dialogos.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "data/qu_cep.h"
#include "delivery/janelas/entrega_interno.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlQueryModel>

using namespace EntregaInterno;

// Does nothing by itself: ui and d stay unset until montar, which must run before any slot.
PaginaBairros::PaginaBairros(QWidget *parent) : QWidget(parent) { }

void PaginaBairros::montar(Ui::Entrega *ui_, DadosEntrega *dados)
{
    // Both are shared with the rest of the delivery window and are not owned here.
    ui = ui_;
    d = dados;
    // The district picked for its fees shows above them without moving them down.
    for (QLabel *l : {ui->label_bairro, ui->label_cidade}) {
        // Measured with an accented capital and a descender so the label keeps one full line's
        // height even when empty.
        l->setText(QStringLiteral("Ág"));
        l->setMinimumHeight(l->sizeHint().height());
        l->clear();
    }
    modelBairrosCidade = new QSqlQueryModel(this);
}

void PaginaBairros::abrir(const QString &uf, const QString &cidade)
{
    // Runs the same slots a user would, state first, since the city combo is filled from the
    // chosen state.
    d->escolheEstado(ui->comboBox_estados, uf);
    on_comboBox_estados_activated(ui->comboBox_estados->currentData().toString());
    d->escolheCidade(ui->comboBox_cidade, cidade);
    on_comboBox_cidade_activated(ui->comboBox_cidade->currentText());
}

void PaginaBairros::on_comboBox_estados_activated(const QString &)
{
    d->lerCidadesDoEstado(ui->comboBox_estados, ui->comboBox_cidade, d->modelCidadesEntrega);
    // Row 0 becomes the current city until a city is picked.
    d->cidadeDaLinha(0);
}

void PaginaBairros::on_comboBox_cidade_activated(const QString &texto)
{
    // Finds the model row by name; with no match, the city set from row 0 stays.
    for (int i = 0; i < d->modelCidadesEntrega->rowCount(); ++i)
        if (d->modelCidadesEntrega->index(i, ColunaCidade::Nome).data().toString() == texto) {
            d->cidadeDaLinha(i);
            break;
        }
    // Up to 5000 districts when a city is picked; a search lists only 30.
    lerBairrosCidade(5000);
}

void PaginaBairros::lerBairrosCidade(int limite)
{
    if (d->cepNovo())
        QueryUtility::Cep::LerBairrosV2(d->filtroBairros, d->idCidadeAtual, modelBairrosCidade, limite);
    else
        QueryUtility::Cep::LerBairros(d->filtroBairros, d->idCidadeAtual, modelBairrosCidade, limite);
    modelBairrosCidade->setHeaderData(ColunaBairro::Nome, Qt::Horizontal, QStringLiteral("Bairro"));
    ui->tableView_bairros->setModel(modelBairrosCidade);
    ui->tableView_bairros->resizeColumnsToContents();
    // Hidden but kept in the model: insertion reads the key from it.
    ui->tableView_bairros->hideColumn(ColunaBairro::Id);
}

void PaginaBairros::procurar()
{
    d->filtroBairros = ui->lineEdit_procurabairro->text();
    qCDebug(lcDelivery) << "on_pushButton_procurarcliente";
    lerBairrosCidade(30);
    // 1 fills the active (served) list; the import passes 0 for the inactive one.
    d->leEntregaBairros(d->filtroBairros, 1, d->modelBairrosAtivos);
    d->MostraAtendido();
    d->MostraPrecoEntrega();
}

void PaginaBairros::on_pushButton_inserirbairros_clicked()
{
    // Selected cells become distinct rows, and the keys are deduplicated again before the single
    // insert call.
    const QList<int> linhas = linhasDistintas(ui->tableView_bairros);
    qCDebug(lcDelivery) << "tableview entrega" << linhas.size();
    d->filtroBairros = ui->lineEdit_procurabairro->text();

    QList<qlonglong> chaves;
    for (int linha : linhas) {
        const qlonglong chave = modelBairrosCidade->index(linha, ColunaBairro::Id).data().toLongLong();
        if (!chaves.contains(chave))
            chaves << chave;
    }
    // A district already in the table, switched off or outside the search, stays one row.
    const bool ok = ServicoTaxas::incluirBairros(d->banco(), chaves, d->idCidadeAtual);
    // The served list is reread even when the insert fails, so it shows what is stored.
    d->leEntregaBairros(d->filtroBairros, 1, d->modelBairrosAtivos);
    d->MostraAtendido();
    if (!ok) {
        Ocupado o(d);
        d->erroGravacao(QStringLiteral("Inserir Bairros"));
    }
}

void PaginaBairros::on_pushButton_novobairro_clicked()
{
    Ocupado o(d);
    const QString titulo = QStringLiteral("Novo Bairro");
    // Whitespace is collapsed: "  Vila   Nova " becomes "Vila Nova".
    const QString nome = ui->lineEdit_procurabairro->text().simplified();
    if (nome.isEmpty()) {
        QMessageBox::information(this, titulo, QString::fromUtf8("Digite o nome do bairro em \"Procurar bairro\"."));
        return;
    }
    // The city chosen above, or the store's own when the postal base has none yet.
    QString cidade = d->nomeCidadeAtual;
    QString uf = d->ufCidadeAtual;
    // idCidadeAtual 0 means no city of the postal base is chosen, so the store's address is used.
    if (d->idCidadeAtual == 0) {
        cidade = d->modelLoja->index(0, ColunaLoja::Cidade).data().toString().simplified();
        uf = d->modelLoja->index(0, ColunaLoja::Estado).data().toString().trimmed().toUpper();
    }
    // The state must be two letters after trimming and uppercasing: "sp " passes as "SP".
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

    const bool ok = ServicoTaxas::novoBairro(d->banco(), d->cepNovo(), d->idCidadeAtual, cidade, uf, nome);
    if (!ok) {
        d->erroGravacao(titulo);
        return;
    }
    // After the save, the new state goes into all three state combos, and the same slots as a
    // user's choice select it and the new city, picking up its key.
    if (d->idCidadeAtual == 0) {
        // The city (and maybe its state) is new: list it as the store's.
        if (ui->comboBox_estados->findData(uf) < 0) {
            ui->comboBox_estados->addItem(CadastroPostal::nomeEstado(uf), uf);
            ui->comboBox_ruas_estados->addItem(CadastroPostal::nomeEstado(uf), uf);
            ui->comboBox_ruas_estados_2->addItem(CadastroPostal::nomeEstado(uf), uf);
        }
        d->escolheEstado(ui->comboBox_estados, uf);
        on_comboBox_estados_activated(uf);
        d->escolheCidade(ui->comboBox_cidade, cidade);
        on_comboBox_cidade_activated(ui->comboBox_cidade->currentText());
    }
    // Refreshes with the filter still in the box, limited to 30 districts.
    d->filtroBairros = ui->lineEdit_procurabairro->text();
    lerBairrosCidade(30);
    d->leEntregaBairros(d->filtroBairros, 1, d->modelBairrosAtivos);
    d->MostraAtendido();
    d->MostraPrecoEntrega();
}

void PaginaBairros::on_pushButton_apagar_clicked()
{
    // Nothing is reread when apagaSelecao reports false.
    if (!d->apagaSelecao(ui->tableView_entrega, d->modelBairrosAtivos, ServicoTaxas::Area::Bairros))
        return;
    d->filtroBairros = ui->lineEdit_procurabairro->text();
    d->leEntregaBairros(d->filtroBairros, 1, d->modelBairrosAtivos);
    d->MostraAtendido();
    d->MostraPrecoEntrega();
}

void PaginaBairros::on_pushButton_exportacsv_clicked()
{
    Ocupado o(d);
    QFile arquivo;
    // When abrirPrecoEntrega returns false, nothing is written.
    if (!d->abrirPrecoEntrega(d->modelBairrosAtivos, &arquivo))
        return;
    QTextStream out(&arquivo);
    out.setCodec("UTF-8");
    for (int r = 0; r < d->modelBairrosAtivos->rowCount(); ++r) {
        using namespace ColunaEntregaBairro;
        auto col = [this, r](int c) { return d->modelBairrosAtivos->index(r, c).data(); };
        // In the file's column order.
        out << QStringLiteral("%1;%2;%3;%4;%5;%6;%7\n")
                   .arg(col(Id).toString(), aspasCsv(col(Bairro).toString()), campoCsv(col(Cidade).toString()),
                        Dinheiro::deVariant(col(Valor)).texto(), curto(col(Percentual)), curto(col(Extra)),
                        curto(col(Reduzida)));
    }
}

void PaginaBairros::on_pushButton_importacsv_clicked()
{
    Ocupado o(d);
    QStandardItemModel arquivo;
    const QList<QPair<int, int>> mudadas = d->lerPrecoEntrega(
        d->modelBairrosAtivos, &arquivo,
        {ColunaArquivoBairros::Quantas, ColunaArquivoBairros::Id, ColunaArquivoBairros::Valor,
         ColunaArquivoBairros::Reduzida, ColunaEntregaBairro::Id, ColunaEntregaBairro::Valor,
         ColunaEntregaBairro::Reduzida});
    // No changed rows means no write.
    if (mudadas.isEmpty())
        return;
    QList<ServicoTaxas::ValoresBairro> linhas;
    for (const auto &m : mudadas) {
        ServicoTaxas::ValoresBairro v;
        // Each pair holds the file row (first) and the district's fee row id (second).
        v.id = m.second;
        using namespace ColunaArquivoBairros;
        // Every cell is read through numeroArquivo; the money fields are rounded to the cent by
        // Dinheiro::reais.
        v.valor = Dinheiro::reais(numeroArquivo(celulaCsv(&arquivo, m.first, Valor)));
        v.percentual = numeroArquivo(celulaCsv(&arquivo, m.first, Percentual));
        v.extra = Dinheiro::reais(numeroArquivo(celulaCsv(&arquivo, m.first, Extra)));
        v.reduzido = Dinheiro::reais(numeroArquivo(celulaCsv(&arquivo, m.first, Reduzida)));
        linhas << v;
    }
    QString erro;
    // One call for every changed row; both lists are reread whatever the outcome, and
    // terminaPrecoEntrega reports it.
    const bool ok = ServicoTaxas::gravarValoresBairros(d->banco(), linhas, &erro);
    d->leEntregaBairros(d->filtroBairros, 1, d->modelBairrosAtivos);
    d->leEntregaBairros(d->filtroBairros, 0, d->modelBairrosInativos);
    d->MostraAtendido();
    d->terminaPrecoEntrega(ok, erro);
}
