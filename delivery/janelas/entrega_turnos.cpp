// Tab "Turnos": the two delivery shifts (setting 45, "hh:mm-hh:mm-hh:mm-hh:mm") and, per
// weekday and shift, the normal ("1") or reduced ("2") fee (setting 46, fourteen flags
// joined by ":", Monday shift 1 first). Position of a flag: 2 × (weekday − 1) + (shift − 1).
#include "delivery/janelas/entrega.h"
#include "ui_entrega.h"

#include "core/registro.h"
#include "core/texto.h"
#include "data/qu_config.h"
#include "delivery/janelas/entrega_interno.h"
#include "delivery/servicotaxas.h"
#include "data/leituraconfig.h"

#include <QDebug>
#include <QMessageBox>
#include <QSqlDatabase>

namespace {

// Shift 1 spans the whole day. Shift 2 has equal start and end, which checkShift treats as
// disabled.
const QString kHorasPadrao = QStringLiteral("00:00-23:59-00:00-00:00");
// The same format parses the stored times and writes them back in on_pushButton_salvar_clicked.
const QString kFormatoHora = QStringLiteral("hh:mm");

} // namespace

// Loads both settings into horasLidas/flagsLidas and then into the shift times and flags[]. The
// flags are read only when the hours setting exists; without it, all 14 flags default to "1".
// Extra items beyond 4 times or 14 flags are kept in the lists but never used. For example,
// "08:00-14:00" is padded with "00:00" and "00:00" from the defaults, leaving shift 2 disabled. A
// time not matching hh:mm gives an invalid QTime.
void Entrega::carregaTurnos()
{
    const QStringList horasPadrao = kHorasPadrao.split(QLatin1Char('-'));
    horasLidas.clear();
    flagsLidas.clear();
    const QHash<int, QString> tags = QueryUtility::LerConfigs({TagConfig::TurnosEntrega, TagConfig::FlagsTurnos});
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
    inicioTurno1 = QTime::fromString(horasLidas.at(0), kFormatoHora);
    fimTurno1 = QTime::fromString(horasLidas.at(1), kFormatoHora);
    inicioTurno2 = QTime::fromString(horasLidas.at(2), kFormatoHora);
    fimTurno2 = QTime::fromString(horasLidas.at(3), kFormatoHora);
    for (int i = 0; i < 14; ++i)
        flags[i] = flagsLidas.at(i);
}

namespace {

struct ParTurno
{
    QRadioButton *normal;
    QRadioButton *reduzida;
};

} // namespace

