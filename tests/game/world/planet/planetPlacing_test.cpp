// Placing and removing objects: chains, the shown mark, the free stack and growth,
// the 999-record limit, names of cities and stations, crews, fuel, running points.
#include "planetFixture.h"

using namespace modMain;

namespace {

using Placing = planettest::PlanetTest;

TEST_F(Placing, TheFirstObjectOfAFieldIsShownAndLaterOnesAreAppended) {
    make(7);
    const int a = put(1, otTank, 3, 4);
    const int b = put(2, otTank, 3, 4);
    EXPECT_EQ(int(planet->iPlanetReferenz(3, 4)), a);
    EXPECT_EQ(int(planet->mmPlanetobjekte(a).Vorher), 3004);
    EXPECT_EQ(int(planet->mmPlanetobjekte(a).Nacher), b);
    EXPECT_EQ(int(planet->mmPlanetobjekte(b).Vorher), a);
    EXPECT_EQ(int(planet->mmPlanetobjekte(b).Nacher), 0);
    EXPECT_TRUE(shown(a));
    EXPECT_FALSE(shown(b));
    const MoImobil m = planet->mmPlanetobjekte(b);
    EXPECT_TRUE(m.bPlaced);
    EXPECT_EQ(int(m.iPosX), 3);
    EXPECT_EQ(int(m.iPosY), 4);
    EXPECT_EQ(int(m.byteFarbe), 2);
    EXPECT_EQ(int(m.byteTyp), otTank);
}

TEST_F(Placing, TheShownMarkPassesOnWhenItsObjectIsRemoved) {
    make(7);
    // Removing the shown first object of three: the second heads the field and shows.
    const int a = put(1, otTank, 2, 2), b = put(1, otTank, 2, 2), c = put(1, otTank, 2, 2);
    EXPECT_TRUE(planet->DelMm(a));
    EXPECT_EQ(chain(2, 2), (std::vector<int>{b, c}));
    EXPECT_EQ(int(planet->mmPlanetobjekte(b).Vorher), 2002);
    EXPECT_TRUE(shown(b));
    EXPECT_FALSE(shown(c));

    // Removing the shown last object: its predecessor shows.
    planet->Sichtbarmachen(c);
    EXPECT_TRUE(planet->DelMm(c));
    EXPECT_EQ(chain(2, 2), (std::vector<int>{b}));
    EXPECT_TRUE(shown(b));
    EXPECT_EQ(int(planet->mmPlanetobjekte(b).Nacher), 0);

    // Removing an object in the middle that is not shown leaves the marks alone.
    const int d = put(1, otTank, 2, 2), e = put(1, otTank, 2, 2);
    EXPECT_TRUE(planet->DelMm(d));
    EXPECT_EQ(chain(2, 2), (std::vector<int>{b, e}));
    EXPECT_EQ(int(planet->mmPlanetobjekte(e).Vorher), b);
    EXPECT_TRUE(shown(b));
    EXPECT_FALSE(shown(e));

    // Removing the only object empties the field; the record is cleared but placed.
    EXPECT_TRUE(planet->DelMm(b));
    EXPECT_TRUE(planet->DelMm(e));
    EXPECT_EQ(int(planet->iPlanetReferenz(2, 2)), 0);
    MoImobil cleared;
    cleared.bPlaced = true;
    EXPECT_EQ(planet->mmPlanetobjekte(b), cleared);
}

TEST_F(Placing, AFreedIndexIsHandedOutNext) {
    make(7);
    for (int i = 1; i <= 5; ++i)
        put(0, gcGold, i, 1);
    EXPECT_TRUE(planet->DelMm(5));
    EXPECT_EQ(put(1, otTank, 7, 7), 5);
    EXPECT_TRUE(planet->DelMm(2));
    EXPECT_TRUE(planet->DelMm(4));
    EXPECT_EQ(put(1, otTank, 7, 7), 4);
    EXPECT_EQ(put(1, otTank, 7, 7), 2);
    EXPECT_EQ(put(1, otTank, 7, 7), 6);
}

TEST_F(Placing, TheTableGrowsWhenTheLastFreeIndexIsTaken) {
    make(7);
    for (int i = 1; i <= 38; ++i)
        put(0, gcGold, 1 + i % 7, 1 + i / 7 % 7);
    EXPECT_EQ(int(planet->iPlanetobjekteCounterMax()), 39);
    EXPECT_EQ(put(1, otTank, 7, 7), 39);
    EXPECT_EQ(int(planet->iPlanetobjekteCounterMax()), 78);
    EXPECT_NO_THROW(planet->iFlußfeld(312));
    EXPECT_THROW(planet->iFlußfeld(313), vb::Error);
    EXPECT_EQ(int(planet->iFreeIndexCount()), 39);
    EXPECT_EQ(put(1, otTank, 7, 7), 40);
    EXPECT_EQ(put(1, otTank, 7, 7), 41);
}

TEST_F(Placing, GrowthKeepsRecordsAndRiverList) {
    make(7);
    planet->setIFlußfeld(156, BytePunkt{7, 255});
    for (int i = 1; i <= 39; ++i)
        put(0, gcGold, 1, 1);
    EXPECT_EQ(planet->iFlußfeld(156), (BytePunkt{7, 255}));
    EXPECT_EQ(int(planet->mmPlanetobjekte(38).Nacher), 39);
    EXPECT_EQ(chain(1, 1).size(), 39u);
}

// Mended: no index of 1000 or more is ever handed out; the placement that would need
// one is refused without the off-map message (the field is on the map), the planet
// says it has no room, and removing an object makes room again.
TEST_F(Placing, TheTableStopsAtNineHundredNinetyNineRecords) {
    make(30);
    for (int i = 1; i <= 999; ++i) {
        vb::Integer index;
        ASSERT_TRUE(planet->AddMm(modAnalysis::mmFill(0, gcGold, 0), 1 + i % 30, 1 + i / 30 % 30, index))
            << i;
        ASSERT_EQ(int(index), i);
        ASSERT_TRUE(planet->bRoomForNewItem() || i == 999) << i;
    }
    EXPECT_EQ(int(planet->iPlanetobjekteCounterMax()), 999);
    EXPECT_EQ(int(planet->iFreeIndexCount()), 0);
    EXPECT_TRUE(recorder.boxes.empty());

    const double points = Economy->dRunningTotalPoints(1);
    vb::Integer index = 17;
    EXPECT_FALSE(planet->AddMm(modAnalysis::mmFill(1, otTank, 0), 5, 5, index));
    EXPECT_EQ(int(index), 0);
    EXPECT_EQ(int(planet->iFreeIndexCount()), 0);
    EXPECT_EQ(Economy->dRunningTotalPoints(1), points);
    EXPECT_FALSE(planet->bRoomForNewItem());
    EXPECT_TRUE(recorder.boxes.empty());

    // Asked on a player's behalf, the planet tells why nothing is placed.
    EXPECT_FALSE(planet->bRoomForNewItem(true, QStringLiteral("tank")));
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(
        recorder.boxes[0].prompt,
        QStringLiteral("No new item can be placed here.\r\nThis map already holds 999 items, the most it "
                       "can hold."));
    EXPECT_EQ(recorder.boxes[0].title, QStringLiteral("tank"));
    EXPECT_EQ(recorder.boxes[0].buttons, ui::vbInformation);

    EXPECT_TRUE(planet->DelMm(500));
    EXPECT_TRUE(planet->bRoomForNewItem(true));
    EXPECT_EQ(recorder.boxes.size(), 1u);
    EXPECT_TRUE(planet->AddMm(modAnalysis::mmFill(1, otTank, 0), 5, 5, index));
    EXPECT_EQ(int(index), 500);
}

// Mended: both axes are tested against 1 to s; a refused placement changes nothing,
// sets the index to 0 and says so.
TEST_F(Placing, APlacementOffTheMapIsRefusedWithItsMessage) {
    make(7, tcWater);
    struct Case {
        int x, y;
    };
    for (const Case c : {Case{8, 1}, Case{1, 8}, Case{0, 3}, Case{3, 0}, Case{-2, -2}}) {
        recorder.boxes.clear();
        vb::Integer index = 9;
        EXPECT_FALSE(planet->AddMm(modAnalysis::mmFill(1, otTank, 0), c.x, c.y, index));
        EXPECT_EQ(int(index), 0);
        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_EQ(recorder.boxes[0].buttons, ui::vbCritical + ui::vbOKOnly);
        EXPECT_EQ(recorder.boxes[0].title,
                  QStringLiteral("clsPlanet.AddMm(mmTemp, %1, %2, 9)").arg(c.x).arg(c.y));
        // The same for the solid-ground form, which leaves the terrain alone.
        index = 9;
        EXPECT_FALSE(planet->AddMmOnSolidGround(modAnalysis::mmFill(1, otTank, 0), c.x, c.y, index));
        EXPECT_EQ(int(index), 0);
    }
    EXPECT_EQ(int(planet->iFreeIndexCount()), 39);
    EXPECT_DOUBLE_EQ(Economy->dRunningTotalPoints(1), 0.0);
}

TEST_F(Placing, SolidGroundTurnsWaterIntoTundraKeepingTheRiver) {
    make(7, tcWater);
    planet->setIPlanet(2, 2, 1, tcWater2 | byteRiverBit);
    planet->setIPlanet(3, 3, 1, tcHill);
    vb::Integer index;
    EXPECT_TRUE(planet->AddMmOnSolidGround(modAnalysis::mmFill(1, otTank, 0), 2, 2, index));
    EXPECT_EQ(int(index), 1);
    EXPECT_EQ(int(planet->iPlanet(2, 2, 1)), tcTundra | byteRiverBit);
    EXPECT_TRUE(planet->AddMmOnSolidGround(modAnalysis::mmFill(1, otTank, 0), 3, 3));
    EXPECT_EQ(int(planet->iPlanet(3, 3, 1)), tcHill);
}

// Mended: removing a record that is not in use is refused and changes nothing.
TEST_F(Placing, RemovingAnObjectNotInUseIsRefused) {
    make(7);
    const int a = put(1, otTank, 1, 1);
    EXPECT_TRUE(planet->DelMm(a));
    const double points = Economy->dRunningTotalPoints(1);
    for (int i : {a, 0, 2, 40, -3, 1500})
        EXPECT_FALSE(planet->DelMm(i)) << i;
    EXPECT_EQ(int(planet->iFreeIndexCount()), 39);
    EXPECT_EQ(put(1, otTank, 1, 1), a);
    EXPECT_DOUBLE_EQ(Economy->dRunningTotalPoints(1), points + worth(otTank));
}

TEST_F(Placing, CitiesAndStationsAreNamedAndCounted) {
    make(7);
    nameList(1, "N");
    const int city = put(1, otCity, 2, 2);
    const int station = put(1, otTradeStation, 5, 5);
    const int station3 = put(1, otTradeStation, 6, 6);
    EXPECT_EQ(planet->cllCities.Item(QString::number(city))->sName, QStringLiteral("N"));
    EXPECT_EQ(planet->cllTradeStations.Item(QString::number(station))->sName, QStringLiteral("N 2"));
    EXPECT_EQ(planet->cllTradeStations.Item(QString::number(station3))->sName, QStringLiteral("N 3"));
    // Names are compared by their start, case included.
    nameList(1, "n");
    EXPECT_EQ(planet->cllCities.Item(QString::number(put(1, otCity, 7, 7)))->sName, QStringLiteral("n"));

    const auto& c = planet->cllCities.Item(QString::number(city));
    EXPECT_EQ(int(c->iIndex), city);
    EXPECT_EQ(int(c->iPlanet), 1);
    EXPECT_EQ(int(c->iX), 2);
    EXPECT_EQ(int(c->iY), 2);
    EXPECT_EQ(int(c->imFarbe), 1);
    EXPECT_EQ(int(planet->iNumberOfCities), 2);
    EXPECT_EQ(int(planet->iNumberOfTSs), 2);
    // The city and the station do not move and carry no space range.
    EXPECT_EQ(flags(city) & iFlagMovable, 0);
    EXPECT_EQ(int(planet->mmPlanetobjekte(station).byteSpaceRange), 0);

    EXPECT_TRUE(planet->DelMm(station));
    EXPECT_FALSE(planet->cllTradeStations.Contains(QString::number(station)));
    EXPECT_EQ(int(planet->iNumberOfTSs), 1);
    EXPECT_TRUE(planet->DelMm(city));
    EXPECT_EQ(int(planet->iNumberOfCities), 1);
}

TEST_F(Placing, AStationOrCityInAnOrbitViewBelongsToTheCurrentLocation) {
    auto orbitPtr = std::make_shared<clsPlanet>();
    Planeten(2) = orbitPtr;
    clsPlanet& orbit = *orbitPtr;
    orbit.setIPlanetgröße(1);
    orbit.GenerateAllOrbitsDisplay();
    iAktuellerOrt = 2;
    vb::Integer index;
    EXPECT_TRUE(orbit.AddMm(modAnalysis::mmFill(3, otTradeStation, 0), 1, 1, index));
    EXPECT_EQ(int(orbit.cllTradeStations.Item(QString::number(index))->iPlanet), 2);
}

TEST_F(Placing, CrewIsKeptOnlyForOwnedVehiclesAndSpecialistsGetTheirBonus) {
    make(7);
    struct Case {
        int colour, type, crew, kept;
    };
    // Crew of 109 on a tank (soldier 9 is its specialist) and on a container vessel
    // (mariner 12 is); the trucker counts with the vehicles; a person, a city and an
    // ownerless object keep no crew.
    for (const Case c :
         {Case{2, otTank, 109, 109}, Case{2, otTank, 9, 109}, Case{2, otContainerVessel, 109, 9},
          Case{2, otTrucker, 16, 16}, Case{2, otTools, 2, 102}, Case{2, otSettler, 13, 0},
          Case{2, otCity, 5, 0}, Case{0, gcCastle, 5, 0}, Case{0, otTank, 109, 0}}) {
        MoImobil m = modAnalysis::mmFill(c.colour, c.type, 0);
        m.iCrew = c.crew;
        vb::Integer index;
        ASSERT_TRUE(planet->AddMm(m, 4, 4, index));
        EXPECT_EQ(int(planet->mmPlanetobjekte(index).iCrew), c.kept) << c.type << " " << c.crew;
    }
}

TEST_F(Placing, FlagsFuelAndSpaceRangeComeFromTheTypeTable) {
    make(7);
    const int cruiser = put(1, otSpaceCruiser, 1, 1);
    const MoImobil m = planet->mmPlanetobjekte(cruiser);
    EXPECT_EQ(int(m.iFlags), iFlagMovable | iFlagShown | byteUnitTable(otSpaceCruiser - 1, 3) * 4);
    EXPECT_EQ(int(m.byteSpaceRange), int(byteUnitTable(otSpaceCruiser - 1, 4)));
    EXPECT_EQ(int(planet->GetGetankt(cruiser)), int(byteUnitTable(otSpaceCruiser - 1, 3)));

    // An ownerless deposit: the fuel of the table row numbered like its goods code,
    // not movable, no crew, no points.
    put(1, otTank, 2, 2);
    const int gold = put(0, gcGold, 2, 2);
    const MoImobil d = planet->mmPlanetobjekte(gold);
    EXPECT_EQ(int(d.iFlags), byteUnitTable(gcGold - 1, 3) * 4);
    EXPECT_EQ(int(d.byteSpaceRange), 0);
    EXPECT_EQ(int(d.iCrew), 0);

    // Flags, reserves and space range of the record passed in are not copied.
    MoImobil tank = modAnalysis::mmFill(1, otTank, 0);
    tank.iFlags = 255;
    tank.iReserve1 = 7;
    tank.byteSpaceRange = 9;
    vb::Integer index;
    planet->AddMm(tank, 3, 3, index);
    EXPECT_EQ(int(planet->mmPlanetobjekte(index).iFlags),
              iFlagMovable | iFlagShown | byteUnitTable(otTank - 1, 3) * 4);
    EXPECT_EQ(int(planet->mmPlanetobjekte(index).iReserve1), 0);
    EXPECT_EQ(int(planet->mmPlanetobjekte(index).byteSpaceRange), int(byteUnitTable(otTank - 1, 4)));
}

TEST_F(Placing, RunningPointsFollowPlacingAndRemoving) {
    make(7);
    const int tank = put(2, otTank, 1, 1);
    const int city = put(2, otCity, 4, 4);
    put(0, gcGold, 1, 1);
    EXPECT_DOUBLE_EQ(Economy->dRunningTotalPoints(2), worth(otTank) + 50.0);
    EXPECT_DOUBLE_EQ(Economy->dRunningTotalPoints(1), 0.0);
    planet->DelMm(city);
    EXPECT_DOUBLE_EQ(Economy->dRunningTotalPoints(2), double(worth(otTank)));
    planet->DelMm(tank);
    EXPECT_DOUBLE_EQ(Economy->dRunningTotalPoints(2), 0.0);
}

TEST_F(Placing, ATypeOutsideTheTableRaisesBeforeAnythingChanges) {
    make(7);
    vb::Integer index = 3;
    EXPECT_THROW(planet->AddMm(modAnalysis::mmFill(1, 0, 0), 2, 2, index), vb::Error);
    EXPECT_THROW(planet->AddMm(modAnalysis::mmFill(1, 39, 0), 2, 2, index), vb::Error);
    EXPECT_EQ(int(planet->iPlanetReferenz(2, 2)), 0);
    EXPECT_EQ(int(planet->iFreeIndexCount()), 39);
}

} // namespace
