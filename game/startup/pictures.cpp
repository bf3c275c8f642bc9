/*
 * Loads the screens' pictures from the program folder into global picture arrays; any missing file
 * raises a run-time error that ends the load. It then sets one shared composition object to the
 * template picture at a 32 by 32 size. With that object it builds a mask for each unit type and
 * one coloured picture per unit type and colour.
 */
#include "game/screens/main/clsWinFormsTransparency.h"
#include "game/startup/modMain.h"
#include "game/startup/pictureFiles.h"
#include "game/startup/trace.h"
#include "platform/files/seqfile.h"

namespace modMain {

namespace {

// Every file name is relative to the program folder.
StdPicturePtr load(const QString& file) {
    return LoadPicture(vb::ProgramFolder() + file);
}

} // namespace

void LoadGlobalPictureSources() {
    Trace(QStringLiteral("modMain"), QStringLiteral("LoadGlobalPictureSources()"));

    for (int i = 1; i <= 3; ++i)
        picActions(i) = load(ActionPictureFile(i));
    for (int c = colBrown; c <= colWhite; ++c)
        picColors(c) = load(ColourPictureFile(c));
    // The bank picture shares the colour array, in the iBankOwner slot.
    picColors(iBankOwner) = load(BankPictureFile());
    for (int code = 1; code <= iTerrainCount; ++code)
        picTerrain(code) = load(TerrainPictureFile(code));
    for (int code = 1; code <= iGoodsCount; ++code)
        picResources(code) = load(ResourcePictureFile(code));
    for (int type = 1; type <= otCity; ++type)
        picUnits(type) = load(UnitPictureFile(type));
    picUnits(otTradeStation) = load(UnitPictureFile(otTradeStation));
    // Colour pictures also follow the 30 unit types in picUnits; for example, colour 1 goes to
    // slot 31.
    for (int c = colBrown; c <= colWhite; ++c)
        picUnits(30 + c) = load(ColourPictureFile(c));

    // The template is checked like every other picture before the composition class
    // takes it, so a missing template stops start-up with one message.
    const QString templatePath = vb::ProgramFolder() + TemplatePictureFile();
    // The picture is discarded; the call only raises the load error.
    LoadPicture(templatePath);

    // An existing object is reused, so later calls share it.
    if (!wftGlobal)
        wftGlobal = std::make_shared<clsWinFormsTransparency>();
    std::shared_ptr<clsWinFormsTransparency> wft = wftGlobal;
    wft->sFileNameAndPath(templatePath);
    wft->lPixelHeight(32);
    wft->lPixelWidth(32);

    auto compose = [&wft](int type) {
        picUnitMasks(type) = wft->picoCreateMaskForComposition(picUnits(type));
        // Each type's mask is set before its colour compositions, and the next type's mask
        // replaces it.
        wft->picoMask(picUnitMasks(type));
        for (int c = 1; c <= iColourCount; ++c)
            picUnitsColored(type, c) = wft->picoCreateComposition(picUnits(type), picUnits(30 + c), true);
    };
    for (int type = 1; type <= otCity; ++type)
        compose(type);
    compose(otTradeStation);
}

} // namespace modMain
