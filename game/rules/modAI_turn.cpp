/*
 * Plays one colour's whole turn. AI walks every location in turn and makes it the current one. On
 * each location it refreshes the colour's unit snapshot, gives the city orders, adds the units
 * that trade stations and carriers produce on planet surfaces, and then runs the unit orders in a
 * fixed order with one AITurn carried through. The production helpers place new records with
 * produce. The city orders pick a production list entry at random and pass it to the city-rules
 * screen.
 */
#include "game/rules/modAI_turn.h"

#include "game/rules/aiScreen.h"
#include "game/rules/combat.h"
#include "game/rules/modAI_shares.h"
#include "game/rules/modAI_summaries.h"
#include "game/rules/modAI_units.h"
#include "game/rules/modAnalysis.h"
#include "game/screens/economy/cityRules.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "game/world/clssCities.h"
#include "game/world/clssTradeStations.h"
#include "platform/vb/runtime.h"

#include <memory>
#include <vector>

namespace modAI {

namespace {

using namespace modMain;

// Rnd answers from 0 up to below 1, so the result runs from 1 to n.
int drawUpTo(int n) {
    return static_cast<int>(vb::Int(vb::Rnd() * static_cast<float>(n))) + 1;
}

// Entries of the production lists, by list and draw (0 and 255 build nothing).
int listEntry(int list, int draw) {
    static constexpr int copper[] = {0, 255, otTools, otTruck};
    static constexpr int aluminium[] = {0, 255, otLightPlane, otBomber};
    static constexpr int iron[] = {0, 255, otSailBoat, otFrigate, otContainerVessel, otAircraftCarrier};
    static constexpr int uranium[] = {0, 255, otRocket, otFerry, otSpaceCruiser};
    static constexpr int gold[] = {0, 255, otMusketry, otTank};
    // In list 6 the entries 3, 4 and 5 are not type codes: cityOrders sends them to
    // CityUpgradeSelected.
    static constexpr int resources[] = {0,          255,       otSettler,    3,          4,
                                        5,          otTools,   otLightPlane, otSailBoat, otRocket,
                                        otMusketry, otSettler, otSettler,    otSettler};
    switch (list) {
    case 1:
        return copper[draw - 1];
    case 2:
        return aluminium[draw - 1];
    case 3:
        return iron[draw - 1];
    case 4:
        return uranium[draw - 1];
    case 5:
        return gold[draw - 1];
    default:
        return resources[draw - 1];
    }
}

// The city orders of one city of the colour.
void cityOrders(const clssCities& city) {
    // iIndexOrt is set first, so it names this city while the city-rules calls run.
    iIndexOrt = city.iIndex;
    // In 1 of 10 draws the city gets a new person before its production order.
    if (drawUpTo(10) == 10)
        frmCityRules::NewManCmd(false);
    const int r = drawUpTo(10);
    int list;
    int draw;
    // Draws 1 to 5 choose lists 1 to 5 with 10% each. Draws 6 to 10 choose list 6, so that list
    // gets half of all orders.
    switch (r) {
    case 1:
        list = 1;
        draw = drawUpTo(4);
        break;
    case 2:
        list = 2;
        draw = drawUpTo(4);
        break;
    case 3:
        list = 3;
        draw = drawUpTo(6);
        break;
    case 4:
        list = 4;
        draw = drawUpTo(5);
        break;
    case 5:
        list = 5;
        draw = drawUpTo(4);
        break;
    default:
        list = 6;
        draw = drawUpTo(14);
        break;
    }
    const int entry = listEntry(list, draw);
    // While the city-rules form is activating, the drawn order is dropped. The random draws have
    // already been used up.
    if (frmCityRules::cityRulesScreen().bWhileActivateForm())
        return;
    if (list == 6 && entry >= 3 && entry <= 5)
        frmCityRules::CityUpgradeSelected(6, entry, false);
    else
        frmCityRules::ListSelected(list, entry, false);
}

// Places a new unit of the colour on field (x, y) of the current location and makes
// it the field's shown object; a location without room gets nothing.
void produce(int colour, int type, int crew, int x, int y) {
    clsPlanet& p = *Planeten(iAktuellerOrt);
    // bRoomForNewItem is checked first, and a failed AddMm also leaves the location without a new
    // unit.
    if (!p.bRoomForNewItem())
        return;
    vb::Integer index = 0;
    if (!p.AddMm(modAnalysis::mmFill(colour, type, crew), x, y, index))
        return;
    // The new unit becomes the field's shown object, so the redraw below shows it.
    p.Sichtbarmachen(index);
    if (bDisplay)
        modAnalysis::unitOrderScreen().ForegroundDisplayAtPosition(x, y, false);
}

// Every trade station of the location, whatever its owner, may make a unit for the
// colour.
void tradeStationProduction(int colour) {
    // The stations are copied first, so the loop runs over a fixed list while produce changes the
    // location.
    std::vector<std::shared_ptr<clssTradeStations>> stations;
    for (auto& s : Planeten(iAktuellerOrt)->cllTradeStations)
        stations.push_back(s);
    for (const auto& s : stations) {
        const float f = singleFaktorAIPower(colour);
        // k runs from 1 to 290 / f, and only k up to byteLastVehicle produces. A weaker colour (f
        // 0.5, range 1 to 580) therefore produces about half as often.
        const int k = static_cast<int>(vb::Int(vb::Rnd() * 29.0f * 10.0f / f)) + 1;
        if (k > byteLastVehicle)
            continue;
        const int c = drawUpTo(16);
        // Persons get crew 0, and vehicles get 1 to 16.
        produce(colour, k, k > byteLastPerson ? c : 0, s->iX, s->iY);
    }
}

// Every unit of the colour with cargo room may make a unit on its field; the larger
// the room, the likelier.
void carrierProduction(int colour) {
    clsPlanet& p = *Planeten(iAktuellerOrt);
    // The snapshot was taken before any production this turn, so units made here do not produce
    // again on the same location.
    const int carriers = iColorStructureCount(colour);
    for (int j = 1; j <= carriers; ++j) {
        const MoImobil m = p.mmPlanetobjekte(seColorStructure(j, colour).iIndex);
        if (m.byteTyp == 0)
            continue;
        const int capacity = byteUnitTable(m.byteTyp - 1, 2);
        if (capacity == 0)
            continue;
        const float f = singleFaktorAIPower(colour);
        // q scales the range by 20 / capacity. With capacity 20 and f 1, k runs from 1 to 29. With
        // capacity 10 it runs from 1 to 58, so a unit is made half as often.
        const double q = 20.0 / capacity;
        int k = static_cast<int>(vb::Int(static_cast<double>(vb::Rnd() * 29.0f) * q / f)) + 1;
        if (k > byteLastVehicle)
            continue;
        int crew = drawUpTo(16);
        if (k <= byteLastPerson) {
            crew = 0;
            // A drawn person becomes a settler in 1 of 3 cases.
            if (drawUpTo(3) == 1)
                k = otSettler;
        }
        produce(colour, k, crew, m.iPosX, m.iPosY);
    }
}

void showScreens() {
    aiScreen().ReloadScreens();
    if (bDisplay)
        aiScreen().Refresh();
}

} // namespace

void AI(vb::Integer colour) {
    Trace(QStringLiteral("modAI"), QStringLiteral("AI(") + QString::number(colour) + ')');
    // Only a hot-seat colour counts as human. It skips the share trade and station and carrier
    // production, but it still gets the city and unit orders.
    const bool human = bytePlayerKind(colour - 1) == byteHotSeat;

    // A computer colour trades shares on 1 of 3 turns.
    if (drawUpTo(3) == 1 && !human)
        bBuyAndSellSharesAI(colour);

    const vb::Integer startOrt = iAktuellerOrt;
    // The map position is saved only with display, because without display it is not restored
    // either.
    vb::Long posX = 0, posY = 0;
    if (bDisplay) {
        posX = aiScreen().lPosX();
        posY = aiScreen().lPosY();
    }

    AITurn turn;
    turn.colour = colour;
    // Locations 1 to iPlanetenAnzahl are the planets, and the ones after them are the orbit views.
    const int last = 2 * iPlanetenAnzahl;
    for (int ort = 1; ort <= last; ++ort) {
        iAktuellerOrt = ort;
        showScreens();

        // The snapshot of this location is taken first, because carrierProduction and the unit
        // orders read it.
        MakePlanetColorStructure(ort);
        std::vector<std::shared_ptr<clssCities>> cities;
        for (auto& c : Planeten(ort)->cllCities)
            cities.push_back(c);
        for (const auto& c : cities) {
            if (c->imFarbe == colour)
                cityOrders(*c);
        }

        // Stations and carriers produce only on planet surfaces.
        if (ort < iErsterOrbit && !human) {
            tradeStationProduction(colour);
            carrierProduction(colour);
        }

        // The order matters: targets are set after the enemy list is built, and movement runs last
        // on the targets set just before.
        AITerraforming(turn);
        AILandAndLaunch(turn);
        AIFounding(turn);
        AIEnemyList(turn);
        AIEnemyTargets(turn);
        AIResourceTargets(turn);
        AIRangedAttacks(turn);
        AIMovement(turn);
    }

    iAktuellerOrt = startOrt;
    aiScreen().ReloadScreens();
    if (bDisplay) {
        // A negative saved position is clamped to 0 before it is restored.
        aiScreen().setLPosX(posX < 0 ? vb::Long(0) : posX);
        aiScreen().setLPosY(posY < 0 ? vb::Long(0) : posY);
    }
}

} // namespace modAI
