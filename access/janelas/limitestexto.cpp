/*
 * Limits the length of named line edits in chosen windows to the size of the database column each
 * one fills. One application-wide event filter watches for windows being shown; when a window's
 * class name is a key of formularios, aplicar finds each listed line edit by object name and sets
 * its maximum length from tamanho. tamanho reads all column limits once for each database name and
 * keeps them. Each window is handled on its first show only and forgotten when destroyed.
 */
#include "access/janelas/limitestexto.h"

#include "data/qu_geral.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSet>

namespace LimitesTexto {

const QHash<QString, QList<Campo>> &formularios()
{
    // Keys are class names as metaObject reports them; each entry gives a line edit's object name,
    // then its table and column. The same object name can map to different columns in different
    // windows.
    static const QHash<QString, QList<Campo>> f = {
        {"Menu", {{"lineEdit_menu", "menu", "itemmenu"}}},
        {"Cardapio",
         {{"lineEdit_nome", "item", "item_nome"},
          {"lineEdit_descr", "item", "item_descricao"},
          {"lineEdit_id", "preco", "id"},
          {"lineEdit_cbarras", "preco", "cbarraspreco"}}},
        {"Produto",
         {{"lineEdit_tipo", "tipo", "tipo"},
          {"lineEdit_desctamanho", "tamanho", "tamanho"},
          {"lineEdit_codpdv", "tamanho", "codpdv"},
          {"lineEdit_nomeitem", "item", "item_nome"},
          {"lineEdit_descricaoitem", "item", "item_descricao"}}},
        {"Impressoras",
         {{"lineEdit_printername", "impressoras", "nome_sistema"},
          {"lineEdit_path", "impressoras", "path"},
          {"lineEdit_hostname", "impressoras", "hostname"}}},
        {"Userinfo",
         {{"lineEdit_user", "usuario", "username"},
          {"lineEdit_nome", "usuario", "nome"},
          {"lineEdit_fone", "usuario", "fone"},
          {"lineEdit_idtelegram", "usuario", "email"}}},
        {"ModoPag",
         {{"lineEdit_descricao", "modo_pag", "modo_pagamento"},
          {"lineEdit_flag", "bandeira_cartaocredito", "nomebandeira"}}},
        {"ConfigMesas", {{"lineEdit_nome", "defmesa", "nummesa"}, {"lineEdit_apelido", "defmesa", "apelido"}}},
        {"Estabelecimento",
         {{"lineEdit_nomeloja", "loja", "nome"},
          {"lineEdit_nomerua", "loja", "endereco"},
          {"lineEdit_numero", "loja", "numero"},
          {"lineEdit_cnpj", "loja", "cnpj"},
          {"lineEdit_inscrest", "loja", "inscrest"},
          {"lineEdit_inscrmunic", "loja", "inscrmunicipal"},
          {"lineEdit_site", "loja", "site"},
          {"lineEdit_facebook", "loja", "facebook"},
          {"lineEdit_coord", "loja", "coord"},
          {"lineEdit_horarioAbertura", "loja", "hora_abertura"}}},
        {"Cliente",
         {{"lineEdit_nome", "cliente", "nome"},
          {"lineEdit_fone", "cliente", "fone"},
          {"lineEdit_celular", "cliente", "celular"},
          {"lineEdit_email", "cliente", "email"},
          {"lineEdit_obs", "cliente", "obscliente"},
          {"lineEdit_rg", "cliente", "rg"},
          {"lineEdit_numero", "endereco", "numero"},
          {"lineEdit_bloco", "endereco", "bloco"},
          {"lineEdit_numapto", "endereco", "apto"},
          {"lineEdit_numruacondo", "endereco", "numruacondo"}}},
        {"Fornecedor", {{"lineEdit_cnpj", "fornecedor", "cnpj"}, {"lineEdit_inscr_est", "fornecedor", "insc_est"}}},
        {"Despesas", {{"lineEdit_novo", "itemdespesa", "descricao"}}},
        {"InserirRuas", {{"lineEdit_rua", "log_logradouro", "log_no"}, {"lineEdit_bairro", "log_bairro", "bai_no"}}},
        {"Condominio", {{"lineEdit_nome", "condominio", "nome_condo"}, {"lineEdit_numero", "condominio", "numero"}}},
        {"NovoCondominio",
         {{"lineEdit_nomecondo", "condominio", "nome_condo"}, {"lineEdit_numero", "condominio", "numero"}}},
    };
    return f;
}

namespace {

class Filtro : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Only Show events of top-level windows count; child widgets being shown do not trigger
        // this.
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (w->isWindow() && !aplicados.contains(w)
                && formularios().contains(QLatin1String(w->metaObject()->className()))) {
                aplicados.insert(w);
                // Forgetting a destroyed window lets a later window created at the same address be
                // handled again.
                connect(w, &QObject::destroyed, this, [this, w] { aplicados.remove(w); });
                aplicar(w);
            }
        }
        // Returning false passes every event on to its target unchanged.
        return false;
    }

private:
    QSet<QWidget *> aplicados;
};

} // namespace

int tamanho(const QString &tabela, const QString &coluna)
{
    // The cache is keyed by the default connection's database name, so opening another database
    // loads that database's limits.
    static QHash<QString, QHash<QString, int>> porBanco;
    const QString banco = QSqlDatabase::database().databaseName();
    auto it = porBanco.find(banco);
    if (it == porBanco.end()) {
        QHash<QString, int> t;
        // A failed read is not cached, so the next call tries again; 0 means no limit and aplicar
        // leaves the line edit as it is.
        if (!QueryUtility::Geral::LerLimitesTexto(&t))
            return 0;
        it = porBanco.insert(banco, t);
    }
    // The key is lowercased "table.column", e.g. "loja.cnpj"; a column with no entry gives 0.
    return it->value(tabela.toLower() + QLatin1Char('.') + coluna.toLower());
}

void aplicar(QWidget *janela)
{
    const auto campos = formularios().value(QLatin1String(janela->metaObject()->className()));
    for (const Campo &c : campos) {
        auto *caixa = janela->findChild<QLineEdit *>(QLatin1String(c.caixa));
        // A line edit missing from the window is skipped without asking for its limit.
        const int n = caixa ? tamanho(QLatin1String(c.tabela), QLatin1String(c.coluna)) : 0;
        if (n > 0)
            caixa->setMaxLength(n);
    }
}

void instalar(QCoreApplication *app)
{
    // The filter is parented to the application, so it lives as long as the application does.
    app->installEventFilter(new Filtro(app));
}

} // namespace LimitesTexto
