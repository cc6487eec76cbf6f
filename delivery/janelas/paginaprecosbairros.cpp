// Tab "Alterar Preços de Bairros" (district mode): the fee of a served district, districts
// switched on and off, and the district CSV read into a preview, checked and written on a
// second click.
#include "delivery/janelas/paginaprecosbairros.h"
#include "ui_entrega.h"

#include "core/transacao.h"
#include "delivery/distancia.h"
#include "delivery/servicotaxas.h"
#include "platform/cliente.h"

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

// The columns of a districts' price file, as the window reads it.
namespace ColunaCsvBairros {
// Quantas equals the number of columns before it, 5, and a file must have exactly that many.
enum : int { Bairro, Cidade, Valor, Percentual, Extra, Quantas };
} // namespace ColunaCsvBairros

} // namespace

PaginaPrecosBairros::PaginaPrecosBairros(QWidget *parent) : QWidget(parent) { }

void PaginaPrecosBairros::montar(Ui::Entrega *ui_, DadosEntrega *dados)
{
    ui = ui_;
    d = dados;
}

// Must run before the CSV slots, because they use the model created here. Clearing it also turns
// the import button off until a file passes the check.
void PaginaPrecosBairros::abrir()
{
    modelCsvBairros = new QStandardItemModel(this);
    on_pushButton_limpar_clicked();
}

void PaginaPrecosBairros::procurar()
{
    on_pushButton_procurar_2_clicked();
}

void PaginaPrecosBairros::on_pushButton_procurar_2_clicked()
{
    const QString texto = ui->lineEdit_procurabairro_2->text();
    qCDebug(lcDelivery) << "on_pushButton_procurar_2_clicked" << texto;
    // Status 1 lists the active districts, and 0 the inactive ones, as mudaStatusBairros shows.
    d->leEntregaBairros(texto, 1, d->modelBairrosAtivos);
    d->MostraAtendido();
    d->MostraPrecoEntrega();
}

// The row's id is kept for gravar, and the district name and city are shown above the boxes.
void PaginaPrecosBairros::on_tableView_precoentrega_clicked(const QModelIndex &index)
{
    qCDebug(lcDelivery) << index.data().toString();
    using namespace ColunaEntregaBairro;
    const int r = index.row();
    idEntregaSelecionada = d->modelBairrosAtivos->index(r, Id).data().toInt();
    ui->label_bairro->setText(d->modelBairrosAtivos->index(r, Bairro).data().toString());
    ui->label_cidade->setText(d->modelBairrosAtivos->index(r, Cidade).data().toString());
    // A district with no fee yet (-1) leaves the fee to type; the figures show with the comma
    // they are typed with, and what is typed into a box replaces what it showed.
    const auto valor = [&](int coluna) {
        const QVariant v = d->modelBairrosAtivos->index(r, coluna).data();
        // Example: a stored fee of -1 gives an empty box; a fee of 5.5 is shown with a comma.
        return Dinheiro::deVariant(v) < Dinheiro() ? QString() : Dinheiro::deVariant(v).textoVirgula();
    };
    ui->lineEdit_valor->setText(valor(Valor));
    ui->lineEdit_percentual->setText(
        d->modelBairrosAtivos->index(r, Percentual).data().toString().replace(QLatin1Char('.'), QLatin1Char(',')));
    ui->lineEdit_extra->setText(valor(Extra));
    ui->lineEdit_valor->setFocus();
    ui->lineEdit_valor->selectAll();
}

void PaginaPrecosBairros::on_pushButton_gravar_clicked()
{
    Ocupado o(d);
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
    ServicoTaxas::ValoresBairro taxa;
    taxa.id = idEntregaSelecionada;
    taxa.valor = Dinheiro::reais(valor.toDouble());
    taxa.percentual = percentual.toDouble();
    taxa.extra = Dinheiro::reais(extra.toDouble());
    // The single district goes through the same batch write that the CSV import uses.
    if (!ServicoTaxas::gravarValoresBairros(d->banco(), {taxa})) {
        d->erroGravacao(QStringLiteral("Inserir Valor de Entrega"));
        return;
    }
    // The name is kept before the labels are cleared, because the platform update after the local
    // write needs it.
    const QString bairro = ui->label_bairro->text();
    ui->label_bairro->clear();
    ui->label_cidade->clear();
    ui->lineEdit_valor->clear();
    ui->lineEdit_percentual->clear();
    ui->lineEdit_extra->clear();
    idEntregaSelecionada = 0;
    // The active list is re-read with the search text that is still in the box, so the table keeps
    // its filter.
    d->leEntregaBairros(ui->lineEdit_procurabairro_2->text(), 1, d->modelBairrosAtivos);
    d->MostraAtendido();
    d->MostraPrecoEntrega();

    // The shop's fee stands even when the platform is not told (no retry); a shop without
    // the platform has nobody to tell.
    if (Plataforma::desligada())
        return;
    // Only the fee is sent to the platform; the percent and the extra stay local.
    if (enviaTaxaBairro(Plataforma::cliente().idLoja, bairro, taxa.valor))
        QMessageBox::information(this, QStringLiteral("Atualizar Dados"), QStringLiteral("Taxa online atualizada!"));
    else
        QMessageBox::critical(this, QStringLiteral("Erro"), QString::fromUtf8("Erro na atualização do site online!"));
}

