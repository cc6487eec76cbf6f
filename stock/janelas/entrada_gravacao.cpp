// "Ok" of the stock entry: a stock adjustment, an addition to an existing price, or a new
// catalogue price with its stock; and the sale price from a mark-up range.
#include "stock/janelas/entrada.h"
#include "ui_entrada.h"

#include "core/dinheiro.h"
#include "core/registro.h"
#include "core/repeticao.h"
#include "core/texto.h"
#include "data/qu_catalogo.h"
#include "stock/servicoestoque.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlQueryModel>

namespace {
const QString TITULO = QStringLiteral("Entrada de dados");
const QString ERRO_ESTOQUE = QString::fromUtf8("Erro na atualização de estoque");
} // namespace

void Entrada::on_comboBox_faixa_activated(int index)
{
    const float percentual = ui->comboBox_faixa->itemData(index).toFloat();
    const float x = float((double(percentual) + 100.0) * double(custo) / 100.0);
    precoVenda = arredonda(true, x);
    ui->label_precocusto->setText(QStringLiteral("R$%1").arg(Dinheiro::reais(double(custo)).texto()));
    mostrarVenda();
}

EntradaEstoque Entrada::linhaNota() const
{
    EntradaEstoque l;
    l.idEntrada = idEntradaAtual;
    l.descricao = descricao;
    l.idItem = idItem;
    l.idPreco = idPreco;
    l.idTipo = idTipo;
    l.idTamanho = idTamanho;
    l.idMenu = idMenu;
    l.codigo = codigo;
    l.cbarras = ui->lineEdit_cbarras->text();
    l.precoVenda = precoVenda;
    l.quantidade = quantidade;
    l.chave = chaveEntrada.para(idEntradaAtual);
    return l;
}

void Entrada::concluir()
{
    mostrarNotaFiscal(ultimoFiltroNota);
    on_pushButton_limpar_clicked();
}

// What a save that wrote nothing tells; false when it did (also when an earlier press did).
bool Entrada::falhou(StatusEstoque status, const QString &mensagem)
{
    // The key goes once the outcome is known: only a lost answer keeps it for the next press.
    chaveEntrada.concluir(status == StatusEstoque::Falhou && !mensagem.isEmpty());
    switch (status) {
    case StatusEstoque::Gravado:
        return false;
    case StatusEstoque::JaGravado:
        QMessageBox::information(this, TITULO, mensagem);
        return false;
    case StatusEstoque::JaLancado:
        QMessageBox::critical(this, TITULO,
                              QString::fromUtf8("Este item da nota fiscal já foi lançado em outra estação!"));
        mostrarNotaFiscal(ultimoFiltroNota);
        return true;
    case StatusEstoque::Conflito:
        QMessageBox::critical(this, TITULO, textoConflito());
        return true;
    case StatusEstoque::Recusado:
        QMessageBox::critical(this, TITULO, mensagem);
        return true;
    case StatusEstoque::Mudou:
    case StatusEstoque::Falhou:
        break;
    }
    QMessageBox::critical(this, TITULO, mensagem.isEmpty() ? ERRO_ESTOQUE : mensagem);
    return true;
}

void Entrada::on_pushButton_ajuste_clicked()
{
    if (idEstoqueAtual != 0) {
        ajustarEstoque();
        return;
    }
    if (!conferirPrecos())
        return;
    if (idPreco != 0)
        somarAoPreco();
    else
        cadastrarPreco();
}

