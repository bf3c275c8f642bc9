/*
 * Redraws one field of the current location on the planet screen's map control. The background
 * draws the terrain picture and, on a river field, every river line of the planet. The foreground
 * draws the field's shown object and the stack marker. Field coordinates from 1 become the
 * control's cells from 0.
 */
#include "game/rules/mapDrawing.h"

#include "controls/pelvane/PelvaneProxy.h"
#include "game/rules/objectDisplay.h"
#include "game/screens/main/frmPlanet.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "platform/ui/services.h"

namespace modAnalysis {

using namespace modMain;

namespace {
QString xy(vb::Integer x, vb::Integer y) {
    return QString::number(int(x)) + QStringLiteral(", ") + QString::number(int(y));
}
} // namespace

void DrawRivers(vb::Integer ort) {
    const clsPlanet& planet = *Planeten(ort);
    const PelvaneProxy& pvn = frmPlanet->pvnPlanet();
    // A list without its end marks stops at the list's end.
    auto point = [&](int i, BytePunkt& p) {
        try {
            p = planet.iFlußfeld(i);
            return true;
        } catch (const vb::Error&) {
            return false;
        }
    };
    int i = 1;
    BytePunkt p;
    // A point with X 0 ends the whole list. Each river is a run of points, and the next river
    // starts right after the run's marker.
    while (point(i, p) && int(p.X) != 0) {
        int j = i + 1;
        BytePunkt q;
        // X 255 ends one river. Each pair of neighbouring points becomes one line between the
        // field centres.
        while (point(j, q) && int(q.X) != 255) {
            // The centre of field n in 32-pixel cells is 32n - 16: field 3 lies at pixel 80.
            pvn.DrawLine(32 * int(p.X) - 16, 32 * int(p.Y) - 16, 32 * int(q.X) - 16, 32 * int(q.Y) - 16, 1);
            p = q;
            ++j;
        }
        if (!point(j, q))
            return;
        i = j + 1;
    }
}

void Hintergrund(vb::Integer iX, vb::Integer iY) {
    if (bDebug)
        Trace(QStringLiteral("modAnalysis"), QStringLiteral("Hintergrund(") + xy(iX, iY) + QLatin1Char(')'));
    const clsPlanet& planet = *Planeten(iAktuellerOrt);
    const int n = planet.iPlanetgröße();
    // Below the surface too: a field 0 would read outside the surface table.
    if (iX < 1 || iY < 1 || iX > n || iY > n) {
        ui::MsgBox(QStringLiteral("It has been displayed beyond the surface."), ui::vbCritical,
                   QStringLiteral("Error in frmPlanet.Hintergrund:"));
        return;
    }
    const int b = planet.iPlanet(iX, iY, 1);
    // The terrain bits of layer 1 select the picture. The control's cells count from 0, so field
    // (1, 1) is cell (0, 0).
    frmPlanet->pvnPlanet().Blit(iX - 1, iY - 1, lPvnPictureSource(b & byteTerrainMask));
    if ((b & byteRiverBit) != 0)
        DrawRivers(iAktuellerOrt);
}

void Vordergrund(vb::Integer iX, vb::Integer iY) {
    if (bDebug)
        Trace(QStringLiteral("modAnalysis"), QStringLiteral("Vordergrund(") + xy(iX, iY) + QLatin1Char(')'));
    vb::Long key;
    bool stacked = false;
    if (!ShownObjectKey(*Planeten(iAktuellerOrt), iX, iY, key, stacked))
        return;
    const PelvaneProxy& pvn = frmPlanet->pvnPlanet();
    pvn.Blit(iX - 1, iY - 1, key, true);
    if (stacked)
        pvn.Blit(iX - 1, iY - 1, lPvnResourceSource(gcBlackMarker), true);
}

void ForegroundDisplayAtPosition(vb::Integer iX, vb::Integer iY, bool bDeleteOnly) {
    if (bDebug)
        Trace(QStringLiteral("modAnalysis"),
              QStringLiteral("ForegroundDisplayAtPosition(") + xy(iX, iY) +
                  (bDeleteOnly ? QStringLiteral(", True)") : QStringLiteral(", False)")));
    // The control's cells count from 0, so the field is shifted by one on each axis.
    frmPlanet->pvnPlanet().ForegroundDelete(vb::Long(iX - 1), vb::Long(iY - 1));
    if (bDeleteOnly)
        return;
    Vordergrund(iX, iY);
}

} // namespace modAnalysis
