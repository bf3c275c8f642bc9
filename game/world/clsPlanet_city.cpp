// The random city: a grown city of the current colour founded on the selected unit's
// field, with random workers and factory steps, after five months of life.
#include "game/rules/modAnalysis.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "game/world/clssCities.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"

using namespace modMain;

namespace {

// Whether another worker can still be placed in city C: an empty factory slot, or an
// empty field slot (the city's own field excepted) that lies on the map.
bool hasFreeSlot(const clssCities& C, int s) {
    for (int slot = 9; slot <= 11; ++slot)
        if (C.byteExpertAndLand(slot) == 0)
            return true;
    for (int slot = 0; slot <= 8; ++slot) {
        if (slot == 4 || C.byteExpertAndLand(slot) != 0)
            continue;
        const int x = C.iX + slot % 3 - 1;
        const int y = C.iY + slot / 3 - 1;
        if (x >= 1 && x <= s && y >= 1 && y <= s)
            return true;
    }
    return false;
}

} // namespace

bool clsPlanet::bCreateRandomCity(vb::Integer& iSize) {
    const QString callText =
        QStringLiteral("bCreateRandomCity(") + QString::number(iSize) + QStringLiteral(") As Boolean");
    Trace(QStringLiteral("clsPlanet"), callText);
    if (iSize < 1 || iSize > 11) {
        ui::MsgBox(QStringLiteral("Parameter iSize is outside range from 1 to 11:") + QStringLiteral("\r\n") +
                       QString::number(iSize),
                   ui::vbCritical + ui::vbOKOnly,
                   QStringLiteral("Error in: ") + QStringLiteral("clsPlanet.") + callText);
        return false;
    }
    if (!bIsInUse(iIndexAktuell))
        return false;
    const MoImobil unit = mmPlanetobjekte(iIndexAktuell);
    const int X = unit.iPosX;
    const int Y = unit.iPosY;
    const int s = iPlanetgroesse_;

    for (int x = X - 2; x <= X + 2; ++x)
        for (int y = Y - 2; y <= Y + 2; ++y) {
            if (x < 1 || x > s || y < 1 || y > s)
                continue;
            if (IstStadt(x, y) || IstTyp(otTradeStation, x, y))
                return false;
        }

    if (!bRoomForNewItem(bHumanTurn))
        return false;
    const MoImobil r = modAnalysis::mmFill(vb::Byte(iAktuelleFarbe), otCity, 0);
    vb::Integer index;
    if (!AddMm(r, X, Y, index))
        return false;
    auto C = cllCities.Item(QString::number(index));
    C->FirstHuman(otSettler);

    for (int k = 1; k <= iSize - 1; ++k) {
        if (!hasFreeSlot(*C, s))
            break;
        bool placed = false;
        while (!placed) {
            const int dy = static_cast<int>(vb::Int(vb::Rnd() * 3.0)) - 1;
            const int dx = static_cast<int>(vb::Int(vb::Rnd() * 3.0)) - 1;
            const int p = static_cast<int>(vb::Int(vb::Rnd() * 16.0)) + 1;
            // A field beyond the map edge cannot be worked: draw again.
            const int x = X + dx;
            const int y = Y + dy;
            if (x < 1 || x > s || y < 1 || y > s)
                continue;
            placed = C->bAdditionalHuman(p, dx, dy);
        }
    }

    for (int k = 0; k <= 2; ++k)
        if (C->iFactoryInput(k) != 0)
            C->iFactorySteps(k, vb::Byte(vb::Int(vb::Rnd() * iSize)));

    C->CalculateWork();
    for (int month = 1; month <= 5; ++month)
        C->PlusMonthTurn();
    return true;
}