void Entrada::ajustarEstoque()
{
    // The same choices as for a new price: an empty category or size would be written.
    if (ui->comboBox_tamanho->currentIndex() == 0) {
        QMessageBox::information(this, TITULO, QStringLiteral("Selecionar tamanho"));
        return;
    }
    if (ui->comboBox_tipo->currentIndex() == 0) {
        QMessageBox::information(this, TITULO, QStringLiteral("Selecionar categoria"));
        return;
    }
    // The item and price as the form shows them now, not as the picker left them.
    EntradaEstoque l = linhaNota();
    l.idEntrada = 0;
    l.descricao = ui->lineEdit_descricao_2->text();
    l.idTipo = ui->comboBox_tipo->currentData().toInt();
    l.idTamanho = ui->comboBox_tamanho->currentData().toInt();
    l.codigo = ui->lineEdit_codigo->text();
    QString mensagem;
    const StatusEstoque status = ServicoEstoque(banco()).ajustar(l, &mensagem);
    if (falhou(status, mensagem))
        return;
    concluir();
}

// The checks before an addition or a new price; false when one stopped "Ok".
bool Entrada::conferirPrecos()
{
    if (modelPrecos->rowCount() == 0) {
        codigo = ui->lineEdit_codigo->text().toUpper();
        QueryUtility::Catalogo::LerProdutoByCodigo(codigo, modelPrecos);
        if (modelPrecos->rowCount() > 0) {
            // The price picked keeps its sale price unless one was typed: the form's 0 is
            // "none typed", not a price to store.
            const Escolha e = escolherPreco();
            if (e.escolhido && precoVenda.zero()) {
                precoVenda = e.preco;
                mostrarVenda();
            }
            AjustaComboBox();
        } else {
            idTipo = idTamanho = idItem = idPreco = 0;
        }
        if (ui->lineEdit_descricao_2->text().isEmpty()) {
            QMessageBox::information(this, TITULO, QString::fromUtf8("Favor selecionar descrição do item"));
            return false;
        }
    }
    if (ui->comboBox_faixa->currentIndex() == 0 && custo > 0) {
        QMessageBox::information(this, TITULO, QStringLiteral("Selecionar Faixa de %"));
        return false;
    }
    if (ui->comboBox_tamanho->currentIndex() == 0) {
        QMessageBox::information(this, TITULO, QStringLiteral("Selecionar tamanho"));
        return false;
    }
    if (ui->comboBox_tipo->currentIndex() == 0) {
        QMessageBox::information(this, TITULO, QStringLiteral("Selecionar categoria"));
        return false;
    }
    descricao = ui->lineEdit_descricao_2->text();
    if (descricao.isEmpty()) {
        QMessageBox::information(this, TITULO, QString::fromUtf8("Descrição do item em branco"));
        return false;
    }
    idTipo = ui->comboBox_tipo->currentData().toInt();
    idMenu = ui->comboBox_menu->currentData().toInt();
    idTamanho = ui->comboBox_tamanho->currentData().toInt();
    return true;
}

void Entrada::somarAoPreco()
{
    QString mensagem;
    const StatusEstoque status = ServicoEstoque(banco()).somarAoPreco(linhaNota(), &mensagem);
    if (falhou(status, mensagem))
        return;
    concluir();
    QMessageBox::information(this, TITULO, QString::fromUtf8("Gravação de dados Ok!"));
}

void Entrada::cadastrarPreco()
{
    for (int r = 0; r < modelPrecos->rowCount(); ++r) {
        if (modelPrecos->index(r, ColunaProduto::IdTipo).data().toInt() == idTipo
            && modelPrecos->index(r, ColunaProduto::IdTamanho).data().toInt() == idTamanho) {
            QMessageBox::information(this, TITULO, QString::fromUtf8("Sistema já possui item cadastrado"));
            modelPrecos->clear();
            return;
        }
    }
    QString mensagem;
    const StatusEstoque status = ServicoEstoque(banco()).cadastrarPreco(linhaNota(), &mensagem);
    if (status != StatusEstoque::Gravado && status != StatusEstoque::JaGravado) {
        // Ids made inside the unit are gone with it.
        modelPrecos->clear();
        ui->lineEdit_descricao_2->setEnabled(false);
        falhou(status, mensagem);
        return;
    }
    falhou(status, mensagem);
    concluir();
}
