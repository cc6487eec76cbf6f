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

PaginaPrecosBairros::PaginaPrecosBairros(QWidget *parent) : QWidget(parent) { }

void PaginaPrecosBairros::montar(Ui::Entrega *ui_, DadosEntrega *dados)
{
    ui = ui_;
    d = dados;
}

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
    d->leEntregaBairros(texto, 1, d->modelBairrosAtivos);
    d->MostraAtendido();
    d->MostraPrecoEntrega();
}

void PaginaPrecosBairros::on_tableView_precoentrega_clicked(const QModelIndex &index)
{
    qCDebug(lcDelivery) << index.data().toString();
    const int r = index.row();
    idEntregaSelecionada = d->modelBairrosAtivos->index(r, 0).data().toInt();
    ui->label_bairro->setText(d->modelBairrosAtivos->index(r, 3).data().toString());
    ui->label_cidade->setText(d->modelBairrosAtivos->index(r, 4).data().toString());
    // A district with no fee yet (-1) leaves the fee to type; the figures show with the comma
    // they are typed with, and what is typed into a box replaces what it showed.
    const auto valor = [&](int coluna) {
        const QVariant v = d->modelBairrosAtivos->index(r, coluna).data();
        return Dinheiro::deVariant(v) < Dinheiro() ? QString() : Dinheiro::deVariant(v).textoVirgula();
    };
    ui->lineEdit_valor->setText(valor(5));
    ui->lineEdit_percentual->setText(
        d->modelBairrosAtivos->index(r, 6).data().toString().replace(QLatin1Char('.'), QLatin1Char(',')));
    ui->lineEdit_extra->setText(valor(7));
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
    if (!ServicoTaxas::gravarValoresBairros(d->banco(), {taxa})) {
        d->erroGravacao(QStringLiteral("Inserir Valor de Entrega"));
        return;
    }
    const QString bairro = ui->label_bairro->text();
    ui->label_bairro->clear();
    ui->label_cidade->clear();
    ui->lineEdit_valor->clear();
    ui->lineEdit_percentual->clear();
    ui->lineEdit_extra->clear();
    idEntregaSelecionada = 0;
    d->leEntregaBairros(ui->lineEdit_procurabairro_2->text(), 1, d->modelBairrosAtivos);
    d->MostraAtendido();
    d->MostraPrecoEntrega();

    // The shop's fee stands even when the platform is not told (no retry); a shop without
    // the platform has nobody to tell.
    if (Plataforma::desligada())
        return;
    if (enviaTaxaBairro(Plataforma::cliente().idLoja, bairro, taxa.valor))
        QMessageBox::information(this, QStringLiteral("Atualizar Dados"), QStringLiteral("Taxa online atualizada!"));
    else
        QMessageBox::critical(this, QStringLiteral("Erro"), QString::fromUtf8("Erro na atualização do site online!"));
}

void PaginaPrecosBairros::on_pushButton_desligar_clicked()
{
    mudaStatusBairros(ui->tableView_precoentrega, d->modelBairrosAtivos, 0, QStringLiteral("OFF"));
}

void PaginaPrecosBairros::on_pushButton_ligar_clicked()
{
    mudaStatusBairros(ui->tableView_entregabairrodesl, d->modelBairrosInativos, 1, QStringLiteral("ON"));
}

void PaginaPrecosBairros::mudaStatusBairros(QTableView *tabela, QSqlQueryModel *modelo, int status,
                                            const QString &texto)
{
    Ocupado o(d);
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
    if (arquivo.isEmpty())
        return;
    modelCsvBairros->clear();
    if (!lerCSVJanela(this, arquivo, modelCsvBairros))
        return;
    MostrarCSV();
    ChecarItensCSV();
}

void PaginaPrecosBairros::MostrarCSV()
{
    const char *const titulos[] = {"Bairro", "Cidade", "Valor (R$)", "%", "Taxa Extra (R$)"};
    for (int c = 0; c < 5; ++c)
        modelCsvBairros->setHeaderData(c, Qt::Horizontal, tr(titulos[c]));
    ui->tableView_csv->setModel(modelCsvBairros);
    ui->tableView_csv->resizeColumnsToContents();
}

void PaginaPrecosBairros::ChecarItensCSV()
{
    Ocupado o(d);
    if (modelCsvBairros->columnCount() != 5) {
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
        {0, false, "Bairro não encontrado", "Erro de nome de bairro linha: %1"},
        {1, false, "Cidade não encontrado", "Erro de nome de cidade linha: %1"},
        {2, true, "Valor de entrega incorreto", "Erro de valor na linha: %1"},
        {3, true, "Valor de % incorreto", "Erro de % na linha: %1"},
        {4, true, "Valor Extra incorreto", "Erro de valor extra na linha: %1"},
    };
    for (int r = 0; r < modelCsvBairros->rowCount(); ++r) {
        qCDebug(lcDelivery) << "csv" << celulaCsv(modelCsvBairros, r, 0) << celulaCsv(modelCsvBairros, r, 0).size();
        for (const Regra &g : regras) {
            const QString texto = celulaCsv(modelCsvBairros, r, g.coluna);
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
    lerTudo(d->modelBairrosAtivos);
    QList<ServicoTaxas::ValoresBairro> linhas;
    for (int r = 0; r < d->modelBairrosAtivos->rowCount(); ++r) {
        const QString bairro = d->modelBairrosAtivos->index(r, 3).data().toString();
        const QString cidade = d->modelBairrosAtivos->index(r, 4).data().toString();
        for (int l = 0; l < modelCsvBairros->rowCount(); ++l) {
            if (celulaCsv(modelCsvBairros, l, 0) != bairro || celulaCsv(modelCsvBairros, l, 1) != cidade)
                continue;
            ServicoTaxas::ValoresBairro v;
            v.id = d->modelBairrosAtivos->index(r, 0).data().toInt();
            v.valor = Dinheiro::reais(celulaCsv(modelCsvBairros, l, 2).toDouble());
            v.percentual = celulaCsv(modelCsvBairros, l, 3).toDouble();
            v.extra = Dinheiro::reais(celulaCsv(modelCsvBairros, l, 4).toDouble());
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
