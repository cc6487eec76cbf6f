// What the delivery area window's pages share: the lists shown on two tabs, the chosen
// city, the price file and the helpers of the fee files.
#include "delivery/janelas/entrega_interno.h"
#include "ui_entrega.h"

#include "access/janelas/formatadores.h"
#include "core/configuracoes.h"
#include "core/janelas/dialogos.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "data/qu_cep.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTextStream>

namespace EntregaInterno {

// The texts are kept as UTF-8 bytes; callers wrap them in QString::fromUtf8 for the accented
// letters.
const char *const kErroGravacao = "Erro na gravação de dados!";
const char *const kPrecos = "Preços de Entrega";
const char *const kConfiraDados = "Confira os dados e faça a importação dos dados!";

QString celulaCsv(const QStandardItemModel *m, int linha, int coluna)
{
    // item() gives null for a row or column outside the model, or for a cell never filled.
    const QStandardItem *item = m->item(linha, coluna);
    return item ? item->text() : QString();
}

bool ehNumero(const QString &texto)
{
    bool ok = false;
    texto.toDouble(&ok);
    return ok;
}

double numeroArquivo(const QString &texto)
{
    return virgulaParaPonto(texto.trimmed()).toDouble();
}

// Shortest round-trip form with a point: 2.5 gives "2.5", 3.0 gives "3", 0.1 gives "0.1".
QString curto(const QVariant &v)
{
    return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
}

QString abrirCsv(QWidget *janela, const QString &titulo)
{
    // Returns an empty string when the dialog is cancelled.
    return QFileDialog::getOpenFileName(janela, titulo, QDir::currentPath(), QStringLiteral("CSV (*.csv)"));
}

} // namespace EntregaInterno

using namespace EntregaInterno;

bool DadosEntrega::porBairro() const
{
    // Bit 0x4 of the store settings chooses district mode: configLoja 5 (binary 101) gives true, 3
    // (binary 011) gives false.
    return configuracoes().configLoja & 0x4;
}

bool DadosEntrega::cepNovo() const
{
    // The edition of the postal base named by baseCep chooses between the plain and the V2 queries
    // throughout.
    return usaCepNovo(baseCep);
}

QSqlDatabase DadosEntrega::banco() const
{
    return Login::bancoDe(m_login);
}

void DadosEntrega::erroGravacao(const QString &titulo)
{
    QMessageBox::critical(janela, titulo, QString::fromUtf8(kErroGravacao));
}

bool DadosEntrega::apagaSelecao(QTableView *tabela, QSqlQueryModel *modelo, ServicoTaxas::Area area)
{
    // The timer stays off through both boxes and the delete.
    Ocupado o(this);
    const QList<int> linhas = linhasDistintas(tabela);
    qCDebug(lcDelivery) << "apagar" << (area == ServicoTaxas::Area::Bairros ? "entrega" : "entrega_ruas")
                        << linhas.size();
    if (linhas.isEmpty()) {
        QMessageBox::critical(janela, QString::fromUtf8("Seleção"), QStringLiteral("Nenhum item selecionado"),
                              QMessageBox::Ok);
        return false;
    }
    if (!confirma(QString::fromUtf8("Apagar Seleção"), QString::fromUtf8("Confirma apagar seleção?")))
        return false;
    // The id column depends on the table being deleted from. The selected view rows are read as
    // rows of modelo itself, so the view must show modelo directly.
    const int id = area == ServicoTaxas::Area::Bairros ? int(ColunaEntregaBairro::Id) : int(ColunaEntregaRua::Id);
    QVariantList ids;
    for (int linha : linhas)
        ids << modelo->index(linha, id).data().toInt();
    // When the delete fails, false is returned after the error box, and callers then refresh
    // nothing.
    if (!ServicoTaxas::apagar(banco(), area, ids)) {
        erroGravacao(QString::fromUtf8("Apagar Seleção"));
        return false;
    }
    return true;
}