void PaginaPrecosBairros::on_pushButton_desligar_clicked()
{
    // Districts selected in the active table are switched off (0), and the platform is told "OFF".
    mudaStatusBairros(ui->tableView_precoentrega, d->modelBairrosAtivos, 0, QStringLiteral("OFF"));
}

void PaginaPrecosBairros::on_pushButton_ligar_clicked()
{
    // Districts selected in the inactive table are switched on (1), and the platform is told "ON".
    mudaStatusBairros(ui->tableView_entregabairrodesl, d->modelBairrosInativos, 1, QStringLiteral("ON"));
}

// The ids and names of the distinct selected rows are gathered, and their status is written in one
// call. Both lists are then re-read with the shared filter, so a district moves from one table to
// the other. After that the platform is told about each district by name.
void PaginaPrecosBairros::mudaStatusBairros(QTableView *tabela, QSqlQueryModel *modelo, int status,
                                            const QString &texto)
{
    Ocupado o(d);
    if (modelo->rowCount() == 0)
        return;
    QVariantList ids;
    QStringList nomes;
    for (int linha : linhasDistintas(tabela)) {
        ids << modelo->index(linha, ColunaEntregaBairro::Id).data().toInt();
        nomes << modelo->index(linha, ColunaEntregaBairro::Bairro).data().toString();
    }
    if (ids.isEmpty())
        return;
    if (!ServicoTaxas::mudarStatus(d->banco(), ServicoTaxas::Area::Bairros, ids, status)) {
        d->erroGravacao(QStringLiteral("Bairros"));
        return;
    }
    d->leEntregaBairros(d->filtroBairros, 1, d->modelBairrosAtivos);
    d->leEntregaBairros(d->filtroBairros, 0, d->modelBairrosInativos);
    d->MostraAtendido();

    bool todos = true;
    if (!Plataforma::desligada())
        for (const QString &nome : qAsConst(nomes))
            todos = enviaStatusBairro(Plataforma::cliente().idLoja, nome, texto) && todos;
    if (todos)
        QMessageBox::information(this, QStringLiteral("Bairros"), QStringLiteral("Status Atualizado!"));
    else
        QMessageBox::critical(this, QStringLiteral("Erro"), QString::fromUtf8("Erro na atualização do site online!"));
}

void PaginaPrecosBairros::on_pushButton_csv_clicked()
{
    Ocupado o(d);
    const QString arquivo = abrirCsv(this, QStringLiteral("Open CSV file"));
    // An empty path, such as after a cancelled dialog, leaves the preview as it was.
    if (arquivo.isEmpty())
        return;
    // The model is cleared before reading, so rows of an earlier file do not mix with the new one.
    modelCsvBairros->clear();
    if (!lerCSVJanela(this, arquivo, modelCsvBairros))
        return;
    MostrarCSV();
    ChecarItensCSV();
}

void PaginaPrecosBairros::MostrarCSV()
{
    const QPair<int, const char *> titulos[] = {{ColunaCsvBairros::Bairro, "Bairro"},
                                                {ColunaCsvBairros::Cidade, "Cidade"},
                                                {ColunaCsvBairros::Valor, "Valor (R$)"},
                                                {ColunaCsvBairros::Percentual, "%"},
                                                {ColunaCsvBairros::Extra, "Taxa Extra (R$)"}};
    for (const auto &t : titulos)
        modelCsvBairros->setHeaderData(t.first, Qt::Horizontal, tr(t.second));
    ui->tableView_csv->setModel(modelCsvBairros);
    ui->tableView_csv->resizeColumnsToContents();
}

