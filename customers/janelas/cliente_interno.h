// What the customer window and its parts (the customer list, the street search) share:
// the customer and address being worked on, the fee of the address and how it was found,
// the lists' models and the count that holds the search tick off.
#pragma once

#include "core/dinheiro.h"
#include "delivery/taxaentrega.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <optional>

class Login;
class QDialog;
class QSqlQueryModel;
namespace Ui {
class Cliente;
}

struct DadosCliente
{
    QDialog *janela = nullptr; // parent of the boxes; closed with the pick
    Ui::Cliente *ui = nullptr;
    Login *conexao = nullptr;
    QSqlQueryModel *modelClientes = nullptr;
    QSqlQueryModel *modelEnderecos = nullptr;
    QSqlQueryModel *modelRuasCondominio = nullptr;
    QSqlQueryModel *modelEstados = nullptr;
    QSqlQueryModel *modelCidades = nullptr;
    QSqlQueryModel *modelRuas = nullptr;
    QSqlQueryModel *modelLoja = nullptr;
    int idCliente = 0;
    int idEndereco = 0;
    // The key of the last save whose outcome is not known (its answer was lost), for the
    // customer and address it saved: the next press on them carries it.
    QString chaveGravacao;
    QPair<int, int> alvoChave;
    QString cidade;
    QString uf;
    int locNu = 0;
    int baiNu = 0;
    int logNu = 0;
    // The customer's edicao as the list read it with the customer shown (-1: none shown).
    int edicaoCliente = -1;
    int idCondominio = 0;
    int idRuaCondo = 0;
    qint64 nascimento = 0;
    std::optional<Dinheiro> taxaEntrega;
    Dinheiro taxaExtra;
    Dinheiro valorKm;
    double distancia = -1;
    Dinheiro taxaMinima;
    double km = -1;
    // The texts the search tick last ran.
    QString procuraNome;
    QString procuraEndereco;
    QString procuraBairroTexto;
    QString procuraCondo;
    QString procuraCep;
    QString rg;
    QString cpf;
    QString coordenadas;
    QString textoKm;
    int idClienteEscolhido = 0;
    int idEnderecoEscolhido = 0;
    int arredondamento = 0;
    std::optional<Dinheiro> taxaEscolhida;
    bool enderecoSelecionado = false;
    QString nome;
    QString celular;
    QString fone;
    QString rua;
    QString numero;
    QString bairro;
    QString valorConfig;
    QString baseCep;
    // The fee of the address without the building or condominium extra.
    std::optional<Dinheiro> taxaBase;
    // The address was typed by hand (no street of a postal base) in a district served by
    // name: it saves like a chosen street.
    bool bairroDigitado = false;
    RegraTaxaKm regraKm;
    int ocupado = 0;

    QSqlDatabase banco() const;
    bool porBairro() const;
    bool confeccao() const;
    QString chaveMapa() const;
    // The store as the distance service's origin: its coordinates without blanks, else
    // its address.
    QString origemDistancia() const;
    // Asks the platform for the road distance from the store (a refusal is shown); the
    // second gives the distance in km, -1 when none came back, with a notice meanwhile.
    QJsonDocument pedeDistanciaLoja(const QString &destino);
    double consultaDistancia(const QString &destino);
    // The abbreviation of a state given by name; the text itself when it is an
    // abbreviation already; empty when unknown.
    QString ufDoEstado(const QString &estado) const;
    // A fee as the settings and the fee tables give it, where below 0 is none.
    static std::optional<Dinheiro> taxaDe(double valor);
    std::optional<Dinheiro> calculaTaxaKm(double km) const;
    std::optional<Dinheiro> somaExtraCondo(int bai_nu, std::optional<Dinheiro> taxa) const;
    std::optional<Dinheiro> procuraBairro(int bai_nu, const QString &cep);
    // The key of the one served district of the city whose name is the text (case and
    // accents aside), with its fee; 0 when none or more than one has it.
    int bairroServidoPorNome(const QString &nome, int cidade, Dinheiro *valor) const;
    // The address of a row of the addresses list (ColunaEnderecoCliente) is still served.
    bool ChecaEndereco(int linha, QSqlQueryModel *model);
    // The fee becomes the base fee of the address plus its building or condominium extra
    // (a missing base fee stays missing), and is shown.
    void aplicaTaxa();
    void mostraTaxa();
    bool updateKm(int logNu, const QString &km);
    void lerEnderecosCliente(int id);
    // The customer search of the list (at most 20 rows).
    void procuraCliente(const QString &procura);
    void LimparEndereco(bool flag);
    void LimparCliente(bool flag);
    // "Limpar": no customer and no address shown.
    void limparFicha();
};

namespace ClienteInterno {

// While a slot waits (a box, a keypad, another window, a distance reply) the search
// tick is served by the nested event loop; it must not change the lists or the fee
// under the slot, so it does nothing until the slot returns.
class Ocupado
{
public:
    explicit Ocupado(DadosCliente *d) : m_d(d) { ++m_d->ocupado; }
    ~Ocupado() { --m_d->ocupado; }
    Ocupado(const Ocupado &) = delete;
    Ocupado &operator=(const Ocupado &) = delete;

private:
    DadosCliente *m_d;
};

// A birthday nobody entered (0) shows the empty day and month, not the epoch's date.
inline QString textoAniversario(qint64 nascimento)
{
    return nascimento == 0 ? QStringLiteral("dd/mm")
                           : QDateTime::fromSecsSinceEpoch(nascimento).toString(QStringLiteral("dd/MM"));
}

} // namespace ClienteInterno
