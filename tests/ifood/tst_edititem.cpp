// The iFood item editor: filled from the local menu or from an iFood entry, and what its
// save puts on the wire (multipart captured by the loopback iFood).
#include "core/janelas/dialogos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "ifood/cliente.h"
#include "ifood/catalogo.h"
#include "ifood/janelas/ifoodedititem.h"
#include "support/bancoteste.h"
#include "support/falsoifood.h"
#include "support/widgets.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QStringList SEMANA{"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
const char *const CAIXAS_DIAS[] = {"checkBox_dom_2", "checkBox_seg_2", "checkBox_ter_2", "checkBox_qua_2",
                                   "checkBox_qui_2", "checkBox_sex_2", "checkBox_sab_2"};

QString texto(QWidget &w, const char *nome)
{
    return filho<QLineEdit>(w, nome)->text();
}

// The boxes ticked, as iFood names the days.
QStringList diasMarcados(QWidget &w)
{
    QStringList r;
    for (int d = 0; d < 7; ++d)
        if (filho<QCheckBox>(w, CAIXAS_DIAS[d])->isChecked())
            r << SEMANA.at(d);
    return r;
}

// The user picks an entry: the combo's own signal, as a click would send it.
void escolher(IfoodEditItem &w, int linha)
{
    auto *combo = filho<QComboBox>(w, "comboBox_filtroItem");
    combo->setCurrentIndex(linha);
    emit combo->activated(linha);
}

QJsonObject preco(double valor, bool promocao, double original = 0)
{
    QJsonObject p{{"value", valor}, {"promotional", promocao}};
    if (promocao)
        p.insert("originalValue", original);
    return p;
}

} // namespace

class TstEditItem : public QObject
{
    Q_OBJECT
    CertificadoTeste m_cert;
    FalsoIfood *m_ifood = nullptr;
    BancoTeste m_banco;
    QTemporaryDir m_dir;
    QString m_foto;
    QStringList m_escolhas; // what the file chooser answers, in order

    // The single sku request sent, with its parts.
    PedidoHttp envio()
    {
        const QList<PedidoHttp> p = m_ifood->pedidosCom(QStringLiteral("/v1.0/"));
        if (p.size() != 1)
            qWarning() << "pedidos de sku:" << p.size();
        return p.value(0);
    }
    static QJsonObject sku(const PedidoHttp &p) { return QJsonDocument::fromJson(p.partes().value(0).corpo).object(); }

private slots:
    void initTestCase()
    {
        QString erro;
        m_ifood = FalsoIfood::criar(m_cert, this, &erro);
        QVERIFY2(m_ifood, qPrintable(erro));
        m_foto = m_dir.filePath("pizza.jpg");
        QImage img(16, 16, QImage::Format_RGB32);
        img.fill(Qt::darkRed);
        QVERIFY(img.save(m_foto, "JPG"));
        setSeletorArquivo([this](QWidget *, const QString &titulo, const QString &, const QString &filtro) {
            if (titulo != QLatin1String("Abrir Jpeg file") || filtro != QLatin1String("JPG (*.jpg)"))
                qWarning() << "seletor:" << titulo << filtro;
            return m_escolhas.isEmpty() ? QString() : m_escolhas.takeFirst();
        });
    }

