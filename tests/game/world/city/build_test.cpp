// The build order, the start scenarios, and the cargo filler's refusal.
#include "cityFixture.h"

#include "game/rules/buildOrder.h"
#include "game/startup/scenarios.h"

namespace citytest {
namespace {

class BuildOrder : public CityWorld {
protected:
    // SetUp registers screen_ with modAnalysis before it builds the world, so each BuildCmd below
    // reports its dialog and its redraws to screen_, where the tests read them back. The world is
    // one planet of side 12.
    void SetUp() override {
        CityWorld::SetUp();
        modAnalysis::SetBuildOrderScreen(&screen_);
        makeWorld(1, 12);
    }
    void TearDown() override {
        // screen_ is a member of the fixture and is destroyed with it, so it is unregistered
        // before the base reset and no pointer to it stays behind.
        modAnalysis::SetBuildOrderScreen(nullptr);
        CityWorld::TearDown();
    }
    // A city of colour c founded at (x, y) by a settler.
    std::shared_ptr<clssCities> foundCity(int c, int x, int y) {
        // With the dialog flag off and the city flag on, BuildCmd founds directly. A successful
        // build clears iIndexAktuell to 0, which the EXPECT checks. The city is then found by
        // position, so a refused founding returns nullptr.
        iIndexAktuell = unit(c, otSettler, x, y);
        modAnalysis::BuildCmd(false, true, false);
        EXPECT_EQ(iIndexAktuell, 0);
        return cityAt(x, y);
    }
    std::shared_ptr<clssCities> cityAt(int x, int y) {
        // Linear scan over all cities of planet 1. The first city on the field is returned, and
        // nullptr if there is none.
        for (auto& c : planet().cllCities)
            if (c->iX == x && c->iY == y)
                return c;
        return nullptr;
    }
    int objectsOn(int x, int y) {
        int n = 0;
        // Walks the field's object chain. iPlanetReferenz gives the first object index, each
        // record's Nacher gives the next one, and 0 ends the chain.
        for (int i = planet().iPlanetReferenz(x, y); i != 0; i = planet().mmPlanetobjekte(i).Nacher)
            ++n;
        return n;
    }

