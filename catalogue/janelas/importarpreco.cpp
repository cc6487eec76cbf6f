#include "catalogue/janelas/importarpreco.h"
#include "ui_importarpreco.h"

#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "platform/cliente.h"
#include "access/janelas/login.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "core/trabalhofundo.h"
#include "catalogue/servicocatalogo.h"
#include "data/qu_cardapio.h"
#include "data/qu_geral.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QHash>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTimer>

namespace {

// The columns of the price file, as the price window writes it.
namespace ColunaArquivoPrecos {
enum : int { IdPreco, Codigo, Item, Descricao, Tipo, Tamanho, Preco, PrecoOnline };
} // namespace ColunaArquivoPrecos

QString textoCelula(const QStandardItemModel *m, int r, int c)
{
    const QStandardItem *it = m->item(r, c);
    return it ? it->text() : QString();
}

} // namespace

ImportarPreco::ImportarPreco(QWidget *parent)
    : QDialog(parent), ui(new Ui::ImportarPreco), previa(new QStandardItemModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
}

ImportarPreco::~ImportarPreco()
{
    delete ui;
}

void ImportarPreco::setFlag(Login *c, const QSqlQueryModel *modelo)
{
    conexao = c;
    precos = modelo;
}

void ImportarPreco::conectarOnline(int id)
{
    idLoja = id;
    Plataforma::ConectarBancoOnline(Plataforma::cliente().host, Plataforma::cliente().nomeBase,
                                    Plataforma::cliente().portaBase, Plataforma::cliente().usuarioBase,
                                    Plataforma::cliente().senhaBase, baseOnline);
}

void ImportarPreco::on_pushButton_cancelar_clicked()
{
    reject();
}

void ImportarPreco::reject()
{
    // While prices are written, closing stops the import: the window closes once it has
    // been undone.
    if (m_andamento) {
        m_andamento->cancelar = true;
        ui->progressBar->setFormat(QStringLiteral("Cancelando..."));
        ui->pushButton_cancelar->setEnabled(false);
        return;
    }
    QDialog::reject();
}

void ImportarPreco::on_pushButton_lercsv_clicked()
{
    arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir CSV file"), QDir::currentPath(),
                                           QStringLiteral("CSV (*.csv)"));
    lerArquivo(arquivo);
}

