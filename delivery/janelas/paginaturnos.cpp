// Tab "Turnos": the two delivery shifts (setting 45, "hh:mm-hh:mm-hh:mm-hh:mm") and, per
// weekday and shift, the normal ("1") or reduced ("2") fee (setting 46, fourteen flags
// joined by ":", Monday shift 1 first). Position of a flag: 2 × (weekday − 1) + (shift − 1).
#include "delivery/janelas/paginaturnos.h"
#include "ui_entrega.h"

#include "data/leituraconfig.h"
#include "data/qu_config.h"
#include "delivery/servicotaxas.h"

#include <QSqlDatabase>
#include "access/janelas/formatadores.h"
#include "core/dinheiro.h"
#include "core/janelas/dialogos.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "data/qu_cep.h"
#include "delivery/janelas/entrega_interno.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlQueryModel>

using namespace EntregaInterno;

namespace {

// Shift 1 covers the whole day. Shift 2 starts and ends at the same time, which `checkShift`
// treats as shift 2 switched off.
const QString kHorasPadrao = QStringLiteral("00:00-23:59-00:00-00:00");
const QString kFormatoHora = QStringLiteral("hh:mm");

// The two radio buttons of one weekday and shift.
struct ParTurno
{
    QRadioButton *normal;
    QRadioButton *reduzida;
};

// In flag order: Monday shift 1, Monday shift 2, Tuesday shift 1, ...
QList<ParTurno> paresTurno(Ui::Entrega *ui)
{
    // Odd positions are shift 2, which is why the shift-2 loops start at 1 and step by 2. For
    // example, Wednesday shift 2 is 2 × 2 + 1 = 5.
    return {
        {ui->radioButton_segNormal, ui->radioButton_segRed}, {ui->radioButton_segNormal_2, ui->radioButton_segRed_2},
        {ui->radioButton_terNormal, ui->radioButton_terRed}, {ui->radioButton_terNormal_2, ui->radioButton_terRed_2},
        {ui->radioButton_quaNormal, ui->radioButton_quaRed}, {ui->radioButton_quaNormal_2, ui->radioButton_quaRed_2},
        {ui->radioButton_quiNormal, ui->radioButton_quiRed}, {ui->radioButton_quiNormal_2, ui->radioButton_quiRed_2},
        {ui->radioButton_sexNormal, ui->radioButton_sexRed}, {ui->radioButton_sexNormal_2, ui->radioButton_sexRed_2},
        {ui->radioButton_sabNormal, ui->radioButton_sabRed}, {ui->radioButton_sabNormal_2, ui->radioButton_sabRed_2},
        {ui->radioButton_domNormal, ui->radioButton_domRed}, {ui->radioButton_domNormal_2, ui->radioButton_domRed_2},
    };
}

} // namespace

PaginaTurnos::PaginaTurnos(QWidget *parent) : QWidget(parent) { }

void PaginaTurnos::montar(Ui::Entrega *ui_, DadosEntrega *dados)
{
    ui = ui_;
    d = dados;
    // All flags stay normal until `carregaTurnos` replaces them.
    for (QString &f : flags)
        f = QStringLiteral("1");
    // A click (not a change made by the program) marks its weekday and shift.
    const QList<ParTurno> pares = paresTurno(ui);
    for (int p = 0; p < pares.size(); ++p) {
        // Each lambda captures its own `p`, so one handler serves all fourteen pairs.
        connect(pares.at(p).normal, &QRadioButton::clicked, this, [this, p] { marcaTurno(p, false); });
        connect(pares.at(p).reduzida, &QRadioButton::clicked, this, [this, p] { marcaTurno(p, true); });
    }
}

// `m_abrindo` is true only around the check, so a disabled shift 2 shows no box on opening. The
// check's result is not used here: the loaded values are shown even when the check fails.
void PaginaTurnos::abrir()
{
    carregaTurnos();
    m_abrindo = true;
    checkShift();
    m_abrindo = false;
    atualizaTela();
}

// Flags are read only when setting 45 exists. Without it, the hours take their defaults and all
// fourteen flags are "1".
void PaginaTurnos::carregaTurnos()
{
    const QStringList horasPadrao = kHorasPadrao.split(QLatin1Char('-'));
    horasLidas.clear();
    flagsLidas.clear();
    const QHash<int, QString> tags = QueryUtility::Config::LerConfigs(
        {TagConfig::TurnosEntrega, TagConfig::FlagsTurnos});
    if (tags.contains(TagConfig::TurnosEntrega)) {
        horasLidas = tags.value(TagConfig::TurnosEntrega).split(QLatin1Char('-'));
        if (tags.contains(TagConfig::FlagsTurnos))
            flagsLidas = tags.value(TagConfig::FlagsTurnos).split(QLatin1Char(':'));
    } else {
        horasLidas = horasPadrao;
    }
    // A shorter text (written by hand or by another program) leaves its missing
    // positions at their defaults.
    while (horasLidas.size() < 4)
        horasLidas << horasPadrao.at(horasLidas.size());
    while (flagsLidas.size() < 14)
        flagsLidas << QStringLiteral("1");
    // For example, a stored "08:00-12:00" gains "00:00" and "00:00" at positions 2 and 3, so shift
    // 2 is off. Entries past the fourth hour or the fourteenth flag are never read.
    inicioTurno1 = QTime::fromString(horasLidas.at(0), kFormatoHora);
    fimTurno1 = QTime::fromString(horasLidas.at(1), kFormatoHora);
    inicioTurno2 = QTime::fromString(horasLidas.at(2), kFormatoHora);
    fimTurno2 = QTime::fromString(horasLidas.at(3), kFormatoHora);
    // `flagsLidas` is kept as well because `atualizaTela` reads it, not `flags`.
    for (int i = 0; i < 14; ++i)
        flags[i] = flagsLidas.at(i);
}