    void cleanupTestCase() { setSeletorArquivo(nullptr); }

    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // An entry of the drinks section whose price row is gone.
        QVERIFY(BancoTeste::exec("insert into cardapio (id_cardapio, id_menu, id_preco, ativo) values (5, 2, 99, 1)"));
        // Sections come by kind; a kind of its own keeps "Pizzas" first.
        QVERIFY(BancoTeste::exec("update menu set tipomenu=3 where id_menu=2"));
        m_ifood->limpar();
        m_ifood->esquecerRespostas();
        m_ifood->fixar("POST", "/oauth/token", FalsoIfood::json(QByteArray("{\"access_token\":\"tk-pos\"}")));
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa-1"); });
        Ifood::cliente().hostname = sessao().estacao;
        Ifood::cliente().ativo = true;
        configuracoes().ifoodVersaoApi = QStringLiteral("4"); // the editor uses the POS API all the same
        Ifood::cliente().merchantId = QStringLiteral("m-9");
        Ifood::cliente().token = QStringLiteral("tk-merchant");
        Ifood::esquecerTokenCatalogo();
        m_escolhas.clear();
    }

    void cleanup() { m_banco.destruir(); }

    // A new window lists the first section's entries and fills nothing; saving at once
    // is refused.
    void janelaNova()
    {
        IfoodEditItem w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Item iFood"));
        QCOMPARE(filho<QLabel>(w, "label_nomeItem")->text(), QString());
        QCOMPARE(filho<QPushButton>(w, "pushButton_item")->text(), QStringLiteral("Novo"));
        QCOMPARE(filho<QComboBox>(w, "comboBox_itemMenu")->currentText(), QStringLiteral("Pizzas"));
        auto *entradas = filho<QComboBox>(w, "comboBox_filtroItem");
        QCOMPARE(entradas->count(), 2);
        QCOMPARE(entradas->currentText(), QStringLiteral("Calabresa"));
        QCOMPARE(texto(w, "lineEdit_nomeItem_2"), QString());
        QVERIFY(!filho<QLineEdit>(w, "lineEdit_id_2")->isEnabled());
        QVERIFY(!filho<QLineEdit>(w, "lineEdit_precoOriginal_2")->isEnabled());
        QCOMPARE(diasMarcados(w), QStringList());

        RespondeDialogos respostas;
        filho<QPushButton>(w, "pushButton_item")->click();
        QCOMPARE(respostas.titulos(), QStringList{"Editar item"});
        QCOMPARE(respostas.textos(), QStringList{"ID Vazio!!!"});
        QCOMPARE(m_ifood->pedidos().size(), 0);
        QCOMPARE(w.result(), 0);
        QCOMPARE(w.getItem(), QString());
    }

    // The combos answer the user only: a change by program runs nothing, choosing the
    // current entry again runs it again.
    void selecaoPeloUsuario()
    {
        IfoodEditItem w;
        auto *entradas = filho<QComboBox>(w, "comboBox_filtroItem");
        entradas->setCurrentIndex(1);
        QCOMPARE(texto(w, "lineEdit_nomeItem_2"), QString());
        emit entradas->activated(1);
        QCOMPARE(texto(w, "lineEdit_nomeItem_2"), QStringLiteral("Mussarela"));
        filho<QLineEdit>(w, "lineEdit_nomeItem_2")->setText("mudado");
        emit entradas->activated(1);
        QCOMPARE(texto(w, "lineEdit_nomeItem_2"), QStringLiteral("Mussarela"));

        // Another section: its entries, in name order; one without a price shows zero.
        auto *secoes = filho<QComboBox>(w, "comboBox_itemMenu");
        const int bebidas = secoes->findText("Bebidas");
        secoes->setCurrentIndex(bebidas);
        emit secoes->activated(bebidas);
        QCOMPARE(entradas->count(), 2);
        QCOMPARE(entradas->currentIndex(), 0);
        escolher(w, 0);
        QCOMPARE(texto(w, "lineEdit_id_2"), QString());
        QCOMPARE(texto(w, "lineEdit_precoPreco_2"), QStringLiteral("0.00"));
        escolher(w, 1);
        QCOMPARE(texto(w, "lineEdit_id_2"), QStringLiteral("201"));
        QCOMPARE(texto(w, "lineEdit_precoPreco_2"), QStringLiteral("6.00"));
    }

    // A new item from the local menu: strings for order and price, the seven days, no
    // photo even when one was chosen; its code and order go back to the caller.
    void novoItem()
    {
        IfoodEditItem w;
        w.setTitulo("CAT1", "Pizzas");
        QCOMPARE(filho<QLabel>(w, "label_nomeItem")->text(), QStringLiteral("CAT1 Pizzas"));
        escolher(w, 0);
        QCOMPARE(texto(w, "lineEdit_nomeItem_2"), QStringLiteral("Calabresa"));
        QCOMPARE(texto(w, "lineEdit_descricaoItem_2"), QStringLiteral("Calabresa, cebola e azeitona"));
        QCOMPARE(texto(w, "lineEdit_id_2"), QStringLiteral("101"));
        QCOMPARE(texto(w, "lineEdit_precoPreco_2"), QStringLiteral("45.90"));
        QCOMPARE(diasMarcados(w), SEMANA);
        filho<QLineEdit>(w, "lineEdit_ordem_2")->setText("03");
        m_escolhas << m_foto;
        filho<QPushButton>(w, "pushButton_foto")->click();

        filho<QPushButton>(w, "pushButton_item")->click();
        const PedidoHttp p = envio();
        QCOMPARE(p.metodo, QByteArray("POST"));
        QCOMPARE(p.caminho, QByteArray("/v1.0/skus"));
        QCOMPARE(p.cabecalhos.value("authorization"), QByteArray("bearer tk-pos"));
        QCOMPARE(p.partes().size(), 1);
        QJsonArray dias;
        for (const QString &d : SEMANA)
            dias.append(QJsonObject{{"dayOfWeek", d}});
        const QJsonObject esperado{{"merchantId", "m-9"},
                                   {"externalCode", "101"},
                                   {"name", "Calabresa"},
                                   {"description", "Calabresa, cebola e azeitona"},
                                   {"order", "03"},
                                   {"availability", "AVAILABLE"},
                                   {"price", QJsonObject{{"value", "45.90"}, {"promotional", false}}},
                                   {"schedules", dias}};
        QCOMPARE(sku(p), esperado);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(w.getItem(), QStringLiteral("101"));
        QCOMPARE(w.getResult(), QStringLiteral("03"));
        QCOMPARE(Ifood::cliente().token, QStringLiteral("tk-merchant"));
    }

    // The promotion: the typed price is the promotional one and the old one goes as
    // "originalValue"; off again, the old price comes back.
    void promocao()
    {
        IfoodEditItem w;
        escolher(w, 1);
        auto *promo = filho<QCheckBox>(w, "checkBox_promocaoPreco_2");
        promo->click();
        QCOMPARE(texto(w, "lineEdit_precoOriginal_2"), QStringLiteral("42.50"));
        QCOMPARE(texto(w, "lineEdit_precoPreco_2"), QString());
        promo->click();
        QCOMPARE(texto(w, "lineEdit_precoPreco_2"), QStringLiteral("42.50"));
        QCOMPARE(texto(w, "lineEdit_precoOriginal_2"), QString());
        promo->click();
        filho<QLineEdit>(w, "lineEdit_precoPreco_2")->setText("39,9"); // sent as typed
        filho<QCheckBox>(w, "checkBox_ter_2")->setChecked(false);
        filho<QPushButton>(w, "pushButton_item")->click();
        const QJsonObject s = sku(envio());
        QCOMPARE(s.value("price").toObject(),
                 (QJsonObject{{"value", "39,9"}, {"promotional", true}, {"originalValue", "42.50"}}));
        QCOMPARE(s.value("schedules").toArray().size(), 6);
    }

    // "Limpar" with the promotion on unticks it without moving prices; once the entry is
    // chosen again the save carries no promotion. With no day ticked, no schedule.
    void limparComPromocao()
    {
        IfoodEditItem w;
        escolher(w, 0);
        filho<QCheckBox>(w, "checkBox_promocaoPreco_2")->click();
        filho<QPushButton>(w, "pushButton_limparItem")->click();
        QVERIFY(!filho<QCheckBox>(w, "checkBox_promocaoPreco_2")->isChecked());
        QCOMPARE(texto(w, "lineEdit_precoOriginal_2"), QStringLiteral("45.90"));
        QCOMPARE(texto(w, "lineEdit_id_2"), QString());
        escolher(w, 1);
        for (const char *c : CAIXAS_DIAS)
            filho<QCheckBox>(w, c)->setChecked(false);
        filho<QPushButton>(w, "pushButton_item")->click();
        const QJsonObject s = sku(envio());
        QCOMPARE(s.value("price").toObject(), (QJsonObject{{"value", "42.50"}, {"promotional", false}}));
        QCOMPARE(s.value("schedules"), QJsonValue(QJsonArray()));
    }

    // An existing entry: its data shown; the change goes by PATCH under its external
    // code, with the photo, to the sku or to its option group.
    void alteracao_data()
    {
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<QString>("caminho");
        // clang-format off
        QTest::newRow("item") << QString() << "/v1.0/skus/P%2001";
        QTest::newRow("complemento") << "G1" << "/v1.0/option_groups/G1/skus/P%2001";
        // clang-format on
    }
    void alteracao()
    {
        QFETCH(QString, grupo);
        QFETCH(QString, caminho);
        IfoodEditItem w;
        const QJsonArray horarios{QJsonObject{{"dayOfWeek", "MONDAY"}, {"beginHour", "18:00"}},
                                  QJsonObject{{"dayOfWeek", "FRIDAY"}}, QJsonObject{{"dayOfWeek", "monday"}}};
        w.setItem("P 01", "Calabresa", "Boa", "4", QJsonObject{{"availability", "UNAVAILABLE"}}, preco(12.5, true, 15),
                  horarios, grupo);
        QCOMPARE(filho<QPushButton>(w, "pushButton_item")->text(), QStringLiteral("ALTERAR"));
        QCOMPARE(filho<QLabel>(w, "label_nomeItem")->text(), QStringLiteral("P 01 Calabresa"));
        QVERIFY(!filho<QComboBox>(w, "comboBox_itemMenu")->isEnabled());
        QVERIFY(!filho<QComboBox>(w, "comboBox_filtroItem")->isEnabled());
        QCOMPARE(filho<QComboBox>(w, "comboBox_disponivel_2")->currentData().toString(), QStringLiteral("UNAVAILABLE"));
        QCOMPARE(texto(w, "lineEdit_precoPreco_2"), QStringLiteral("12.50"));
        QCOMPARE(texto(w, "lineEdit_precoOriginal_2"), QStringLiteral("15.00"));
        QVERIFY(filho<QCheckBox>(w, "checkBox_promocaoPreco_2")->isChecked());
        QVERIFY(!filho<QLineEdit>(w, "lineEdit_precoOriginal_2")->isEnabled());
        QCOMPARE(diasMarcados(w), (QStringList{"MONDAY", "FRIDAY"}));

        m_escolhas << m_foto;
        filho<QPushButton>(w, "pushButton_foto")->click();
        RespondeDialogos respostas;
        filho<QPushButton>(w, "pushButton_item")->click();
        QCOMPARE(respostas.quantidade(), 0);
        const PedidoHttp p = envio();
        QCOMPARE(p.metodo, QByteArray("PATCH"));
        QCOMPARE(QString::fromLatin1(p.caminho), caminho);
        const QList<ParteHttp> partes = p.partes();
        QCOMPARE(partes.size(), 2);
        QCOMPARE(partes[1].nome, QByteArray("file"));
        QVERIFY(partes[1].nomeArquivo.isEmpty());
        QCOMPARE(partes[1].cabecalhos.value("content-type"), QByteArray("image/jpeg"));
        QFile f(m_foto);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(partes[1].corpo, f.readAll());
        const QJsonObject s = sku(p);
        QCOMPARE(s.value("externalCode").toString(), QStringLiteral("P 01"));
        QCOMPARE(s.value("availability").toString(), QStringLiteral("UNAVAILABLE"));
        QCOMPARE(s.value("price").toObject(),
                 (QJsonObject{{"value", "12.50"}, {"promotional", true}, {"originalValue", "15.00"}}));
        QCOMPARE(w.getItem(), QString()); // a change creates nothing to link
        QCOMPARE(w.getResult(), QString());
    }

    // An entry with an availability the window does not know, and without schedules.
    void entradaIncomum()
    {
        IfoodEditItem w;
        w.setItem("A01", "Borda", "", "", QJsonObject{{"availability", "PAUSED"}}, QJsonValue(), QJsonArray(),
                  QString());
        QCOMPARE(filho<QComboBox>(w, "comboBox_disponivel_2")->currentIndex(), -1);
        QCOMPARE(texto(w, "lineEdit_precoPreco_2"), QStringLiteral("0.00"));
        QCOMPARE(diasMarcados(w), SEMANA);
        // A photo chosen and then the dialog cancelled: no photo.
        m_escolhas << m_foto << QString();
        filho<QPushButton>(w, "pushButton_foto")->click();
        filho<QPushButton>(w, "pushButton_foto")->click();
        filho<QPushButton>(w, "pushButton_item")->click();
        const PedidoHttp p = envio();
        QCOMPARE(p.partes().size(), 1);
        QCOMPARE(sku(p).value("availability"), QJsonValue(QJsonValue::Null));
    }

    // iFood refuses, or there is no token at this station: the user is told, and a new
    // item's code is not handed back (nothing will be linked to it).
    void falhas_data()
    {
        QTest::addColumn<bool>("edicao");
        QTest::addColumn<bool>("outraEstacao");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("criação recusada") << false << false << "Erro no iFood para criação do item";
        QTest::newRow("criação sem token") << false << true << "Erro no iFood para criação do item";
        QTest::newRow("alteração recusada") << true << false << "Erro no iFood para edição do item";
        QTest::newRow("alteração sem token") << true << true << "Erro no iFood para edição do item";
    }
    void falhas()
    {
        QFETCH(bool, edicao);
        QFETCH(bool, outraEstacao);
        QFETCH(QString, mensagem);
        if (outraEstacao)
            alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa-2"); });
        m_ifood->fixar("POST", "/v1.0/skus", FalsoIfood::json(QByteArray("{\"message\":\"invalid\"}"), 400));
        m_ifood->fixar("PATCH", "/v1.0/skus/101", FalsoIfood::vazio(500));
        IfoodEditItem w;
        if (edicao)
            w.setItem("101", "Calabresa", "", "1", QJsonObject(), preco(1, false), QJsonArray(), QString());
        else
            escolher(w, 0);
        RespondeDialogos respostas;
        filho<QPushButton>(w, "pushButton_item")->click();
        QCOMPARE(respostas.titulos(), QStringList{"Editar item"});
        QCOMPARE(respostas.textos(), QStringList{mensagem});
        QCOMPARE(w.getItem(), QString());
        QCOMPARE(w.getResult(), QString());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(m_ifood->pedidosCom("/v1.0/").size(), outraEstacao ? 0 : 1);
    }
};

QTEST_MAIN(TstEditItem)
#include "tst_edititem.moc"
