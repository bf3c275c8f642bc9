#include "game/startup/mapPictures.h"

#include "controls/pelvane/PelvaneProxy.h"
#include "game/screens/main/frmPlanet.h"
#include "game/startup/globals.h"
#include "game/startup/pictureFiles.h"
#include "game/startup/trace.h"
#include "platform/files/seqfile.h"

namespace modMain {

void LoadPVNPictureSources() {
    LoadPVNPictureSources(frmPlanet->pvnPlanet());
}

void LoadPVNPictureSources(const PelvaneProxy& pvn) {
    if (bDebug)
        Trace(QStringLiteral("modMain"), QStringLiteral("LoadPVNPictureSources()"));
    const QString folder = vb::ProgramFolder();
    // The control hands out keys in call order; every reader takes them from the arrays.
    for (int t = 1; t <= iTerrainCount; ++t)
        lPvnPictureSource(t) = pvn.lPictureFileLoad(folder + TerrainPictureFile(t));
    for (int g = 1; g <= iGoodsCount; ++g)
        lPvnResourceSource(g) = pvn.lPictureFileLoad(folder + ResourcePictureFile(g));
    for (int t = 1; t <= otCity; ++t)
        lPvnUnitSource(t) = pvn.lPictureFileLoad(folder + UnitPictureFile(t));
    lPvnUnitSource(otTradeStation) = pvn.lPictureFileLoad(folder + UnitPictureFile(otTradeStation));
    for (int c = 1; c <= iColourCount; ++c)
        lPvnUnitSource(otCity + c) = pvn.lPictureFileLoad(folder + ColourPictureFile(c));

    // One frame of two pictures: the colour at the bottom, the unit figure over it.
    auto compose = [&](int type, int colour) {
        lPvnUnitColoredSource(type, colour) = pvn.lPictureCompose(
            1, {vb::Variant(lPvnUnitSource(otCity + colour)), vb::Variant(lPvnUnitSource(type))});
    };
    for (int c = 1; c <= iColourCount; ++c)
        for (int t = 1; t <= otCity; ++t)
            compose(t, c);
    for (int c = 1; c <= iColourCount; ++c)
        compose(otTradeStation, c);
}

} // namespace modMain