// The column count must be exactly Quantas. Each row is checked column by column, and the first
// failing rule stops the whole check, so the import stays off. Example: a blank city in the third
// data row reports "linha: 3". The import button turns on only when every row passes.
void PaginaPrecosBairros::ChecarItensCSV()
{
    Ocupado o(d);
    if (modelCsvBairros->columnCount() != ColunaCsvBairros::Quantas) {
        QMessageBox::critical(this, QStringLiteral("Arquivo Bairros CSV"),
                              QString::fromUtf8("Número de colunas incorreto! %1").arg(modelCsvBairros->columnCount()));
        return;
    }
    struct Regra
    {
        int coluna;
        bool numero;
        const char *titulo;
        const char *texto;
    };
    const Regra regras[] = {
        {ColunaCsvBairros::Bairro, false, "Bairro não encontrado", "Erro de nome de bairro linha: %1"},
        {ColunaCsvBairros::Cidade, false, "Cidade não encontrado", "Erro de nome de cidade linha: %1"},
        {ColunaCsvBairros::Valor, true, "Valor de entrega incorreto", "Erro de valor na linha: %1"},
        {ColunaCsvBairros::Percentual, true, "Valor de % incorreto", "Erro de % na linha: %1"},
        {ColunaCsvBairros::Extra, true, "Valor Extra incorreto", "Erro de valor extra na linha: %1"},
    };
    for (int r = 0; r < modelCsvBairros->rowCount(); ++r) {
        qCDebug(lcDelivery) << "csv" << celulaCsv(modelCsvBairros, r, ColunaCsvBairros::Bairro);
        for (const Regra &g : regras) {
            const QString texto = celulaCsv(modelCsvBairros, r, g.coluna);
            // Name columns must not be empty; number columns must pass ehNumero.
            if (g.numero ? !ehNumero(texto) : texto.isEmpty()) {
                QMessageBox::critical(this, QString::fromUtf8(g.titulo), QString::fromUtf8(g.texto).arg(r + 1));
                return;
            }
        }
    }
    ui->pushButton_importar->setEnabled(true);
    QMessageBox::information(this, QStringLiteral("Leitura de Arquivo CSV"), QString::fromUtf8(kConfiraDados));
}

void PaginaPrecosBairros::on_pushButton_limpar_clicked()
{
    modelCsvBairros->clear();
    ui->pushButton_importar->setEnabled(false);
}

void PaginaPrecosBairros::on_pushButton_importar_clicked()
{
    Ocupado o(d);
    // lerTudo runs on the active list before its rows are counted.
    lerTudo(d->modelBairrosAtivos);
    QList<ServicoTaxas::ValoresBairro> linhas;
    for (int r = 0; r < d->modelBairrosAtivos->rowCount(); ++r) {
        const QString bairro = d->modelBairrosAtivos->index(r, ColunaEntregaBairro::Bairro).data().toString();
        const QString cidade = d->modelBairrosAtivos->index(r, ColunaEntregaBairro::Cidade).data().toString();
        // A CSV line matches a district only by exact name and city text. The first matching line
        // wins, and CSV lines for districts that are not in the active list are ignored. Inactive
        // districts therefore keep their fees.
        for (int l = 0; l < modelCsvBairros->rowCount(); ++l) {
            if (celulaCsv(modelCsvBairros, l, ColunaCsvBairros::Bairro) != bairro
                || celulaCsv(modelCsvBairros, l, ColunaCsvBairros::Cidade) != cidade)
                continue;
            ServicoTaxas::ValoresBairro v;
            v.id = d->modelBairrosAtivos->index(r, ColunaEntregaBairro::Id).data().toInt();
            v.valor = Dinheiro::reais(celulaCsv(modelCsvBairros, l, ColunaCsvBairros::Valor).toDouble());
            v.percentual = celulaCsv(modelCsvBairros, l, ColunaCsvBairros::Percentual).toDouble();
            v.extra = Dinheiro::reais(celulaCsv(modelCsvBairros, l, ColunaCsvBairros::Extra).toDouble());
            linhas << v;
            break;
        }
    }
    if (linhas.isEmpty()) {
        QMessageBox::information(this, QString::fromUtf8("Atualização de Dados"),
                                 QString::fromUtf8("Nenhum bairro do arquivo está na lista de bairros atendidos!"));
        return;
    }
    QString erro;
    // All matched districts are written in one call, and on failure its error text is shown.
    if (!ServicoTaxas::gravarValoresBairros(d->banco(), linhas, &erro)) {
        QMessageBox::critical(this, QStringLiteral("error::"), erro);
        return;
    }
    d->leEntregaBairros(ui->lineEdit_procurabairro_2->text(), 1, d->modelBairrosAtivos);
    d->MostraAtendido();
    d->MostraPrecoEntrega();
    // Written once: a second click would write the same file again.
    on_pushButton_limpar_clicked();
    QMessageBox::information(this, QString::fromUtf8("Atualização de Dados"),
                             QStringLiteral("Dados atualizados com sucesso!\n%1 bairro(s)").arg(linhas.size()));
}
