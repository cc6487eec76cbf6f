#include "catalogue/janelas/importarpreco.h"
#include "ui_importarpreco.h"

#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "platform/cliente.h"
#include "core/janelas/login.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "catalogue/servicocatalogo.h"
#include "data/qu_contas.h"
#include "data/qu_geral.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSqlQueryModel>
#include <QStandardItemModel>

namespace {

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
    if (!confirma(QStringLiteral("Atualizar preços"), QStringLiteral("Confirma Atualizar Preços?")))
        return;

    QVariantList ids, valores, codigos, lojas;
    QStringList erros;
    for (int r = 0; r < previa->rowCount(); ++r) {
        const int chave = textoCelula(previa, r, 0).trimmed().toInt();
        const QString codigo = textoCelula(previa, r, 1);
        bool tomada = false;
        bool listada = false;
        Dinheiro preco;
        for (int i = 0; precos && i < precos->rowCount() && !tomada; ++i) {
            if (precos->index(i, 0).data().toInt() != chave)
                continue;
            if (!listada) {
                listada = true;
                // A price that is not a plain number ("", "1.234,56") is never taken as 0.
                bool ok = false;
                preco = Dinheiro::deTexto(textoCelula(previa, r, 6), &ok);
                if (!ok || preco < Dinheiro()) {
                    erros << QStringLiteral("Erro de Preço na linha: %1").arg(r + 1);
                    break;
                }
            }
            const Dinheiro listado = QueryUtility::dinheiroDaLinha(precos, i, "preco_exato");
            tomada = listado != preco || precos->index(i, 4).data().toString() != codigo;
        }
        if (!tomada)
            continue;
        ids << chave;
        valores << preco.paraVariant();
        codigos << codigo;
        lojas << idLoja;
    }

    contador = 0;
    if (!ids.isEmpty()) {
        if (AlteraPreco(&ids, &valores, &codigos)) {
            contador = ids.size();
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
    return ServicoCatalogo(conexao ? conexao->db : QSqlDatabase::database()).alterarPrecosCodigos(*id, *preco, *sku);
}

bool ImportarPreco::VD_AlteraPreco(QSqlDatabase *db, QVariantList *, QVariantList *, QVariantList *)
{
    // The platform's database is never opened here; a statement on that handle would run
    // on the shop's own connection, so none is sent.
    qCWarning(lcCatalogue) << "VD_AlteraPreco"
                           << (db && db->isOpen() ? "sem tabela da plataforma" : "base da plataforma não conectada");
    return false;
}