void DadosEntrega::lerCidadesDoEstado(QComboBox *estados, QComboBox *cidades, QSqlQueryModel *modelo)
{
    // The city combo's model is cleared before the read. The UF is taken from the state combo's
    // item data, which holds the two-letter code, not the name shown.
    modelo->clear();
    const QString uf = estados->currentData().toString();
    if (cepNovo())
        QueryUtility::Cep::LerCidadesV2(uf, modelo);
    else
        QueryUtility::Cep::LerCidades(uf, modelo);
    cidades->setModel(modelo);
}

void DadosEntrega::cidadeDaLinha(int linha)
{
    // Rejects an out-of-range row, such as row 0 of an empty city list, keeping the current city's
    // id, name and UF.
    if (linha < 0 || linha >= modelCidadesEntrega->rowCount())
        return;
    nomeCidadeAtual = modelCidadesEntrega->index(linha, ColunaCidade::Nome).data().toString();
    ufCidadeAtual = modelCidadesEntrega->index(linha, ColunaCidade::Uf).data().toString();
    idCidadeAtual = modelCidadesEntrega->index(linha, ColunaCidade::Id).data().toInt();
}

void DadosEntrega::escolheEstado(QComboBox *estados, const QString &uf)
{
    // MatchFixedString compares without case, so "sp" finds the item holding "SP". A missing UF
    // gives -1, which leaves the combo with no current item.
    estados->setCurrentIndex(estados->findData(uf, Qt::UserRole, Qt::MatchFixedString));
}

int DadosEntrega::escolheCidade(QComboBox *cidades, const QString &nome)
{
    // Same match rule on the shown names; the returned row is -1 when the city is not listed.
    const int linha = cidades->findText(nome, Qt::MatchFixedString);
    cidades->setCurrentIndex(linha);
    return linha;
}

void DadosEntrega::leEntregaBairros(const QString &filtro, int status, QSqlQueryModel *modelo)
{
    // The fee rows come from the postal base edition that cepNovo names.
    QueryUtility::Cep::LerEntregaBairros(filtro, status, cepNovo(), modelo);
}

void DadosEntrega::MostraAtendido()
{
    using namespace ColunaEntregaBairro;
    // The Valor header depends on the mode: a fee in district mode, km otherwise. Only Valor,
    // Extra and Reduzida get the number formatter.
    modelBairrosAtivos->setHeaderData(Bairro, Qt::Horizontal, QStringLiteral("Bairro"));
    modelBairrosAtivos->setHeaderData(Cidade, Qt::Horizontal, QStringLiteral("Cidade"));
    modelBairrosAtivos->setHeaderData(Valor, Qt::Horizontal,
                                      porBairro() ? QStringLiteral("Taxa (R$)") : QStringLiteral("km"));
    modelBairrosAtivos->setHeaderData(Percentual, Qt::Horizontal, QStringLiteral("%"));
    modelBairrosAtivos->setHeaderData(Extra, Qt::Horizontal, QStringLiteral("Taxa Extra (R$)"));
    modelBairrosAtivos->setHeaderData(Reduzida, Qt::Horizontal, QStringLiteral("Taxa\nReduzida (R$)"));
    ui->tableView_entrega->setModel(modelBairrosAtivos);
    for (int c : {Id, ChaveBairro, ChaveCidade})
        ui->tableView_entrega->hideColumn(c);
    for (int c : {Valor, Extra, Reduzida})
        ui->tableView_entrega->setItemDelegateForColumn(c, formatoNumero);
    ui->tableView_entrega->resizeColumnsToContents();

    modelBairrosInativos->setHeaderData(Bairro, Qt::Horizontal, QStringLiteral("Bairro"));
    modelBairrosInativos->setHeaderData(Cidade, Qt::Horizontal, QStringLiteral("Cidade"));
    ui->tableView_entregabairrodesl->setModel(modelBairrosInativos);
    // The switched-off table shows only the district name and city.
    for (int c : {Id, ChaveBairro, ChaveCidade, Valor, Percentual, Extra, Reduzida})
        ui->tableView_entregabairrodesl->hideColumn(c);
    ui->tableView_entregabairrodesl->resizeColumnsToContents();
}

