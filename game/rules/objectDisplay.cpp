/*
 * Draws a location's objects onto the planet map control. mmPlanetobjekteDarstellen walks every
 * field row by row from y = 1 and asks ShownObjectKey for the picture of the first record in the
 * field's chain that carries the shown flag. That picture is blitted into the foreground, and the
 * black marker is blitted over it when the chain holds more than one record.
 */
#include "game/rules/objectDisplay.h"

#include "controls/pelvane/PelvaneProxy.h"
#include "game/screens/main/frmPlanet.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"

namespace modAnalysis {

using namespace modMain;

bool ShownObjectKey(const clsPlanet& planet, vb::Integer x, vb::Integer y, vb::Long& key, bool& stacked) {
    const vb::Integer head = planet.iPlanetReferenz(x, y);
    if (head == 0)
        return false;
    MoImobil r = planet.mmPlanetobjekte(head);
    // stacked depends only on the head record having a successor.
    stacked = r.Nacher != 0;
    // The first record with the shown mark; a chain without one draws no object.
    while ((r.iFlags & iFlagShown) == 0) {
        if (r.Nacher == 0)
            return false;
        r = planet.mmPlanetobjekte(r.Nacher);
    }
    // Colour 0 records use the resource picture, and owned records use the picture in their
    // colour.
    key = r.byteFarbe == 0 ? lPvnResourceSource(r.byteTyp) : lPvnUnitColoredSource(r.byteTyp, r.byteFarbe);
    return true;
}

void mmPlanetobjekteDarstellen(vb::Integer iOrt) {
    if (bDebug)
        Trace(QStringLiteral("modAnalysis"),
              QStringLiteral("mmPlanetobjekteDarstellen(") + QString::number(int(iOrt)) + QLatin1Char(')'));
    const clsPlanet& planet = *Planeten(iOrt);
    const PelvaneProxy& pvn = frmPlanet->pvnPlanet();
    const int s = planet.iPlanetgröße();
    for (int y = 1; y <= s; ++y)
        for (int x = 1; x <= s; ++x) {
            vb::Long key;
            bool stacked = false;
            if (!ShownObjectKey(planet, x, y, key, stacked))
                continue;
            // Map cells count from 0 while fields count from 1.
            pvn.Blit(x - 1, y - 1, key, true);
            if (stacked)
                pvn.Blit(x - 1, y - 1, lPvnResourceSource(gcBlackMarker), true);
        }
}

} // namespace modAnalysis