// The list order equals the flag positions, so index p is weekday p/2 and shift p%2+1. Every odd
// index is a shift-2 pair.
static QList<ParTurno> paresTurno(Ui::Entrega *ui)
{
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

// Shift 1 must start strictly before it ends. Equal shift-2 times mean the shift is disabled and
// the check passes. Otherwise shift 2 must start no earlier than shift 1 ends and no later than
// its own end. For example, with shift 1 at 08:00–14:00, a shift 2 starting at 13:00 is rejected,
// while one starting at 14:00 is accepted.
bool Entrega::checkShift()
{
    Ocupado o(this);
    if (!(inicioTurno1 < fimTurno1)) {
        QMessageBox::critical(this, QStringLiteral("Turno 1"), QString::fromUtf8("Erro na definição de Turno 1"),
                              QMessageBox::Ok);
        return false;
    }
    if (inicioTurno2 == fimTurno2) {
        const QList<ParTurno> pares = paresTurno(ui);
        // setChecked does not emit clicked, so the marcaTurno handlers do not run and flags[]
        // keeps its shift-2 entries as they were.
        for (int p = 1; p < 14; p += 2)
            pares.at(p).normal->setChecked(true);
        enTurno2(false);
        // Opening shows it by the disabled buttons; the box answers a save.
        if (!m_abrindo)
            QMessageBox::information(this, QStringLiteral("Turno 2"), QStringLiteral("Turno 2 desabilitado!"),
                                     QMessageBox::Ok);
        return true;
    }
    if (inicioTurno2 < fimTurno1 || inicioTurno2 > fimTurno2) {
        QMessageBox::critical(this, QStringLiteral("Turno 2"), QString::fromUtf8("Erro na definição de Turno 2"),
                              QMessageBox::Ok);
        return false;
    }
    return true;
}

// Only the odd pairs (shift 2 of each weekday) are switched.
void Entrega::enTurno2(bool ligado)
{
    const QList<ParTurno> pares = paresTurno(ui);
    for (int p = 1; p < 14; p += 2) {
        pares.at(p).normal->setEnabled(ligado);
        pares.at(p).reduzida->setEnabled(ligado);
    }
}

void Entrega::atualizaTela()
{
    ui->timeEdit_startTurno1->setTime(inicioTurno1);
    ui->timeEdit_endTurno1->setTime(fimTurno1);
    ui->timeEdit_startTurno2->setTime(inicioTurno2);
    ui->timeEdit_endTurno2->setTime(fimTurno2);
    // Reads flagsLidas, the last loaded text, not flags[]. A value other than 1, including an
    // empty or non-numeric one, checks the reduced button.
    const QList<ParTurno> pares = paresTurno(ui);
    for (int p = 0; p < 14; ++p)
        (flagsLidas.value(p).toInt() == 1 ? pares.at(p).normal : pares.at(p).reduzida)->setChecked(true);
}

void Entrega::on_timeEdit_startTurno1_userTimeChanged(const QTime &hora)
{
    inicioTurno1 = hora;
}

void Entrega::on_timeEdit_endTurno1_userTimeChanged(const QTime &hora)
{
    fimTurno1 = hora;
}

void Entrega::on_timeEdit_startTurno2_userTimeChanged(const QTime &hora)
{
    inicioTurno2 = hora;
    // Editing either shift-2 time re-enables its buttons as soon as start and end differ.
    enTurno2(inicioTurno2 != fimTurno2);
}

void Entrega::on_timeEdit_endTurno2_userTimeChanged(const QTime &hora)
{
    fimTurno2 = hora;
    enTurno2(inicioTurno2 != fimTurno2);
}

void Entrega::marcaTurno(int posicao, bool reduzida)
{
    // "2" marks the reduced fee and "1" the normal fee, in the format that carregaTurnos reads
    // back.
    flags[posicao] = reduzida ? QStringLiteral("2") : QStringLiteral("1");
}

// Validates first, then writes the times as, for example, "08:00-14:00-18:00-23:00" and the 14
// flags joined by ":" (for example "1:1:2:…"). Nothing is saved when checkShift fails. Ocupado
// covers only the error message.
void Entrega::on_pushButton_salvar_clicked()
{
    if (!checkShift())
        return;
    const QString horas = QStringLiteral("%1-%2-%3-%4")
                              .arg(inicioTurno1.toString(kFormatoHora), fimTurno1.toString(kFormatoHora),
                                   inicioTurno2.toString(kFormatoHora), fimTurno2.toString(kFormatoHora));
    QStringList lista;
    for (const QString &f : flags)
        lista << f;
    const QString textoFlags = lista.join(QLatin1Char(':'));

    if (!ServicoTaxas::gravarTurnos(banco(), horas, textoFlags)) {
        Ocupado o(this);
        erroGravacao(QStringLiteral("Turnos"));
        return;
    }
    qCDebug(lcDelivery) << horas;
    qCDebug(lcDelivery) << textoFlags;
    qCDebug(lcDelivery) << (verificaTurno() ? "true" : "false");
}

// Each radio button marks its own position from paresTurno: the first shift of a weekday is even,
// the second is odd.
void Entrega::on_radioButton_segNormal_clicked()
{
    marcaTurno(0, false);
}
void Entrega::on_radioButton_segRed_clicked()
{
    marcaTurno(0, true);
}
void Entrega::on_radioButton_segNormal_2_clicked()
{
    marcaTurno(1, false);
}
void Entrega::on_radioButton_segRed_2_clicked()
{
    marcaTurno(1, true);
}
void Entrega::on_radioButton_terNormal_clicked()
{
    marcaTurno(2, false);
}
void Entrega::on_radioButton_terRed_clicked()
{
    marcaTurno(2, true);
}
void Entrega::on_radioButton_terNormal_2_clicked()
{
    marcaTurno(3, false);
}
void Entrega::on_radioButton_terRed_2_clicked()
{
    marcaTurno(3, true);
}
void Entrega::on_radioButton_quaNormal_clicked()
{
    marcaTurno(4, false);
}
void Entrega::on_radioButton_quaRed_clicked()
{
    marcaTurno(4, true);
}
void Entrega::on_radioButton_quaNormal_2_clicked()
{
    marcaTurno(5, false);
}
void Entrega::on_radioButton_quaRed_2_clicked()
{
    marcaTurno(5, true);
}
void Entrega::on_radioButton_quiNormal_clicked()
{
    marcaTurno(6, false);
}
void Entrega::on_radioButton_quiRed_clicked()
{
    marcaTurno(6, true);
}
void Entrega::on_radioButton_quiNormal_2_clicked()
{
    marcaTurno(7, false);
}
void Entrega::on_radioButton_quiRed_2_clicked()
{
    marcaTurno(7, true);
}
void Entrega::on_radioButton_sexNormal_clicked()
{
    marcaTurno(8, false);
}
void Entrega::on_radioButton_sexRed_clicked()
{
    marcaTurno(8, true);
}
void Entrega::on_radioButton_sexNormal_2_clicked()
{
    marcaTurno(9, false);
}
void Entrega::on_radioButton_sexRed_2_clicked()
{
    marcaTurno(9, true);
}
void Entrega::on_radioButton_sabNormal_clicked()
{
    marcaTurno(10, false);
}
void Entrega::on_radioButton_sabRed_clicked()
{
    marcaTurno(10, true);
}
void Entrega::on_radioButton_sabNormal_2_clicked()
{
    marcaTurno(11, false);
}
void Entrega::on_radioButton_sabRed_2_clicked()
{
    marcaTurno(11, true);
}
void Entrega::on_radioButton_domNormal_clicked()
{
    marcaTurno(12, false);
}
void Entrega::on_radioButton_domRed_clicked()
{
    marcaTurno(12, true);
}
void Entrega::on_radioButton_domNormal_2_clicked()
{
    marcaTurno(13, false);
}
void Entrega::on_radioButton_domRed_2_clicked()
{
    marcaTurno(13, true);
}