void ImportarPreco::lerArquivo(const QString &nome)
{
    arquivo = nome;
    QFile f(nome);
    if (nome.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    f.close();
    if (!lerCSVJanela(this, nome, previa))
        return;
    previa->setHorizontalHeaderLabels({QStringLiteral("Índice BD"), QStringLiteral("ID"), QStringLiteral("Item"),
                                       QStringLiteral("Descrição"), QStringLiteral("Tipo"), QStringLiteral("Tamanho"),
                                       QStringLiteral("Preço (R$)"), QStringLiteral("Preço iFood (R$)")});
    ui->tableView->setModel(previa);
    ui->tableView->resizeColumnsToContents();
}

void ImportarPreco::on_pushButton_importarcsv_clicked()
{
    if (m_andamento || !confirma(QStringLiteral("Atualizar preços"), QStringLiteral("Confirma Atualizar Preços?")))
        return;

    // The listed rows by key, read once: each line of a file of tens of thousands is then
    // matched at once, not by a walk through the whole list.
    QHash<int, QVector<int>> listadas;
    if (precos) {
        // The list is read in parts as it is scrolled; the import compares with all of it.
        auto *lista = const_cast<QSqlQueryModel *>(precos);
        while (lista->canFetchMore())
            lista->fetchMore();
        for (int i = 0; i < precos->rowCount(); ++i)
            listadas[precos->index(i, ColunaPrecoJanela::IdPreco).data().toInt()].append(i);
    }

    QVariantList ids, valores, codigos, lojas;
    QStringList erros;
    for (int r = 0; r < previa->rowCount(); ++r) {
        const int chave = textoCelula(previa, r, ColunaArquivoPrecos::IdPreco).trimmed().toInt();
        const auto linhas = listadas.constFind(chave);
        if (linhas == listadas.constEnd())
            continue;
        const QString codigo = textoCelula(previa, r, ColunaArquivoPrecos::Codigo);
        // A price that is not a plain number ("", "1.234,56") is never taken as 0.
        bool ok = false;
        const Dinheiro preco = Dinheiro::deTexto(textoCelula(previa, r, ColunaArquivoPrecos::Preco), &ok);
        if (!ok || preco < Dinheiro()) {
            erros << QStringLiteral("Erro de Preço na linha: %1").arg(r + 1);
            continue;
        }
        bool tomada = false;
        for (const int i : *linhas) {
            const Dinheiro listado = Dinheiro::deVariant(precos->index(i, ColunaPrecoJanela::PrecoExato).data());
            if (listado != preco || precos->index(i, ColunaPrecoJanela::Codigo).data().toString() != codigo) {
                tomada = true;
                break;
            }
        }
        if (!tomada)
            continue;
        ids << chave;
        valores << preco.paraVariant();
        codigos << codigo;
        lojas << idLoja;
    }

    contador = 0;
    m_cancelado = false;
    if (!ids.isEmpty()) {
        if (AlteraPreco(&ids, &valores, &codigos)) {
            contador = ids.size();
        } else if (m_cancelado) {
            // Undone whole: nothing of the file was written.
            QDialog::reject();
            return;
        } else {
            QMessageBox::critical(this, QStringLiteral("Atualizar preços"),
                                  QStringLiteral("Erro na gravação de dados! Nenhum preço foi alterado."));
        }
        if (contador > 0 && Plataforma::cliente().recebimentoLigado)
            VD_AlteraPreco(&baseOnline, &lojas, &codigos, &valores);
    }
    if (!erros.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Atualizar preços"), erros.join(QLatin1Char('\n')));
    accept();
}

bool ImportarPreco::AlteraPreco(QVariantList *id, QVariantList *preco, QVariantList *sku)
{
    // Written on the background worker's connection, in one unit: the window keeps drawing
    // its bar and takes the cancel meanwhile.
    const auto andamento = std::make_shared<Andamento>();
    m_andamento = andamento;
    const QVariantList ids = *id, valores = *preco, codigos = *sku;
    ui->progressBar->setRange(0, ids.size());
    ui->progressBar->setValue(0);
    ui->progressBar->setFormat(QStringLiteral("Gravando preços: %v de %m"));
    ui->progressBar->show();
    ui->pushButton_lercsv->setEnabled(false);
    ui->pushButton_importarcsv->setEnabled(false);
    QTimer barra;
    connect(&barra, &QTimer::timeout, this, [this, andamento] { ui->progressBar->setValue(andamento->feitas); });
    barra.start(100);

    bool gravou = false;
    TrabalhoFundo::executar(conexao ? conexao->db : QSqlDatabase::database(), [&](const QSqlDatabase &db) {
        gravou = ServicoCatalogo(db).alterarPrecosCodigos(ids, valores, codigos, [andamento](int feitas) {
            andamento->feitas = feitas;
            return !andamento->cancelar;
        });
    });

    barra.stop();
    m_cancelado = andamento->cancelar && !gravou;
    m_andamento.reset();
    ui->progressBar->setValue(andamento->feitas);
    ui->pushButton_lercsv->setEnabled(true);
    ui->pushButton_importarcsv->setEnabled(true);
    ui->pushButton_cancelar->setEnabled(true);
    return gravou;
}

bool ImportarPreco::VD_AlteraPreco(QSqlDatabase *db, QVariantList *, QVariantList *, QVariantList *)
{
    // The platform's database is never opened here; a statement on that handle would run
    // on the shop's own connection, so none is sent.
    qCWarning(lcCatalogue) << "VD_AlteraPreco"
                           << (db && db->isOpen() ? "sem tabela da plataforma" : "base da plataforma não conectada");
    return false;
}
