/*
 * A form for creating or changing one iFood item or complement. Opened fresh, it fills from the
 * local menu: choosing a menu loads its dishes, and choosing a dish copies its name, code and
 * price and checks all seven days. setItem switches to edit mode with values read from iFood and
 * locks the local pickers. The item button builds the item JSON, with the days taken from the
 * boxes in DIAS order, and either creates the item or edits it. The edit goes to an item when
 * idGrupo is empty and to a complement otherwise, and only edits carry the chosen photo.
 */
#include "ifood/janelas/ifoodedititem.h"
#include "ui_ifoodedititem.h"

#include "core/janelas/dialogos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "ifood/cliente.h"
#include "core/utilitarios.h"
#include "data/qu_catalogo.h"
#include "ifood/catalogo.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSqlQueryModel>

namespace {
// Sunday first, as iFood names the days and as the boxes stand.
const char *const DIAS[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

} // namespace

IfoodEditItem::IfoodEditItem(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::IfoodEditItem),
      modelMenus(new QSqlQueryModel(this)),
      modelItens(new QSqlQueryModel(this))
{
    ui->setupUi(this);
    QueryUtility::Catalogo::LerMenus(modelMenus);
    ui->comboBox_itemMenu->setModel(modelMenus);
    ui->comboBox_itemMenu->setModelColumn(ColunaMenus::Nome);
    ui->lineEdit_precoOriginal_2->setEnabled(false);
    ui->lineEdit_id_2->setEnabled(false);
    // The item data holds the availability value sent to iFood, and the text is what the user
    // sees.
    ui->comboBox_disponivel_2->addItem(QString::fromUtf8("Disponível"), QStringLiteral("AVAILABLE"));
    ui->comboBox_disponivel_2->addItem(QString::fromUtf8("Indisponível"), QStringLiteral("UNAVAILABLE"));
    // Loads the first menu's dishes. With no menus the index is invalid and the menu id reads 0.
    on_comboBox_itemMenu_activated(0);
}

IfoodEditItem::~IfoodEditItem()
{
    delete ui;
}

// The order must match DIAS: box d stands for DIAS[d].
QList<QCheckBox *> IfoodEditItem::dias() const
{
    return {ui->checkBox_dom_2, ui->checkBox_seg_2, ui->checkBox_ter_2, ui->checkBox_qua_2,
            ui->checkBox_qui_2, ui->checkBox_sex_2, ui->checkBox_sab_2};
}

void IfoodEditItem::setTitulo(const QString &t, const QString &s)
{
    titulo = t;
    subtitulo = s;
    // setItem later overwrites this label with the id and the name.
    ui->label_nomeItem->setText(QStringLiteral("%1 %2").arg(t, s));
}

void IfoodEditItem::setItem(const QString &id, const QString &nome, const QString &descricao, const QString &ordem,
                            const QJsonValue &item, const QJsonValue &preco, const QJsonArray &horarios,
                            const QString &grupo)
{
    ui->pushButton_item->setText(QStringLiteral("ALTERAR"));
    modoEdicao = true;
    idGrupo = grupo;
    ui->lineEdit_nomeItem_2->setText(nome);
    ui->lineEdit_descricaoItem_2->setText(descricao);
    ui->lineEdit_id_2->setText(id);
    ui->lineEdit_ordem_2->setText(ordem);
    // The local pickers are locked, so choosing a dish cannot replace the edited item's fields.
    ui->comboBox_filtroItem->setEnabled(false);
    ui->comboBox_itemMenu->setEnabled(false);
    ui->label_nomeItem->setText(QStringLiteral("%1 %2").arg(id, nome));

    // An unknown or missing availability gives -1, which leaves the combo empty and makes a save
    // send null.
    ui->comboBox_disponivel_2->setCurrentIndex(
        ui->comboBox_disponivel_2->findData(lerValorTexto(QStringLiteral("availability"), item)));
    const QJsonObject p = preco.toObject();
    ui->lineEdit_precoPreco_2->setText(Dinheiro::reais(p.value(QStringLiteral("value")).toDouble()).texto());
    // A price that is not promotional leaves the promotion box and the original-price field as
    // they were.
    if (lerValorBool(QStringLiteral("promotional"), preco)) {
        ui->lineEdit_precoOriginal_2->setText(
            Dinheiro::reais(p.value(QStringLiteral("originalValue")).toDouble()).texto());
        ui->checkBox_promocaoPreco_2->setChecked(true);
    }

    const QList<QCheckBox *> caixas = dias();
    // No schedules means every day. Otherwise all boxes start cleared, and each listed day is
    // checked; for example, a single MONDAY entry checks only checkBox_seg_2.
    for (int d = 0; d < caixas.size(); ++d)
        caixas.at(d)->setChecked(horarios.isEmpty());
    for (const QJsonValue &h : horarios) {
        const QString dia = h.toObject().value(QStringLiteral("dayOfWeek")).toString();
        for (int d = 0; d < caixas.size(); ++d)
            if (dia == QLatin1String(DIAS[d]))
                caixas.at(d)->setChecked(true);
    }
}

void IfoodEditItem::on_comboBox_itemMenu_activated(int index)
{
    const int idMenu = modelMenus->index(index, ColunaMenus::Id).data().toInt();
    // This refills modelItens. setCurrentIndex does not emit activated, so the fields fill only
    // when the user picks a dish.
    QueryUtility::Catalogo::LerCardapioByIdMenu(idMenu, modelItens);
    ui->comboBox_filtroItem->setModel(modelItens);
    ui->comboBox_filtroItem->setModelColumn(ColunaCardapioMenu::Item);
    ui->comboBox_filtroItem->setCurrentIndex(0);
}

void IfoodEditItem::on_comboBox_filtroItem_activated(int index)
{
    ui->lineEdit_nomeItem_2->setText(modelItens->index(index, ColunaCardapioMenu::Item).data().toString());
    ui->lineEdit_descricaoItem_2->setText(modelItens->index(index, ColunaCardapioMenu::Descricao).data().toString());
    ui->lineEdit_id_2->setText(modelItens->index(index, ColunaCardapioMenu::Codigo).data().toString());
    ui->lineEdit_precoPreco_2->setText(
        Dinheiro::reais(modelItens->index(index, ColunaCardapioMenu::Preco).data().toDouble()).texto());
    // A local dish is offered on every day.
    for (QCheckBox *c : dias())
        c->setChecked(true);
}

void IfoodEditItem::on_pushButton_limparItem_clicked()
{
    ui->lineEdit_id_2->clear();
    ui->lineEdit_ordem_2->clear();
    ui->lineEdit_nomeItem_2->clear();
    ui->lineEdit_descricaoItem_2->clear();
    ui->lineEdit_precoPreco_2->clear();
    ui->checkBox_promocaoPreco_2->setChecked(false);
    ui->pushButton_item->setText(QStringLiteral("Novo"));
}

void IfoodEditItem::on_checkBox_promocaoPreco_2_clicked(bool checked)
{
    // Checking the box moves the typed price to the original field and leaves the price empty for
    // the promotional value. Unchecking it moves the price back.
    if (checked) {
        ui->lineEdit_precoOriginal_2->setText(ui->lineEdit_precoPreco_2->text());
        ui->lineEdit_precoPreco_2->clear();
    } else {
        ui->lineEdit_precoPreco_2->setText(ui->lineEdit_precoOriginal_2->text());
        ui->lineEdit_precoOriginal_2->clear();
    }
}

void IfoodEditItem::on_pushButton_item_clicked()
{
    // -1 means no entry is selected, and availability then goes as null.
    const int disponivel = ui->comboBox_disponivel_2->currentIndex();
    QJsonObject item{
        {QStringLiteral("merchantId"), Ifood::cliente().merchantId},
        {QStringLiteral("availability"),
         disponivel < 0 ? QJsonValue(QJsonValue::Null)
                        : QJsonValue(ui->comboBox_disponivel_2->currentData().toString())},
        {QStringLiteral("name"), ui->lineEdit_nomeItem_2->text()},
        {QStringLiteral("description"), ui->lineEdit_descricaoItem_2->text()},
    };
    const QString codigo = ui->lineEdit_id_2->text();
    // The code becomes externalCode. It is checked only after the object is built, but before
    // anything is sent.
    if (codigo.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Editar item"), QStringLiteral("ID Vazio!!!"));
        return;
    }
    QJsonArray horarios;
    const QList<QCheckBox *> caixas = dias();
    // With no box checked the schedules array goes empty.
    for (int d = 0; d < caixas.size(); ++d)
        if (caixas.at(d)->isChecked())
            horarios.append(QJsonObject{{QStringLiteral("dayOfWeek"), QLatin1String(DIAS[d])}});
    item.insert(QStringLiteral("schedules"), horarios);
    // Order and prices go as typed, as text.
    item.insert(QStringLiteral("order"), ui->lineEdit_ordem_2->text());
    const bool promocao = ui->checkBox_promocaoPreco_2->isChecked();
    QJsonObject preco{{QStringLiteral("promotional"), promocao}};
    if (promocao)
        preco.insert(QStringLiteral("originalValue"), ui->lineEdit_precoOriginal_2->text());
    preco.insert(QStringLiteral("value"), ui->lineEdit_precoPreco_2->text());
    item.insert(QStringLiteral("price"), preco);
    const QString token = Ifood::tokenCatalogo();
    item.insert(QStringLiteral("externalCode"), codigo);
    const QJsonDocument doc(item);

    if (!modoEdicao) {
        // A photo goes only with a change: iFood creates the sku from its data alone.
        if (Ifood::ifoodNovoItem(doc, token)) {
            // These are set only when the creation succeeds, so a caller can tell a creation from
            // a failure.
            codigoCriado = codigo;
            ordemCriada = ui->lineEdit_ordem_2->text();
        } else {
            QMessageBox::critical(this, QStringLiteral("Editar item"),
                                  QString::fromUtf8("Erro no iFood para criação do item"));
        }
    } else {
        const bool ok = idGrupo.isEmpty() ? Ifood::iFood_editItem(codigo, doc, token, caminhoFoto)
                                          : Ifood::iFood_editComplement(codigo, doc, token, caminhoFoto, idGrupo);
        if (!ok)
            QMessageBox::critical(this, QStringLiteral("Editar item"),
                                  QString::fromUtf8("Erro no iFood para edição do item"));
    }
    // The dialog closes with accept after any attempt, whether iFood refused it or not.
    accept();
}

void IfoodEditItem::on_pushButton_foto_clicked()
{
    // Replaces any earlier choice, and the new choice goes with the next edit.
    caminhoFoto = escolheArquivo(this, QStringLiteral("Abrir Jpeg file"), QDir::currentPath(),
                                 QStringLiteral("JPG (*.jpg)"));
}
