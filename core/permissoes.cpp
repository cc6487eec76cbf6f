/*
 * Decides whether the logged-in user may do an action. REGRAS maps each Acao to a bit mask of
 * Papel roles and a refusal phrase, and papelPode tests a role bit against that mask. When the
 * logged-in role is not enough, autorizar falls back to a manager approval kept in one
 * process-wide record. registrarAprovacao fills that record for the current login and
 * esquecerAprovacao clears it, both under the same mutex autorizar takes, so a worker thread never
 * reads half an approval.
 */
#include "core/permissoes.h"

#include "core/globais.h"
#include "core/relogio.h"
#include "core/sessao.h"

#include <QMutex>

namespace {

constexpr int ADMIN = static_cast<int>(Papel::Admin);
constexpr int GERENCIA = static_cast<int>(Papel::Admin) | static_cast<int>(Papel::Gerente);
constexpr int CAIXA = static_cast<int>(Papel::Caixa);

struct Regra
{
    Acao acao;
    int papeis;
    const char *oQue; // completes "Você não tem permissão para "
};

// One row per action: the roles the windows already open it to.
const Regra REGRAS[] = {
    {Acao::GerirUsuarios, GERENCIA, "cadastrar ou alterar usuários"},
    {Acao::AprovarCaixa, GERENCIA, "aprovar a prestação de contas do caixa"},
    {Acao::CancelarPedido, GERENCIA, "cancelar pedidos"},
    {Acao::AlterarMesa, GERENCIA | CAIXA, "alterar ou apagar itens e mesas"},
    {Acao::AlterarMesaComSenha, GERENCIA, "alterar ou apagar itens e mesas sem a senha de um gerente"},
    {Acao::AlterarPrecos, GERENCIA, "alterar preços"},
    {Acao::AlterarCardapio, ADMIN, "alterar o cardápio"},
    {Acao::ConcederDesconto, GERENCIA, "conceder descontos"},
    {Acao::GerirVouchers, GERENCIA, "cadastrar ou apagar vouchers"},
    {Acao::GerirCupons, GERENCIA, "cadastrar, alterar ou apagar cupons de desconto"},
    {Acao::ConfigurarLoja, GERENCIA, "alterar a configuração da loja"},
    {Acao::ConfigurarImpressoras, GERENCIA, "alterar a configuração das impressoras"},
    {Acao::ConfigurarFiscal, GERENCIA, "alterar a configuração fiscal"},
    {Acao::ContasAPagar, GERENCIA, "lançar, pagar ou apagar contas a pagar"},
    {Acao::AjustarEstoque, GERENCIA, "ajustar o estoque"},
    {Acao::ContaEmAbertoComSenha, GERENCIA, "deixar contas em aberto sem a senha de um gerente"},
    {Acao::AlterarTaxasEntrega, GERENCIA, "alterar a área e as taxas de entrega"},
    {Acao::DefinirFundoCaixa, GERENCIA, "alterar o fundo de troco do caixa"},
    {Acao::DesbloquearCliente, GERENCIA, "desbloquear clientes"},
};

// Linear search of REGRAS. An action with no row gets a rule whose mask is 0, so papelPode refuses
// it for every role and recusa ends in "fazer isso".
const Regra &regra(Acao acao)
{
    for (const Regra &r : REGRAS)
        if (r.acao == acao)
            return r;
    static const Regra nenhuma{acao, 0, "fazer isso"};
    return nenhuma;
}

struct Aprovacao
{
    int idUsuario = 0;
    QString nome;
    int tipo = 0;
    int idLogado = 0; // the login it was given under
    qint64 ultimoUso = 0;
};
// Written on the GUI thread; a service may run on a worker of a window (a long import) and
// read it there.
QMutex &trava()
{
    static QMutex m;
    return m;
}
Aprovacao &aprovacao()
{
    static Aprovacao a;
    return a;
}

} // namespace

int Permissoes::papeis(Acao acao)
{
    return regra(acao).papeis;
}

// A role is one bit and a rule is an OR of bits. Caixa (4) against AlterarMesa's 1|2|4 gives 4, so
// it is allowed; against AlterarPrecos's 1|2 it gives 0, so it is refused.
bool Permissoes::papelPode(int tipo, Acao acao)
{
    return (tipo & papeis(acao)) != 0;
}

QString Permissoes::recusa(Acao acao)
{
    return QString::fromUtf8("Você não tem permissão para %1.").arg(QString::fromUtf8(regra(acao).oQue));
}

Permissoes::Autorizacao Permissoes::autorizar(Acao acao)
{
    Autorizacao r;
    const Sessao &logado = sessao();
    if (papelPode(logado.tipo, acao)) {
        r.permitida = true;
        r.idUsuario = logado.idUsuario;
        r.nome = logado.nome;
        r.tipo = logado.tipo;
        return r;
    }
    // Only the fallback takes the lock, because the logged-in role's check reads no shared
    // approval.
    QMutexLocker l(&trava());
    Aprovacao &a = aprovacao();
    const qint64 agora = Relogio::agoraSegundos();
    // The approval counts only if one exists, it was given under this same login, no more than
    // validadeAprovacaoSegundos have passed since its last use, the clock has not gone back, and
    // the approver's own role allows the action. Each use renews it: given at 1000 and used at
    // 1500, it lasts until 2100.
    if (a.idUsuario != 0 && a.idLogado == logado.idUsuario && agora - a.ultimoUso <= validadeAprovacaoSegundos
        && agora >= a.ultimoUso && papelPode(a.tipo, acao)) {
        a.ultimoUso = agora;
        r.permitida = true;
        r.idUsuario = a.idUsuario;
        r.nome = a.nome;
        r.tipo = a.tipo;
        r.porSenha = true;
        return r;
    }
    r.mensagem = recusa(acao);
    return r;
}

void Permissoes::registrarAprovacao(int id, const QString &nome, int tipo)
{
    QMutexLocker l(&trava());
    Aprovacao &a = aprovacao();
    a.idUsuario = id;
    a.nome = nome;
    a.tipo = tipo;
    // Records who was logged in when the approval was given, so after a switch of user the
    // idLogado test fails.
    a.idLogado = sessao().idUsuario;
    a.ultimoUso = Relogio::agoraSegundos();
}

void Permissoes::esquecerAprovacao()
{
    QMutexLocker l(&trava());
    aprovacao() = Aprovacao();
}