void DadosEntrega::MostraPrecoEntrega()
{
    using namespace ColunaEntregaBairro;
    // The prices table shares modelBairrosAtivos with tableView_entrega, so one re-read updates
    // both.
    ui->tableView_precoentrega->setModel(modelBairrosAtivos);
    for (int c : {Id, ChaveBairro, ChaveCidade})
        ui->tableView_precoentrega->hideColumn(c);
    for (int c : {Valor, Extra, Reduzida})
        ui->tableView_precoentrega->setItemDelegateForColumn(c, formatoNumero);
    ui->tableView_precoentrega->resizeColumnsToContents();
}

bool DadosEntrega::leEntregaRuas(const QString &filtro, int status, QSqlQueryModel *modelo)
{
    // Returns whether the query ran.
    return QueryUtility::Cep::LerEntregaRuas(filtro, status, cepNovo(), modelo);
}

void DadosEntrega::MostraRuas()
{
    using namespace ColunaEntregaRua;
    modelRuasAtivas->setHeaderData(Nome, Qt::Horizontal, QStringLiteral("Rua"));
    modelRuasAtivas->setHeaderData(Bairro, Qt::Horizontal, QStringLiteral("Bairro"));
    modelRuasAtivas->setHeaderData(Cidade, Qt::Horizontal, QStringLiteral("Cidade"));
    modelRuasAtivas->setHeaderData(Km, Qt::Horizontal, QStringLiteral("km"));
    modelRuasAtivas->setHeaderData(Reduzida, Qt::Horizontal, QStringLiteral("Taxa\nReduzida (R$)"));
    // The street tables on the street tab go through sort proxies, so sorting by header changes
    // only the view's order. Their counts come from the source models.
    proxyRuasAtivas->setSourceModel(modelRuasAtivas);
    ui->tableView_ruas->setModel(proxyRuasAtivas);
    ui->tableView_ruas->setSortingEnabled(true);
    ui->tableView_ruas->hideColumn(Id);
    ui->tableView_ruas->setItemDelegateForColumn(Km, formatoNumero);
    for (int c : {Ativo, ChaveRua, Reduzida, Uf, Tipo, NomeSemTipo, ChaveBairro})
        ui->tableView_ruas->hideColumn(c);
    ui->tableView_ruas->resizeColumnsToContents();
    ui->label_resruason->setText(QStringLiteral("(%1)").arg(modelRuasAtivas->rowCount()));

    modelRuasInativas->setHeaderData(Nome, Qt::Horizontal, QStringLiteral("Rua"));
    modelRuasInativas->setHeaderData(Bairro, Qt::Horizontal, QStringLiteral("Bairro"));
    modelRuasInativas->setHeaderData(Cidade, Qt::Horizontal, QStringLiteral("Cidade"));
    proxyRuasInativas->setSourceModel(modelRuasInativas);
    ui->tableView_ruasdesl->setModel(proxyRuasInativas);
    ui->tableView_ruasdesl->setSortingEnabled(true);
    ui->tableView_ruasdesl->hideColumn(Id);
    for (int c : {Km, Ativo, ChaveRua, Reduzida, Uf, Tipo, NomeSemTipo, ChaveBairro})
        ui->tableView_ruasdesl->hideColumn(c);
    ui->tableView_ruasdesl->resizeColumnsToContents();
    ui->label_resruasoff->setText(QStringLiteral("(%1)").arg(modelRuasInativas->rowCount()));

    // The served-streets table on the prices tab shows modelRuasAtivas directly, with no proxy, so
    // its rows are model rows.
    ui->tableView_ruasatendidas->setModel(modelRuasAtivas);
    ui->tableView_ruasatendidas->hideColumn(Id);
    ui->tableView_ruasatendidas->setItemDelegateForColumn(Km, formatoNumero);
    for (int c : {Ativo, ChaveRua, Reduzida, Uf, Tipo, NomeSemTipo, ChaveBairro})
        ui->tableView_ruasatendidas->hideColumn(c);
    ui->tableView_ruasatendidas->resizeColumnsToContents();
}

