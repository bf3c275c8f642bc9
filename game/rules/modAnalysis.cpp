/*
 * Builds object records and fills their cargo. mmFill sets owner, type and crew, and asks
 * istSpezialist whether the crew's person type is the specialist of the object type, marking that
 * crew by adding 100. mmCargoFill copies eight content and amount pairs into a record once the
 * record and the unit table's slot count allow them. Every mmCargoFill call is traced, while
 * mmFill and istSpezialist trace only when Tracing() is on.
 */
#include "game/rules/modAnalysis.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "platform/ui/services.h"

namespace modAnalysis {

using namespace modMain;

namespace {
const QString kModule = QStringLiteral("modAnalysis");
QString num(int v) {
    return QString::number(v);
}
} // namespace

MoImobil mmFill(vb::Byte colour, vb::Byte type, vb::Integer crew) {
    if (Tracing())
        Trace(kModule, QStringLiteral("mmFill(") + num(colour) + QStringLiteral(" , ") + num(type) +
                           QStringLiteral(" , ") + num(crew) + QStringLiteral(") As MoImobil"));
    MoImobil mm;
    mm.byteFarbe = colour;
    // Unowned records (colour 0) keep the crew as given. For an owned record any earlier +100 mark
    // is stripped first, so a marked crew is never marked twice: crew 105, for a type whose
    // specialist is person 5, becomes 5 and then 105 again.
    if (colour != 0) {
        if (crew > 100)
            crew = crew - 100;
        if (istSpezialist(crew, type))
            crew = crew + 100;
    }
    mm.iCrew = crew;
    mm.byteTyp = type;
    return mm;
}

bool istSpezialist(vb::Integer person, vb::Byte type) {
    if (Tracing())
        Trace(kModule, QStringLiteral("istSpezialist(") + num(person) + QStringLiteral(", ") + num(type) +
                           QStringLiteral(") As Boolean"));
    // Each listed object type has exactly one specialist person type, and any type not listed has
    // none.
    switch (type) {
    case otMusketry:
    case otTank:
        return person == otSoldier;
    case otTools:
        return person == otSettler;
    case otLightPlane:
    case otBomber:
        return person == otPilot;
    case otSailBoat:
    case otFrigate:
    case otContainerVessel:
    case otAircraftCarrier:
        return person == otMariner;
    case otRocket:
    case otFerry:
    case otSpaceCruiser:
        return person == otCosmonaut;
    case otTruck:
        return person == otTrucker;
    default:
        return false;
    }
}

void mmCargoFill(MoImobil& MM, vb::Byte c1, vb::Byte q1, vb::Byte c2, vb::Byte q2, vb::Byte c3, vb::Byte q3,
                 vb::Byte c4, vb::Byte q4, vb::Byte c5, vb::Byte q5, vb::Byte c6, vb::Byte q6, vb::Byte c7,
                 vb::Byte q7, vb::Byte c8, vb::Byte q8) {
    // The sixteen arguments go into arrays so that the slot check and the copy can index them.
    const vb::Byte c[8] = {c1, c2, c3, c4, c5, c6, c7, c8};
    const vb::Byte q[8] = {q1, q2, q3, q4, q5, q6, q7, q8};
    QString call = QStringLiteral("mmCargoFill(") + num(MM.byteTyp);
    for (int k = 0; k < 8; ++k)
        call += QStringLiteral(" , ") + num(c[k]) + QStringLiteral(" , ") + num(q[k]);
    Trace(kModule, call + ')');

    const QString title = QStringLiteral("Error in: Public Sub mmCargoFill():");
    // After either message the record is left as it was: no cargo goes where the
    // object has no room for it.
    if (MM.byteFarbe == 0 && MM.byteTyp <= byteLastPerson) {
        ui::MsgBox(QStringLiteral("The MoImobil has no cargo."), ui::vbCritical + ui::vbOKOnly, title);
        return;
    }
    // Column 2 of the unit-table row (type - 1) gives the type's slot count. Only counts from 1 to
    // 7 are checked, so 0 or 8 accept all eight amounts. For n = 3 a nonzero amount in slot 4 to 8
    // (q[3] to q[7]) is refused, while contents with amount 0 there are still copied.
    const int n = byteUnitTable(MM.byteTyp - 1, 2);
    if (n >= 1 && n <= 7) {
        bool exceeded = false;
        for (int k = n; k < 8; ++k)
            exceeded = exceeded || q[k] != 0;
        if (exceeded) {
            ui::MsgBox(QStringLiteral("The cargo space is exceeded."), ui::vbCritical + ui::vbOKOnly, title);
            return;
        }
    }
    // The record's cargo arrays count from 1, so slot k takes argument k - 1.
    for (int k = 1; k <= 8; ++k) {
        MM.iCargo(k) = c[k - 1];
        MM.iCargoAmount(k) = q[k - 1];
    }
}

} // namespace modAnalysis
