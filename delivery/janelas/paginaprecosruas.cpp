// Tab "Alterar Preços de Ruas" (distance mode): the distance of a served street, streets
// switched on and off, and the street CSV read into a preview, checked and written on a
// second click.
#include "delivery/janelas/paginaprecosruas.h"
#include "ui_entrega.h"

#include "access/janelas/keypad.h"
#include "core/transacao.h"
#include "delivery/servicotaxas.h"

#include <QSortFilterProxyModel>
#include <QStandardItemModel>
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

namespace {

// The columns of a streets' distance file, as the window reads it.
namespace ColunaCsvRuas {
// Quantas equals the number of columns before it, 4, and a file must have exactly that many.
enum : int { Chave, Bairro, Rua, Km, Quantas };
} // namespace ColunaCsvRuas

} // namespace

namespace {
// The keypad started at the street's figure: kilometres as a number, the reduced fee as money.
template <typename T>
T digitadoNoTeclado(T atual)
{
    // The keypad edits the local copy through the pointer, and that copy is returned after exec.
    // When nothing is typed, it still equals the starting value.
    Keypad teclado;
    teclado.setModal(true);
    teclado.setValor(&atual);
    teclado.exec();
    return atual;
}
} // namespace

PaginaPrecosRuas::PaginaPrecosRuas(QWidget *parent) : QWidget(parent) { }

void PaginaPrecosRuas::montar(Ui::Entrega *ui_, DadosEntrega *dados)
{
    ui = ui_;
    d = dados;
}

// Must run before the CSV slots. Clearing the preview also turns the import button off.
void PaginaPrecosRuas::abrir()
{
    modelCsvRuas = new QStandardItemModel(this);
    on_pushButton_limparruas_clicked();
}

void PaginaPrecosRuas::on_tableView_ruas_clicked(const QModelIndex &index)
{
    if (d->modelRuasAtivas->rowCount() == 0)
        return;
    // The table shows the proxy, so the row is mapped back to the source model; without the
    // mapping, a sorted or filtered view would select another street.
    const int r = d->proxyRuasAtivas->mapToSource(index).row();
    kmRuaSelecionada = d->modelRuasAtivas->index(r, ColunaEntregaRua::Km).data().toDouble();
    taxaRedRuaSelecionada = Dinheiro::deVariant(d->modelRuasAtivas->index(r, ColunaEntregaRua::Reduzida).data());
    idRuaSelecionada = d->modelRuasAtivas->index(r, ColunaEntregaRua::Id).data().toInt();
    ui->pushButton_atualizarrua->setText(QString::number(kmRuaSelecionada, 'f', 2) + QStringLiteral(" km"));
    ui->label_rua->setText(d->modelRuasAtivas->index(r, ColunaEntregaRua::Nome).data().toString());
}

// With the id back at 0, gravaRua refuses to write until another street is clicked.
void PaginaPrecosRuas::on_pushButton_atualizarrua_2_clicked()
{
    ui->pushButton_atualizarrua->setText(QStringLiteral("Alterar km"));
    ui->label_rua->clear();
    idRuaSelecionada = 0;
}

// A selected street is required. After a successful write, the active streets are re-read with the
// shared filter and the selection is cleared; a failed write keeps the selection so it can be
// tried again.
void PaginaPrecosRuas::gravaRua(const std::function<bool()> &gravar, const QString &titulo)
{
    if (idRuaSelecionada == 0) {
        QMessageBox::information(this, QStringLiteral("Valor"), QStringLiteral("Selecionar Rua!"));
        return;
    }
    if (!gravar()) {
        d->erroGravacao(titulo);
        return;
    }
    d->leEntregaRuas(d->filtroRuas, 1, d->modelRuasAtivas);
    d->MostraRuas();
    on_pushButton_atualizarrua_2_clicked();
}

// Only the edited column is written: a street switched off meanwhile stays off.
void PaginaPrecosRuas::on_pushButton_atualizarrua_clicked()
{
    Ocupado o(d);
    const double km = digitadoNoTeclado(kmRuaSelecionada);
    // An unchanged value writes nothing. The lambda captures by reference and runs inside
    // gravaRua, before this slot returns.
    if (km != kmRuaSelecionada)
        gravaRua([&] { return ServicoTaxas::gravarKmRua(d->banco(), idRuaSelecionada, km); },
                 QStringLiteral("Alterar Km"));
}

void PaginaPrecosRuas::on_pushButton_atualizarruared_clicked()
{
    Ocupado o(d);
    // As with the km, only a changed reduced fee is written.
    const Dinheiro taxa = digitadoNoTeclado(taxaRedRuaSelecionada);
    if (taxa != taxaRedRuaSelecionada)
        gravaRua([&] { return ServicoTaxas::gravarReduzidaRua(d->banco(), idRuaSelecionada, taxa); },
                 QStringLiteral("Taxa Reduzida"));
}

void PaginaPrecosRuas::on_pushButton_desligarrua_clicked()
{
    mudaStatusRuas(ui->tableView_ruas, d->modelRuasAtivas, 0);
}

void PaginaPrecosRuas::on_pushButton_ligarrua_clicked()
{
    mudaStatusRuas(ui->tableView_ruasdesl, d->modelRuasInativas, 1);
}

// The ids of the distinct selected rows are switched in one call, and the lists are re-read
// through releRuas with the shared filter. Unlike the districts, streets are not sent to the
// platform.
void PaginaPrecosRuas::mudaStatusRuas(QTableView *tabela, QSqlQueryModel *modelo, int status)
{
    Ocupado o(d);
    if (modelo->rowCount() == 0)
        return;
    QVariantList ids;
    for (int linha : linhasDistintas(tabela))
        ids << modelo->index(linha, ColunaEntregaRua::Id).data().toInt();
    if (ids.isEmpty())
        return;
    if (!ServicoTaxas::mudarStatus(d->banco(), ServicoTaxas::Area::Ruas, ids, status)) {
        d->erroGravacao(QStringLiteral("Ruas"));
        return;
    }
    d->releRuas(d->filtroRuas, 1);
    QMessageBox::information(this, QStringLiteral("Ruas"), QStringLiteral("Status Atualizado!"));
}

