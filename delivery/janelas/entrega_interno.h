// What the delivery area window and its pages share: the login and postal base, the store
// row, the states and the city chosen on the district and street tabs, the served districts
// and streets (each list is shown on two tabs: where it is chosen and where it is priced)
// and the count that holds the search timer off.
#pragma once

#include "core/janelas/utilitariosjanela.h"
#include "delivery/servicotaxas.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

class Login;
class NumberFormatDelegate;
class QComboBox;
class QFile;
class QSortFilterProxyModel;
class QSqlQueryModel;
class QStandardItemModel;
class QTableView;
class QVariant;
class QWidget;
namespace Ui {
class Entrega;
}

struct DadosEntrega
{
    QWidget *janela = nullptr; // parent of the boxes
    Ui::Entrega *ui = nullptr;
    Login *m_login = nullptr;
    QString baseCep;
    // Slots waiting on a box, a keypad or the platform; the search timer stays out meanwhile.
    int m_ocupado = 0;

    QSqlQueryModel *modelLoja = nullptr;
    QSqlQueryModel *modelEstados = nullptr;
    QSqlQueryModel *modelCidadesEntrega = nullptr;
    QString nomeCidadeAtual;
    QString ufCidadeAtual;
    int idCidadeAtual = 0;

    QSqlQueryModel *modelBairrosAtivos = nullptr;
    QSqlQueryModel *modelBairrosInativos = nullptr;
    QString filtroBairros;

    QSqlQueryModel *modelRuasAtivas = nullptr;
    QSqlQueryModel *modelRuasInativas = nullptr;
    QSqlQueryModel *modelRuasCidade = nullptr;
    QSortFilterProxyModel *proxyRuasAtivas = nullptr;
    QSortFilterProxyModel *proxyRuasInativas = nullptr;
    QString ultimaBuscaRua;
    QString filtroRuas;

    NumberFormatDelegate *formatoNumero = nullptr;

    bool porBairro() const;
    bool cepNovo() const;
    QSqlDatabase banco() const;
    void erroGravacao(const QString &titulo);
    // Asks, then deletes the rows selected in the view (their id names the table's row);
    // true when they were deleted.
    bool apagaSelecao(QTableView *tabela, QSqlQueryModel *modelo, ServicoTaxas::Area area);
    // The cities of the state chosen in one combo, shown in the other.
    void lerCidadesDoEstado(QComboBox *estados, QComboBox *cidades, QSqlQueryModel *modelo);
    void cidadeDaLinha(int linha);
    void escolheEstado(QComboBox *estados, const QString &uf);
    int escolheCidade(QComboBox *cidades, const QString &nome);

    // Fee rows of districts (one status) whose name holds every word of the filter or
    // whose fee holds the text; columns of ColunaEntregaBairro.
    void leEntregaBairros(const QString &filtro, int status, QSqlQueryModel *modelo);
    // The served districts on the districts tab, the switched-off ones on the prices tab.
    void MostraAtendido();
    void MostraPrecoEntrega();

    // Served streets (one status) whose name or district holds the text; columns of
    // ColunaEntregaRua.
    bool leEntregaRuas(const QString &filtro, int status, QSqlQueryModel *modelo);
    void MostraRuas();
    // The city's streets in the postal base that hold the text.
    void leRuasBase(const QString &filtro, int cidade, QSqlQueryModel *modelo);
    void mostraRuasCidade();
    void releRuas(const QString &filtro, int statusAtivas);

    // The price file "precoentrega.csv" of the listed districts or streets.
    // Asks the folder and opens its price file for the listed rows; false (after telling
    // why, when there is something to tell) when there is nothing to write.
    bool abrirPrecoEntrega(QSqlQueryModel *lista, QFile *arquivo);
    // Where a price file and its list keep the row's id, its fee (or km) and reduced fee.
    struct ColunasPreco
    {
        int campos;        // the file's width
        int id;            // file column of the id
        int valor;         // file column of the fee (km)
        int reduzido;      // file column of the reduced fee
        int idLista;       // list column of the id
        int valorLista;    // list column of the stored fee (km)
        int reduzidoLista; // list column of the stored reduced fee
    };
    // Asks, reads the chosen price file into the model and returns (file row, id) of the
    // listed rows it changes; empty (after telling why) when there are none.
    QList<QPair<int, int>> lerPrecoEntrega(QSqlQueryModel *lista, QStandardItemModel *arquivo,
                                           const ColunasPreco &colunas);
    void terminaPrecoEntrega(bool ok, const QString &erro);
};

namespace EntregaInterno {

// Holds the window's search timer off while a slot waits on a box, a keypad or the
// platform, so that no list is re-read under the slot's feet.
class Ocupado
{
public:
    explicit Ocupado(DadosEntrega *dados) : m_dados(dados) { ++m_dados->m_ocupado; }
    ~Ocupado() { --m_dados->m_ocupado; }
    Ocupado(const Ocupado &) = delete;
    Ocupado &operator=(const Ocupado &) = delete;

private:
    DadosEntrega *m_dados;
};

// The columns of the price file "precoentrega.csv" of the served districts, as written.
namespace ColunaArquivoBairros {
enum : int { Id, Bairro, Cidade, Valor, Percentual, Extra, Reduzida, Quantas };
} // namespace ColunaArquivoBairros

// The columns of the price file "precoentrega.csv" of the served streets, as written.
namespace ColunaArquivoRuas {
enum : int { Id, Rua, Bairro, Cidade, Km, Reduzida, Quantas };
} // namespace ColunaArquivoRuas

extern const char *const kErroGravacao;
extern const char *const kPrecos;
extern const char *const kConfiraDados;

// A missing cell (a short row) reads as an empty text.
QString celulaCsv(const QStandardItemModel *m, int linha, int coluna);
bool ehNumero(const QString &texto);
// Price files take "," or "." as the decimal separator.
double numeroArquivo(const QString &texto);
// A stored number as the database gives it: its shortest form, with a point.
QString curto(const QVariant &v);
QString abrirCsv(QWidget *janela, const QString &titulo);

} // namespace EntregaInterno
