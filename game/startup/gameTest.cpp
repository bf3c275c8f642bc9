// The test scenario: 54 objects of several colours on the current location.
#include "game/startup/gameTest.h"

#include "game/rules/modAnalysis.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"

#include <initializer_list>
#include <utility>

namespace modMain {

namespace {

using Cargo = std::initializer_list<std::pair<int, int>>;

// Writes the owner, type, crew and cargo of the scratch record (the slots listed, the
// others empty).
void setGlobal(int colour, int type, int crew, Cargo cargo = {}) {
    // Writes only owner, type, crew and cargo. Other fields of mmGlobal keep what the previous
    // object left there.
    mmGlobal.byteFarbe = colour;
    mmGlobal.byteTyp = type;
    mmGlobal.iCrew = crew;
    int slot = 1;
    // All eight slots are emptied first, so a shorter list does not inherit cargo from the
    // previous object.
    for (int k = 1; k <= 8; ++k) {
        mmGlobal.iCargo(k) = 0;
        mmGlobal.iCargoAmount(k) = 0;
    }
    // Pairs fill slots from 1 upward in list order. Example: the first vessel fills slots 1 to 6
    // and leaves 7 and 8 empty. More than eight pairs would pass the last slot.
    for (const auto& [content, amount] : cargo) {
        mmGlobal.iCargo(slot) = content;
        mmGlobal.iCargoAmount(slot) = amount;
        ++slot;
    }
}

} // namespace

void GameTest() {
    Trace(QStringLiteral("modMain"), QStringLiteral("GameTest()"));
    // Planeten(iAktuellerOrt) is dereferenced directly, so the current location's planet must
    // exist.
    clsPlanet& p = *Planeten(iAktuellerOrt);
    vb::Integer index;
    // A full map takes what it can; the player hears of it once.
    bool full = false;
    auto place = [&](int x, int y) {
        // Once full is set, every later call passes false, and later objects are still tried one
        // by one, not stopped. Up to 54 objects are placed when the map has room.
        if (!p.bRoomForNewItem(bHumanTurn && !full))
            full = true;
        else
            p.AddMm(mmGlobal, x, y, index);
    };

    // Objects 1 to 24: the scratch record written directly.
    setGlobal(colBrown, otContainerVessel, 112,
              {{124, 133}, {123, 50}, {112, 133}, {gcCacao, 90}, {gcCoffeeBeans, 96}, {gcTobacco, 80}});
    place(2, 2);
    setGlobal(colBrown, otSpaceCruiser, 114, {{118, 100}, {125, 50}, {116, 50}});
    place(2, 2);
    setGlobal(colBrown, otBeansPlanter, 0);
    place(2, 2);
    // Colour 0 with a goods code as type makes an ownerless object.
    setGlobal(0, gcBestWood, 0);
    place(2, 2);
    setGlobal(0, gcStreet, 0);
    place(2, 2);
    setGlobal(colBrown, otBomber, 13, {{124, 100}, {103, 100}});
    place(2, 2);
    setGlobal(colBrown, otFinancier, 13);
    place(2, 2);
    setGlobal(colBrown, otFerry, 13, {{124, 70}, {103, 100}});
    place(2, 2);
    setGlobal(colBrown, otFarmer, 13);
    place(2, 2);
    // One tank record goes to four different fields.
    setGlobal(colYellow, otTank, 13);
    place(5, 5);
    place(5, 6);
    place(5, 7);
    place(6, 9);
    setGlobal(colYellow, otBeansPlanter, 13);
    // Four planters share one field; the settlers at 675 do the same.
    for (int k = 0; k < 4; ++k)
        place(9, 3);
    setGlobal(colYellow, otSettler, 13);
    for (int k = 0; k < 4; ++k)
        place(11, 3);
    setGlobal(colGreen, otSettler, 0);
    place(7, 7);
    setGlobal(colBrown, otSettler, 0);
    place(9, 8);
    place(10, 10);

    // Objects 25 to 54: built by mmFill.
    auto fill = [&](int colour, int type, int crew, int x, int y, int times = 1) {
        for (int k = 0; k < times; ++k) {
            mmGlobal = modAnalysis::mmFill(colour, type, crew);
            place(x, y);
        }
    };
    fill(colBrown, otMan, 0, 7, 8);
    fill(colBrown, otTobaccoPlanter, 0, 10, 11);
    fill(colBrown, otFarmer, 0, 10, 11);
    fill(colBrown, otFisher, 0, 10, 11);
    fill(colBrown, otSettler, 0, 10, 11);
    // The bomber is built by hand because it needs cargo, which fill does not give.
    mmGlobal = modAnalysis::mmFill(colBrown, otBomber, 1);
    modAnalysis::mmCargoFill(mmGlobal, 107, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    place(4, 2);
    fill(colGrey, otRocket, 1, 5, 2);
    fill(colGrey, otFerry, 1, 5, 2);
    fill(colGrey, otSpaceCruiser, 1, 5, 2);
    fill(0, gcBestTobacco, 0, 1, 1);
    fill(0, gcBestCocoa, 0, 1, 2);
    fill(0, gcBestCoffeeBeans, 0, 2, 2);
    fill(colBrown, otSettler, 0, 1, 1);
    fill(colBrown, otSettler, 0, 2, 2);
    fill(0, gcBestWood, 0, 10, 11);
    fill(0, gcBestCoffeeBeans, 0, 10, 11);
    fill(0, gcBestWheat, 0, 10, 12);
    fill(0, gcBestTobacco, 0, 10, 10);
    fill(0, gcCopper, 0, 10, 12);
    fill(0, gcAluminum, 0, 10, 10);
    // These last four calls place 3 + 2 + 3 + 2 objects, which brings the total to 54.
    fill(colYellow, otContainerVessel, 1, 5, 5, 3);
    fill(colYellow, otTradeStation, 0, 7, 7, 2);
    fill(colYellow, otTools, 1, 8, 8, 3);
    fill(colYellow, otSettler, 0, 3, 1, 2);
}

} // namespace modMain