void PaginaPrecosRuas::on_pushButton_uploadruas_clicked()
{
    Ocupado o(d);
    const QString arquivo = abrirCsv(this, QStringLiteral("Open CSV file"));
    // An empty path leaves the preview unchanged. The model is cleared before reading, so rows of
    // an earlier file do not mix with the new one.
    if (arquivo.isEmpty())
        return;
    modelCsvRuas->clear();
    if (!lerCSVJanela(this, arquivo, modelCsvRuas))
        return;
    MostrarCSVRuas();
    ChecarItensCSVRuas();
}

void PaginaPrecosRuas::MostrarCSVRuas()
{
    // By street the fee row holds the street's road distance.
    const QPair<int, const char *> titulos[] = {{ColunaCsvRuas::Chave, "Código"},
                                                {ColunaCsvRuas::Bairro, "Bairro"},
                                                {ColunaCsvRuas::Rua, "Rua"},
                                                {ColunaCsvRuas::Km, "km"}};
    for (const auto &t : titulos)
        modelCsvRuas->setHeaderData(t.first, Qt::Horizontal, tr(t.second));
    ui->tableView_csvruas->setModel(modelCsvRuas);
    ui->tableView_csvruas->resizeColumnsToContents();
}

// Only the column count and the km column are checked here. Keys are checked at import time, where
// bad ones are listed instead of stopping the import.
void PaginaPrecosRuas::ChecarItensCSVRuas()
{
    Ocupado o(d);
    if (modelCsvRuas->columnCount() != ColunaCsvRuas::Quantas) {
        QMessageBox::critical(this, QStringLiteral("Arquivo Ruas CSV"),
                              QString::fromUtf8("Número de colunas incorreto! %1").arg(modelCsvRuas->columnCount()));
        return;
    }
    for (int r = 0; r < modelCsvRuas->rowCount(); ++r) {
        qCDebug(lcDelivery) << "csv" << celulaCsv(modelCsvRuas, r, ColunaCsvRuas::Chave);
        if (!ehNumero(celulaCsv(modelCsvRuas, r, ColunaCsvRuas::Km))) {
            QMessageBox::critical(this, QStringLiteral("Valor de entrega incorreto"),
                                  QStringLiteral("Erro de valor na linha: %1").arg(r + 1));
            return;
        }
    }
    ui->pushButton_importarruas->setEnabled(true);
    QMessageBox::information(this, QStringLiteral("Leitura de Arquivo CSV"), QString::fromUtf8(kConfiraDados));
}

void PaginaPrecosRuas::on_pushButton_limparruas_clicked()
{
    modelCsvRuas->clear();
    ui->pushButton_importarruas->setEnabled(false);
}

void PaginaPrecosRuas::on_pushButton_importarruas_clicked()
{
    Ocupado o(d);
    QList<qlonglong> chaves;
    QHash<qlonglong, double> km;
    QStringList desconhecidas;
    // A key that is not a number, or is 0 or less, is listed as unknown by its text. When a key
    // repeats, its first row wins: rows "123…2.5" and "123…4" store 2.5 km.
    for (int r = 0; r < modelCsvRuas->rowCount(); ++r) {
        bool ok = false;
        const QString texto = celulaCsv(modelCsvRuas, r, ColunaCsvRuas::Chave).trimmed();
        const qlonglong chave = texto.toLongLong(&ok);
        if (!ok || chave <= 0) {
            desconhecidas << texto;
            continue;
        }
        if (!km.contains(chave)) {
            chaves << chave;
            km.insert(chave, celulaCsv(modelCsvRuas, r, ColunaCsvRuas::Km).toDouble());
        }
    }
    // cepNovo tells importarRuas which postal base the keys belong to.
    const ServicoTaxas::ResultadoRuas r = ServicoTaxas::importarRuas(d->banco(), d->cepNovo(), chaves, km);
    if (!r.ok) {
        QMessageBox::critical(this, QStringLiteral("error::"), r.erro);
        return;
    }
    const QStringList &repetidas = r.repetidas;
    const int gravadas = r.gravadas;
    desconhecidas << r.desconhecidas;
    QStringList avisos;
    if (!repetidas.isEmpty())
        avisos << QString::fromUtf8("Já na área de entrega: %1").arg(repetidas.join(QStringLiteral(", ")));
    if (!desconhecidas.isEmpty())
        avisos << QString::fromUtf8("Códigos fora da base de CEP: %1").arg(desconhecidas.join(QStringLiteral(", ")));
    // When nothing new was written, the preview and the import button stay as they are, and the
    // warnings are still shown.
    if (gravadas == 0) {
        QMessageBox::information(this, QString::fromUtf8("Atualização de Dados"),
                                 (QStringList{QStringLiteral("Nenhuma rua nova no arquivo.")} + avisos).join('\n'));
        return;
    }
    // The preview is cleared only after at least one street was written, so the same file is not
    // imported twice by a second click.
    d->releRuas(d->filtroRuas, 1);
    on_pushButton_limparruas_clicked();
    QMessageBox::information(this, QString::fromUtf8("Atualização de Dados"),
                             (QStringList{QStringLiteral("Dados atualizados com sucesso!"),
                                          QStringLiteral("%1 rua(s) inserida(s)").arg(gravadas)}
                              + avisos)
                                 .join('\n'));
}