    modAnalysis::PlainBuildOrderScreen screen_;
};

TEST_F(BuildOrder, SettlerFoundsACityWithItselfAsFirstWorker) {
    // The settler's record turns into the city object (byteTyp otCity). So the field still holds
    // exactly one object, and the new city is keyed by the settler's index.
    const int settler = unit(3, otSettler, 6, 6);
    iIndexAktuell = settler;
    modAnalysis::BuildCmd(true, true, false);
    EXPECT_EQ(iIndexAktuell, 0);
    ASSERT_EQ(planet().cllCities.Count(), 1);
    auto c = planet().cllCities.Item(QString::number(settler)); // the settler's index
    EXPECT_EQ(c->imFarbe, 3);
    EXPECT_EQ(c->byteExpertAndLand(4), otSettler);
    // The settler works the city's own field, slot 4, which is lawn. Lawn's trade value is 2 in
    // the fixture's terrain table.
    EXPECT_EQ(c->iTradeResult, 2); // the work is computed
    const MoImobil rec = planet().mmPlanetobjekte(settler);
    EXPECT_EQ(rec.byteTyp, otCity);
    EXPECT_EQ(objectsOn(6, 6), 1);
    EXPECT_EQ(mmGlobal.byteTyp, otCity);
    EXPECT_EQ(screen_.iDialogs, 0);
    EXPECT_EQ(screen_.iRedraws, 1);
}

TEST_F(BuildOrder, DialogChoosesTradePostAndAlwaysRedraws) {
    // Answer 2 picks the second entry, "Trade Post". The station is keyed by the settler's index,
    // and both redraw counters rise once.
    screen_.iAnswer = 2;
    const int settler = unit(1, otSettler, 6, 6);
    iIndexAktuell = settler;
    modAnalysis::BuildCmd(false, true, true);
    EXPECT_EQ(screen_.sCaption, "Build alternatives:");
    EXPECT_EQ(screen_.sEntries, QStringList({"City", "Trade Post"}));
    EXPECT_EQ(planet().cllCities.Count(), 0);
    ASSERT_EQ(planet().cllTradeStations.Count(), 1);
    EXPECT_TRUE(planet().cllTradeStations.Contains(QString::number(settler)));
    EXPECT_EQ(screen_.iRedraws, 1);
    EXPECT_EQ(screen_.iOrtRedraws, 1);
    EXPECT_EQ(iIndexAktuell, 0);
}

TEST_F(BuildOrder, DialogChoosingCityGivesTheFirstWorker) {
    // Answer 1 picks the first entry, "City".
    screen_.iAnswer = 1;
    iIndexAktuell = unit(1, otSettler, 6, 6);
    modAnalysis::BuildCmd(true, false, true); // bCity is not read with the dialog
    auto c = cityAt(6, 6);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->byteExpertAndLand(4), otSettler);
}

TEST_F(BuildOrder, CancelledDialogChangesNothing) {
    // Answer 0 cancels. The settler stays selected and unchanged, and there is no redraw.
    screen_.iAnswer = 0;
    const int settler = unit(1, otSettler, 6, 6);
    iIndexAktuell = settler;
    modAnalysis::BuildCmd(true, true, true);
    EXPECT_EQ(screen_.iDialogs, 1);
    EXPECT_EQ(iIndexAktuell, settler);
    EXPECT_EQ(planet().mmPlanetobjekte(settler).byteTyp, otSettler);
    EXPECT_EQ(planet().cllCities.Count(), 0);
    EXPECT_EQ(screen_.iRedraws, 0);
}

TEST_F(BuildOrder, FoundingIsBlockedWithinTwoFieldsOfAnyCityOrStation) {
    screen_.iAnswer = 2;
    // With no dialog and the city flag off, BuildCmd builds a trade station at (6,6), which then
    // blocks the colour-1 settlers although its colour differs.
    iIndexAktuell = unit(5, otSettler, 6, 6);
    modAnalysis::BuildCmd(false, false, false); // a trade station of colour 5
    ASSERT_EQ(planet().cllTradeStations.Count(), 1);

    struct Case {
        int x, y;
        bool founds;
    } cases[] = {{8, 4, false}, {4, 8, false}, {7, 6, false}, {9, 6, true}, {6, 9, true}};
    for (const Case& k : cases) {
        const int settler = unit(1, otSettler, k.x, k.y);
        iIndexAktuell = settler;
        modAnalysis::BuildCmd(false, true, false);
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
        EXPECT_EQ(cityAt(k.x, k.y) != nullptr, k.founds);
        if (k.founds) {
            // Take the city away again so the next case sees only the station.
            planet().DelMm(settler);
        } else {
            // A refused founding leaves the settler selected and on the map.
            EXPECT_EQ(iIndexAktuell, settler);
            planet().DelMm(settler);
        }
        // Cleared so that each case starts with no object selected.
        iIndexAktuell = 0;
    }
}

TEST_F(BuildOrder, SettlerInTheCornerFounds) {
    // A corner city founds although five of its neighbouring fields lie off the map. The second
    // city is 3 away on both axes, so it is allowed.
    foundCity(2, 1, 1);
    EXPECT_TRUE(cityAt(1, 1));
    // Three fields away on the diagonal: allowed.
    EXPECT_TRUE(foundCity(2, 4, 4));
}

TEST_F(BuildOrder, PersonNextToItsCityJoinsTheField) {
    auto c = foundCity(1, 6, 6);
    ASSERT_TRUE(c);
    // The farmer is at offset (+1,-1) from the city. The slot is (dy+1)*3 + (dx+1) = 0*3 + 2 = 2.
    const int farmer = unit(1, otFarmer, 7, 5); // top right of the city
    iIndexAktuell = farmer;
    modAnalysis::BuildCmd(true, false, false);
    EXPECT_EQ(iIndexAktuell, 0);
    EXPECT_EQ(c->byteExpertAndLand(2), otFarmer);
    // Joining a city removes the person's own record from the planet.
    EXPECT_FALSE(planet().bIsInUse(farmer));
    EXPECT_EQ(screen_.iRedraws, 1);

    // A settler on the same field now finds it worked, and the city blocks founding.
    const int settler = unit(1, otSettler, 7, 5);
    iIndexAktuell = settler;
    modAnalysis::BuildCmd(true, true, false);
    // The field is already worked, and the city one field away blocks founding, so neither action
    // applies and the settler stays selected.
    EXPECT_EQ(iIndexAktuell, settler);
    EXPECT_TRUE(planet().bIsInUse(settler));
}

TEST_F(BuildOrder, PersonOnItsCityGoesToTheLowestFreeFactory) {
    auto c = foundCity(1, 6, 6);
    // A person standing on its city's field takes factory slots 9, 10 and 11 in order. The fourth
    // finds them all full and is refused.
    for (int slot = 9; slot <= 11; ++slot) {
        iIndexAktuell = unit(1, otMan, 6, 6);
        modAnalysis::BuildCmd(false, false, false);
        EXPECT_EQ(iIndexAktuell, 0);
        EXPECT_EQ(c->byteExpertAndLand(slot), otMan);
    }
    const int fourth = unit(1, otMan, 6, 6);
    iIndexAktuell = fourth;
    modAnalysis::BuildCmd(false, false, false);
    EXPECT_EQ(iIndexAktuell, fourth);
    EXPECT_TRUE(planet().bIsInUse(fourth));
}

TEST_F(BuildOrder, OnlyCitiesOfTheOwnColourTakeAPerson) {
    auto foreign = foundCity(2, 3, 3);
    auto own = foundCity(1, 7, 3);
    // The cities are at x=3 and x=7, and the man at x=5 is two fields from each, so neither takes
    // him.
    const int man = unit(1, otMan, 5, 3); // between both, next to neither
    iIndexAktuell = man;
    modAnalysis::BuildCmd(false, false, false);
    EXPECT_EQ(iIndexAktuell, man);

    const int nextToForeign = unit(1, otMan, 4, 3);
    iIndexAktuell = nextToForeign;
    modAnalysis::BuildCmd(false, false, false);
    EXPECT_EQ(iIndexAktuell, nextToForeign);
    // (4,3) is beside the foreign city at offset +1, slot 5, but that city has another colour and
    // its slot stays empty.
    EXPECT_EQ(foreign->byteExpertAndLand(5), 0);

    const int nextToOwn = unit(1, otMan, 6, 3);
    iIndexAktuell = nextToOwn;
    modAnalysis::BuildCmd(false, false, false);
    EXPECT_EQ(iIndexAktuell, 0);
    // The man is at offset -1 from the own city at x=7, which gives slot 3.
    EXPECT_EQ(own->byteExpertAndLand(3), otMan);
}

TEST_F(BuildOrder, PersonNextToTwoOwnCitiesJoinsTheFirstWithRoom) {
    // Two cities two fields apart (placed directly; founding would refuse it).
    const int k1 = unit(1, otCity, 3, 3);
    const int k2 = unit(1, otCity, 5, 3);
    auto first = planet().cllCities.Item(QString::number(k1));
    auto second = planet().cllCities.Item(QString::number(k2));
    iIndexAktuell = unit(1, otFarmer, 4, 3);
    modAnalysis::BuildCmd(false, false, false);
    EXPECT_EQ(iIndexAktuell, 0);
    // The farmer is beside both cities: offset +1 from the first (slot 5) and -1 from the second
    // (slot 3). The first city takes him.
    EXPECT_EQ(first->byteExpertAndLand(5), otFarmer);
    EXPECT_EQ(second->byteExpertAndLand(3), 0);

    iIndexAktuell = unit(1, otMan, 4, 3); // the first city's field is worked now
    modAnalysis::BuildCmd(false, false, false);
    EXPECT_EQ(iIndexAktuell, 0);
    // The first city's slot 5 is taken, so the man falls through to the second city.
    EXPECT_EQ(second->byteExpertAndLand(3), otMan);
}

TEST_F(BuildOrder, NonPersonsAndOwnerlessObjectsDoNothing) {
    foundCity(1, 6, 6);
    const int tank = unit(1, otTank, 7, 6);
    // A tank beside its own city is no person, so nothing happens.
    iIndexAktuell = tank;
    modAnalysis::BuildCmd(true, true, false);
    EXPECT_EQ(iIndexAktuell, tank);
    // An index of 0 selects no object, so BuildCmd does nothing.
    iIndexAktuell = 0;
    modAnalysis::BuildCmd(true, true, false);
    EXPECT_EQ(planet().cllCities.Count(), 1);
    // A man far from any city is no settler: nothing.
    const int man = unit(1, otMan, 11, 11);
    iIndexAktuell = man;
    modAnalysis::BuildCmd(true, true, false);
    EXPECT_EQ(iIndexAktuell, man);
    EXPECT_EQ(screen_.iRedraws, 0);
}

// The game's rules allow founding in an orbit view.
TEST_F(BuildOrder, FoundingInAnOrbitView) {
    // makeWorld(1) sets iErsterOrbit to 2, so planet 2 is the orbit view: side 1, deep sea.
    // Founding there must still leave a city whose work computes.
    iAktuellerOrt = 2;
    iIndexAktuell = unit(1, otSettler, 1, 1, 2);
    modAnalysis::BuildCmd(false, true, false);
    EXPECT_EQ(planet(2).cllCities.Count(), 1);
    EXPECT_NO_THROW(planet(2).cllCities.Item(1)->CalculateWork());
}

// ---- Start scenarios ----

using Scenario = CityWorld;

TEST_F(Scenario, MilitaryStartPlacesBothColoursAndWar) {
    // m = nearbyint(side/2) and d = 4 for side 16 or more. That gives m = 8, 8 and 4 and ax =
    // m-3-d = 5, 1 and 1 for sides 15, 16 and 7; 7.5 rounds to even 8 and 3.5 to even 4.
    for (int side : {15, 16, 7}) {
        makeWorld(1, side);
        // Water at a castle field and at a unit field.
        const int m = static_cast<int>(std::nearbyint(side / 2.0));
        const int d = side >= 16 ? 4 : 0;
        // (m+1, m-2) is a castle field that must stay without a castle. (ax, m) is the musketry
        // field, which is turned to tundra before the unit is placed.
        terrain(m + 1, m - 2, tcWater);
        terrain(m - 3 - d, m, tcDeepSea);
        GamebDusk();
        SCOPED_TRACE(side);
        // Returns the type of the first object of the given colour on the field, walking the same
        // Nacher chain. It returns 0 if there is none.
        auto typeAt = [&](int x, int y, int colour) {
            for (int i = planet().iPlanetReferenz(x, y); i != 0; i = planet().mmPlanetobjekte(i).Nacher) {
                const MoImobil r = planet().mmPlanetobjekte(i);
                if (r.byteFarbe == colour)
                    return static_cast<int>(r.byteTyp);
            }
            return 0;
        };
        const int ax = m - 3 - d;
        EXPECT_EQ(ax, side == 16 ? 1 : (side == 15 ? 5 : 1));
        EXPECT_EQ(typeAt(ax, m - 3, 1), otTank);
        EXPECT_EQ(typeAt(ax, m + 3, 1), otTank);
        EXPECT_EQ(typeAt(ax, m - 2, 1), otLightPlane);
        EXPECT_EQ(typeAt(ax, m + 1, 1), otBomber);
        EXPECT_EQ(typeAt(ax, m, 1), otMusketry);
        EXPECT_EQ(planet().byteGetPlanetBackground(ax, m), tcTundra); // made land first
        EXPECT_EQ(typeAt(m, m - 2, 2), otTank);
        EXPECT_EQ(typeAt(m, m + 1, 2), otBomber);
        EXPECT_EQ(typeAt(m + 1, m, 2), otLightPlane);
        EXPECT_EQ(typeAt(m + 3, m, 2), otMusketry);
        EXPECT_EQ(planet().mmPlanetobjekte(planet().iPlanetReferenz(m + 3, m)).iCrew, 109);
        // The ring of castles, without the water field.
        EXPECT_TRUE(planet().bIsFortress(m, m - 2));
        EXPECT_TRUE(planet().bIsFortress(m + 3, m + 2));
        EXPECT_TRUE(planet().bIsFortress(m + 3, m));
        EXPECT_FALSE(planet().bIsFortress(m + 1, m - 2));
        EXPECT_FALSE(planet().bIsFortress(m + 1, m));
        // The two sides get relation -10 both ways, a colour has 0 with itself, and colours
        // outside the start get 99.
        EXPECT_EQ(iRelation(1, 2), -10);
        EXPECT_EQ(iRelation(2, 1), -10);
        EXPECT_EQ(iRelation(1, 1), 0);
        EXPECT_EQ(iRelation(3, 3), 99);
        EXPECT_EQ(iRelation(1, 5), 99);
        EXPECT_EQ(iIndexAktuell, 0);
    }
}

TEST_F(Scenario, MilitaryStartUsesLowestAndHighestColour) {
    makeWorld(1, 12);
    for (int c = 0; c <= 6; ++c)
        bytePlayerKind(c) = byteNotIncluded;
    bytePlayerKind(2) = byteHotSeat;
    bytePlayerKind(5) = 3;
    GamebDusk();
    const int m = 6;
    // The lowest colour gets the positions colour 1 had above, and the highest gets those of
    // colour 2.
    EXPECT_EQ(planet().mmPlanetobjekte(planet().iPlanetReferenz(m - 3, m)).byteFarbe, 3);
    EXPECT_EQ(planet().mmPlanetobjekte(planet().iPlanetReferenz(m + 1, m)).byteFarbe, 6);
    EXPECT_EQ(iRelation(3, 6), -10);
    EXPECT_EQ(iRelation(1, 2), 99);
}

TEST_F(Scenario, SettlerStartFoundsACityPerColourAndPeace) {
    makeWorld(1, 30);
    for (int c = 0; c <= 6; ++c)
        bytePlayerKind(c) = byteNotIncluded;
    bytePlayerKind(0) = byteHotSeat;
    bytePlayerKind(3) = 2;
    bytePlayerKind(6) = byteHotSeat;
    // Kinds 0, 3 and 6 are included, so colours 1, 4 and 7 take part. Included pairs get relation
    // 1, a colour gets 0 with itself, and all other pairs get 99.
    GameSettler();
    for (int i = 1; i <= 7; ++i)
        for (int j = 1; j <= 7; ++j) {
            const bool in = (i == 1 || i == 4 || i == 7) && (j == 1 || j == 4 || j == 7);
            EXPECT_EQ(iRelation(i, j), in ? (i == j ? 0 : 1) : 99) << i << "," << j;
        }
    int cities = 0;
    for (auto& c : planet().cllCities) {
        ++cities;
        // The city's field keeps the other settler of its colour.
        int settlers = 0;
        for (int i = planet().iPlanetReferenz(c->iX, c->iY); i != 0; i = planet().mmPlanetobjekte(i).Nacher) {
            const MoImobil r = planet().mmPlanetobjekte(i);
            if (r.byteTyp == otSettler && r.byteFarbe == c->imFarbe)
                ++settlers;
        }
        EXPECT_EQ(settlers, 1);
        // The founding settler also works the city's own field, slot 4.
        EXPECT_EQ(c->byteExpertAndLand(4), otSettler);
    }
    EXPECT_GE(cities, 1);
    EXPECT_LE(cities, 3);
    EXPECT_EQ(iIndexAktuell, 0);
}

TEST_F(Scenario, SettlerStartIsReproducibleFromTheSeed) {
    auto positions = [&] {
        makeWorld(1, 20);
        // Reseeding inside the lambda overrides SetUp's seed, so both runs start GameSettler from
        // the same random state and must give the same list.
        vb::SetRndState(99);
        GameSettler();
        QStringList out;
        for (auto& c : planet().cllCities)
            out << QStringLiteral("%1:%2,%3").arg(c->imFarbe).arg(c->iX).arg(c->iY);
        return out;
    };
    const QStringList first = positions();
    EXPECT_EQ(first.size(), 2); // colours 1 and 2 of the start-up defaults
    EXPECT_EQ(positions(), first);
}

// ---- The cargo filler's refusal ----

TEST_F(CityWorld, CargoFillLeavesTheRecordUnchangedAfterItsMessage) {
    MoImobil truck = modAnalysis::mmFill(1, otTruck, otTrucker);
    truck.iCargo(1) = 5;
    truck.iCargoAmount(1) = 7;
    // The snapshot is taken after cargo slot 1 is set, so any partial write by the refused call
    // would show in the comparison.
    const MoImobil before = truck;
    modAnalysis::mmCargoFill(truck, 3, 100, 10, 50, 117, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_EQ(recorder_.boxes.size(), 1u);
    EXPECT_EQ(recorder_.boxes[0].prompt, "The cargo space is exceeded.");
    EXPECT_EQ(truck, before);

    MoImobil man = modAnalysis::mmFill(0, otMan, 0);
    const MoImobil manBefore = man;
    // A man is filled with cargo too and must also get a message and stay unchanged. recorder_
    // keeps counting from the first box.
    modAnalysis::mmCargoFill(man, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(recorder_.boxes.size(), 2u);
    EXPECT_EQ(man, manBefore);

    // The same leading arguments with zeros in place of 117 and 100 fill without a message, so the
    // box count stays at 2.
    modAnalysis::mmCargoFill(truck, 3, 100, 10, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(recorder_.boxes.size(), 2u);
    EXPECT_EQ(int(truck.iCargo(2)), 10);
    EXPECT_EQ(int(truck.iCargoAmount(1)), 100);
}

} // namespace
} // namespace citytest