bool PaginaTurnos::checkShift()
{
    Ocupado o(d);
    // Shift 1 must start strictly before it ends, so equal times are an error.
    if (!(inicioTurno1 < fimTurno1)) {
        QMessageBox::critical(this, QStringLiteral("Turno 1"), QString::fromUtf8("Erro na definição de Turno 1"),
                              QMessageBox::Ok);
        return false;
    }
    if (inicioTurno2 == fimTurno2) {
        const QList<ParTurno> pares = paresTurno(ui);
        // `setChecked` does not emit `clicked`, so these calls change the buttons but leave
        // `flags` as they were.
        for (int p = 1; p < 14; p += 2)
            pares.at(p).normal->setChecked(true);
        enTurno2(false);
        // Opening shows it by the disabled buttons; the box answers a save.
        if (!m_abrindo)
            QMessageBox::information(this, QStringLiteral("Turno 2"), QStringLiteral("Turno 2 desabilitado!"),
                                     QMessageBox::Ok);
        return true;
    }
    // Shift 2 may start exactly when shift 1 ends, but not earlier. For example, 08:00-12:00 with
    // 11:00-18:00 fails because 11:00 comes before 12:00.
    if (inicioTurno2 < fimTurno1 || inicioTurno2 > fimTurno2) {
        QMessageBox::critical(this, QStringLiteral("Turno 2"), QString::fromUtf8("Erro na definição de Turno 2"),
                              QMessageBox::Ok);
        return false;
    }
    return true;
}

void PaginaTurnos::enTurno2(bool ligado)
{
    const QList<ParTurno> pares = paresTurno(ui);
    // Only the odd, shift-2 positions are touched.
    for (int p = 1; p < 14; p += 2) {
        pares.at(p).normal->setEnabled(ligado);
        pares.at(p).reduzida->setEnabled(ligado);
    }
}

void PaginaTurnos::atualizaTela()
{
    ui->timeEdit_startTurno1->setTime(inicioTurno1);
    ui->timeEdit_endTurno1->setTime(fimTurno1);
    ui->timeEdit_startTurno2->setTime(inicioTurno2);
    ui->timeEdit_endTurno2->setTime(fimTurno2);
    const QList<ParTurno> pares = paresTurno(ui);
    for (int p = 0; p < 14; ++p)
        (flagsLidas.value(p).toInt() == 1 ? pares.at(p).normal : pares.at(p).reduzida)->setChecked(true);
}

void PaginaTurnos::on_timeEdit_startTurno1_userTimeChanged(const QTime &hora)
{
    inicioTurno1 = hora;
}

void PaginaTurnos::on_timeEdit_endTurno1_userTimeChanged(const QTime &hora)
{
    fimTurno1 = hora;
}

void PaginaTurnos::on_timeEdit_startTurno2_userTimeChanged(const QTime &hora)
{
    inicioTurno2 = hora;
    // Shift 2's buttons are switched on or off as either edit changes, following whether its two
    // times differ.
    enTurno2(inicioTurno2 != fimTurno2);
}

void PaginaTurnos::on_timeEdit_endTurno2_userTimeChanged(const QTime &hora)
{
    fimTurno2 = hora;
    enTurno2(inicioTurno2 != fimTurno2);
}

void PaginaTurnos::marcaTurno(int posicao, bool reduzida)
{
    flags[posicao] = reduzida ? QStringLiteral("2") : QStringLiteral("1");
}

void PaginaTurnos::on_pushButton_salvar_clicked()
{
    // If the check fails, nothing is written.
    if (!checkShift())
        return;
    // For example, "08:00-12:00-13:00-18:00", with the flags joined as "1:1:2:...".
    const QString horas = QStringLiteral("%1-%2-%3-%4")
                              .arg(inicioTurno1.toString(kFormatoHora), fimTurno1.toString(kFormatoHora),
                                   inicioTurno2.toString(kFormatoHora), fimTurno2.toString(kFormatoHora));
    QStringList lista;
    for (const QString &f : flags)
        lista << f;
    const QString textoFlags = lista.join(QLatin1Char(':'));

    if (!ServicoTaxas::gravarTurnos(d->banco(), horas, textoFlags)) {
        Ocupado o(d);
        d->erroGravacao(QStringLiteral("Turnos"));
        return;
    }
    qCDebug(lcDelivery) << horas;
    qCDebug(lcDelivery) << textoFlags;
    qCDebug(lcDelivery) << (verificaTurno() ? "true" : "false");
}