void DadosEntrega::leRuasBase(const QString &filtro, int cidade, QSqlQueryModel *modelo)
{
    if (cepNovo())
        QueryUtility::Cep::lerRuasV2(filtro, cidade, modelo);
    else
        QueryUtility::Cep::lerRuas(filtro, cidade, modelo);
}

void DadosEntrega::mostraRuasCidade()
{
    // Reads with ultimaBuscaRua, then copies it into the filter box and filtroRuas, so the box,
    // the filter and the list agree.
    leRuasBase(ultimaBuscaRua, idCidadeAtual, modelRuasCidade);
    // The editions share their first columns; the new one adds the state and the city key.
    using namespace ColunaRuaLog;
    // The build stops if the shared column positions of the two editions drift apart, since one
    // set of headers serves both.
    static_assert(int(Tipo) == ColunaRuaCepbr::Tipo && int(Logradouro) == ColunaRuaCepbr::Logradouro
                      && int(Bairro) == ColunaRuaCepbr::Bairro && int(Cep) == ColunaRuaCepbr::Cep
                      && int(NumLog) == ColunaRuaCepbr::NumLog && int(NumBai) == ColunaRuaCepbr::NumBai
                      && int(Cidade) == ColunaRuaCepbr::Cidade,
                  "the street lists of both editions start alike");
    modelRuasCidade->setHeaderData(Tipo, Qt::Horizontal, QStringLiteral("Tipo"));
    modelRuasCidade->setHeaderData(Logradouro, Qt::Horizontal, QStringLiteral("Nome"));
    modelRuasCidade->setHeaderData(Bairro, Qt::Horizontal, QStringLiteral("Bairro"));
    modelRuasCidade->setHeaderData(Cep, Qt::Horizontal, QStringLiteral("CEP"));
    modelRuasCidade->setHeaderData(Cidade, Qt::Horizontal, QStringLiteral("Cidade"));
    ui->tableView_ruascidade->setModel(modelRuasCidade);
    // The city key column exists only in the new edition's layout.
    for (int c : {int(NumLog), int(NumBai), int(ColunaRuaCepbr::IdCidade)})
        ui->tableView_ruascidade->hideColumn(c);
    ui->tableView_ruascidade->resizeColumnsToContents();
    ui->lineEdit_filtrorua->setText(ultimaBuscaRua);
    filtroRuas = ultimaBuscaRua;
}

void DadosEntrega::releRuas(const QString &filtro, int statusAtivas)
{
    // The active status is the caller's choice; the switched-off list is always read with status
    // 0.
    leEntregaRuas(filtro, statusAtivas, modelRuasAtivas);
    leEntregaRuas(filtro, 0, modelRuasInativas);
    MostraRuas();
}

bool DadosEntrega::abrirPrecoEntrega(QSqlQueryModel *lista, QFile *arquivo)
{
    // The folder is asked first; a cancelled dialog returns an empty string.
    const QString pasta = QDir::toNativeSeparators(QFileDialog::getExistingDirectory(
        janela, QString::fromUtf8("Procurando diretório para gravar precoentrega.csv"), QDir::currentPath(),
        QFileDialog::ShowDirsOnly));
    // A cancelled choice writes nothing (not even at the root of the disk).
    if (pasta.isEmpty())
        return false;
    // An empty list stops here with a message, before any file is created.
    lerTudo(lista);
    if (lista->rowCount() == 0) {
        QMessageBox::information(janela, QString::fromUtf8(kPrecos), QString::fromUtf8("Tabela de endereços vazia"));
        return false;
    }
    arquivo->setFileName(QStringLiteral("%1/precoentrega.csv").arg(pasta));
    // Truncate empties an existing precoentrega.csv in that folder. On true the file is left open
    // for the caller to write and close.
    if (!arquivo->open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) {
        QMessageBox::information(janela, QStringLiteral("Gravar CSV"),
                                 QString::fromUtf8("Você não tem permissão de escrita nessa pasta!"));
        return false;
    }
    return true;
}

