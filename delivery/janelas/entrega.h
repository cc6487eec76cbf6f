// "Área de Entrega": where the shop delivers and at what fee. By the store's fee mode it
// works on the districts served with their fees (tabs 0 and 1) or on the streets served
// with their road distance (tabs 2 and 3); the distance pricing, the extra fee per
// district, the two delivery shifts and the measuring of new streets are always there.
//
// Opened by its caller on the stack: construct, iniciar(login), exec().
#pragma once

#include <QDialog>
#include <QTimer>
#include <memory>

class Login;
class QSortFilterProxyModel;
class QSqlQueryModel;
struct DadosEntrega;
namespace Ui {
class Entrega;
}

// The tabs are pages of their own, each with its widgets' slots: "Área de Entrega Bairros"
// (paginabairros.h), "Alterar Preços de Bairros" (paginaprecosbairros.h), "Ruas"
// (paginaruas.h), "Alterar Preços de Ruas" (paginaprecosruas.h), "Distância"
// (paginadistancia.h) and "Turnos" (paginaturnos.h); what they share is entrega_interno.h.
// The window opens them, runs the search timer over their search boxes and keeps the
// "Configuração" tab: the distance summary and the measuring of new streets.
class Entrega : public QDialog
{
    Q_OBJECT
public:
    explicit Entrega(QWidget *parent = nullptr);
    ~Entrega() override;

    // Second step of opening: the postal base, the store row and the lists of the fee mode.
    void iniciar(Login *login);

    // Average, smallest and largest distance of the active streets of each district.
    void leKmPorBairro(QSqlQueryModel *modelo);

public slots:
    void SearchItem();

private slots:
    // Measuring and the summary.
    void on_pushButton_googlemaps_clicked();
    void on_tabWidget_currentChanged(int indice);

private:
    Ui::Entrega *ui;
    std::unique_ptr<DadosEntrega> d;
    QTimer timer;
    QString ultimaBuscaBairro;
    QString ultimaBuscaBairro2;

    // Distance summary and measuring.
    QSqlQueryModel *modelKmBairros = nullptr;
    QSortFilterProxyModel *proxyKmBairros = nullptr;
    bool medindo = false;
};