QList<QPair<int, int>> DadosEntrega::lerPrecoEntrega(QSqlQueryModel *lista, QStandardItemModel *arquivo,
                                                     const ColunasPreco &c)
{
    QList<QPair<int, int>> mudadas;
    lerTudo(lista);
    if (lista->rowCount() == 0) {
        QMessageBox::information(janela, QString::fromUtf8(kPrecos), QString::fromUtf8("Tabela de endereços vazia"));
        return mudadas;
    }
    if (!confirma(QString::fromUtf8("Atualizar preços entrega"),
                  QString::fromUtf8("Confirma Atualizar Preços Entrega?")))
        return mudadas;
    // The file is opened once only to check that it can be read, then closed and read again by
    // lerCSVJanela.
    const QString nome = QFileDialog::getOpenFileName(janela, QStringLiteral("Abrir CSV file"), QDir::currentPath(),
                                                      QStringLiteral("CSV (*.csv)"));
    QFile f(nome);
    if (nome.isEmpty() || !f.open(QIODevice::ReadOnly))
        return mudadas;
    f.close();
    if (!lerCSVJanela(janela, nome, arquivo))
        return mudadas;
    qCDebug(lcDelivery) << "precoentrega colunas" << arquivo->columnCount();
    // The width must match the layout exactly. Only the district layout (7 columns) names the
    // expected count in the message; the street layout is 6.
    if (arquivo->columnCount() != c.campos) {
        QMessageBox::information(
            janela, QString::fromUtf8(kPrecos),
            c.campos == ColunaArquivoBairros::Quantas
                ? QString::fromUtf8("Número incorreto de colunas!\nNúmero de Colunas correto: 7\nColunas: %1")
                      .arg(arquivo->columnCount())
                : QString::fromUtf8("Número incorreto de colunas!"));
        return mudadas;
    }
    // Maps each listed id to its list row; for a repeated id the later row wins, since
    // QHash::insert replaces the value.
    QHash<int, int> linhaDoId;
    for (int r = 0; r < lista->rowCount(); ++r)
        linhaDoId.insert(lista->index(r, c.idLista).data().toInt(), r);
    for (int l = 0; l < arquivo->rowCount(); ++l) {
        const int id = celulaCsv(arquivo, l, c.id).trimmed().toInt();
        if (!linhaDoId.contains(id))
            continue;
        const int r = linhaDoId.value(id);
        // A file row is skipped when both the fee (or km) and the reduced fee equal the stored
        // values as doubles. For example, "3,50" against a stored 3.5 is no change.
        if (numeroArquivo(celulaCsv(arquivo, l, c.valor)) == lista->index(r, c.valorLista).data().toDouble()
            && numeroArquivo(celulaCsv(arquivo, l, c.reduzido)) == lista->index(r, c.reduzidoLista).data().toDouble())
            continue;
        qCDebug(lcDelivery) << "precoentrega" << id << celulaCsv(arquivo, l, c.valor)
                            << celulaCsv(arquivo, l, c.reduzido);
        // Each change keeps the file row, to read its values from, and the id, to write them to.
        mudadas << qMakePair(l, id);
    }
    // The "nothing changed" message appears only when the file had rows; an empty file returns an
    // empty list silently.
    if (mudadas.isEmpty() && arquivo->rowCount() > 0)
        QMessageBox::information(janela, QString::fromUtf8(kPrecos),
                                 QString::fromUtf8("Nenhum valor de entrega alterado."));
    return mudadas;
}

void DadosEntrega::terminaPrecoEntrega(bool ok, const QString &erro)
{
    // On failure the error text given by the caller is shown as it is.
    if (ok)
        QMessageBox::information(janela, QString::fromUtf8(kPrecos),
                                 QString::fromUtf8("Valores de Entrega Atualizados!"));
    else
        QMessageBox::critical(janela, QStringLiteral("error::"), erro);
}
