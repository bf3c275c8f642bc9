// The radar window: off-map and hidden cells, range rings, colours, messages and the
// search for a colour.
#include "game/world/clsRadar.h"
#include "planetFixture.h"

#include <QDir>

using namespace modMain;

namespace {

class Radar : public planettest::PlanetTest {
protected:
    // Every radar test runs on a map of side 20, so a unit at (10, 10) has the whole 9 x 9 window
    // on the map.
    void SetUp() override {
        PlanetTest::SetUp();
        make(20);
    }
    // Fills a new radar for the unit index.
    void fill(int index) {
        // GetFromIIndexAktuell reads the unit from the global iIndexAktuell, so that must be set
        // first.
        iIndexAktuell = index;
        radar.GetFromIIndexAktuell();
    }
    // Cell (5, 5) is the unit's own field, and cell (i, j) shows field (x + i - 5, y + j - 5).
    int cell(int i, int j) { return radar.iRadar(i, j); }
    clsRadar radar;
};

TEST_F(Radar, CellsOffTheMapReadNine) {
    // Column 6 of the unit's row holds its radar range.
    byteUnitTable(otRocket - 1, 6) = 3;
    fill(put(1, otRocket, 1, 1));
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j)
            if (i < 5 || j < 5) {
                EXPECT_EQ(cell(i, j), 9) << i << "," << j;
            }
    EXPECT_EQ(cell(5, 5), 1);
    EXPECT_EQ(cell(7, 7), 0);
    // Cell (7, 7) is in ring 2 and reads 0 for an empty shown field. Cell (6, 6) is in ring 1,
    // which is never shown, and reads 8.
    EXPECT_EQ(cell(6, 6), 8);
}

TEST_F(Radar, RangeDecidesWhichRingsAreShown) {
    // Ring d = max(|i - 5|, |j - 5|) is shown when d = 0 or 2 <= d <= range + 1.
    for (int range = 0; range <= 3; ++range) {
        byteUnitTable(otTank - 1, 6) = range;
        // Resizing the map empties it, so the tank put in the previous round is gone.
        planet->setIPlanetgröße(20);
        fill(put(2, otTank, 10, 10));
        for (int i = 1; i <= 9; ++i)
            for (int j = 1; j <= 9; ++j) {
                const int d = std::max(std::abs(i - 5), std::abs(j - 5));
                const bool visible = d == 0 || (d >= 2 && d <= range + 1);
                // The own tank of owner 2 shows at the centre. With range 0, only the centre is
                // shown, since ring 2 needs a range of at least 1.
                EXPECT_EQ(cell(i, j), visible ? (d == 0 ? 2 : 0) : 8) << range << ": " << i << "," << j;
            }
    }
}

TEST_F(Radar, ARocketSeesAnEnemyThreeFieldsAwayButNotNextToIt) {
    byteUnitTable(otRocket - 1, 6) = 3;
    const int rocket = put(1, otRocket, 10, 10);
    put(4, otTank, 13, 10);
    put(5, otTank, 11, 10);
    fill(rocket);
    // The enemy at (13, 10) is in ring 3, inside range + 1 = 4, so its owner 4 shows. The one at
    // (11, 10) is in ring 1 and is hidden as 8.
    EXPECT_EQ(cell(8, 5), 4);
    EXPECT_EQ(cell(6, 5), 8);
}

TEST_F(Radar, TheLastOwnedObjectOfTheChainDecidesTheColour) {
    byteUnitTable(otRocket - 1, 6) = 3;
    const int rocket = put(1, otRocket, 10, 10);
    put(3, otTank, 12, 10);
    put(0, gcGold, 12, 10);
    put(6, otTank, 10, 12);
    put(2, otTank, 10, 12);
    put(0, gcCastle, 10, 12);
    fill(rocket);
    // On (12, 10) the gold is ownerless, so the tank's 3 stays. On (10, 12) the tank of owner 2
    // comes after owner 6, and the ownerless castle does not replace it.
    EXPECT_EQ(cell(7, 5), 3);
    EXPECT_EQ(cell(5, 7), 2);
}

// The window shows the map as it is when filled, whatever came, went, moved or
// changed hands before.
TEST_F(Radar, TheWindowFollowsTheMap) {
    byteUnitTable(otRocket - 1, 6) = 3;
    const int rocket = put(1, otRocket, 10, 10);
    const int tank = put(4, otTank, 13, 10); // cell (8, 5)
    fill(rocket);
    EXPECT_EQ(cell(8, 5), 4);

    const int other = put(5, otTank, 13, 10);
    put(0, gcGold, 13, 10);
    fill(rocket);
    // The tank of owner 5 comes later in the chain than the one of owner 4, so it decides the
    // colour until it is deleted.
    EXPECT_EQ(cell(8, 5), 5);
    planet->DelMm(other);
    fill(rocket);
    EXPECT_EQ(cell(8, 5), 4);

    MoImobil m = planet->mmPlanetobjekte(tank);
    m.byteFarbe = 6;
    planet->setMmPlanetobjekte(tank, m);
    fill(rocket);
    EXPECT_EQ(cell(8, 5), 6);

    planet->DelMm(tank);
    put(2, otTank, 7, 12); // cell (2, 7)
    fill(rocket);
    EXPECT_EQ(cell(8, 5), 0);
    // The tank at (7, 12) lies three fields from (10, 10) and maps to cell (2, 7).
    EXPECT_EQ(cell(2, 7), 2);

    // A world saved and loaded again shows the same.
    QDir().mkpath(folder.file(QStringLiteral("\\Saves")));
    planet->Save(QStringLiteral("radar.qz"));
    clsPlanet loaded;
    ASSERT_NO_THROW(loaded.load(QStringLiteral("radar.qz")));
    *planet = loaded;
    fill(rocket);
    EXPECT_EQ(cell(2, 7), 2);
    EXPECT_EQ(cell(5, 5), 1);
}

// Looking for a colour draws only from the second cell that holds it on: a colour of
// no cell or of one cell is found without a draw.
TEST_F(Radar, LookingForAColourNoCellOrOneCellHoldsDrawsNothing) {
    byteUnitTable(otRocket - 1, 6) = 3;
    const int rocket = put(1, otRocket, 10, 10);
    put(3, otTank, 7, 10); // cell (2, 5)
    fill(rocket);
    // Only cell (2, 5) holds colour 3. Colours 2, 4 and 7 are in no cell, and 12 and -1 match
    // nothing. Comparing RndState before and after shows that no number is drawn.
    for (int colour : {2, 3, 4, 7, 12, -1}) {
        const auto state = vb::RndState();
        vb::Integer x = 7, y = 7;
        radar.FindDistanceEnemy(colour, x, y);
        EXPECT_EQ(vb::RndState(), state) << colour;
        if (colour == 3) {
            EXPECT_EQ(int(x), 2);
            EXPECT_EQ(int(y), 5);
        } else {
            EXPECT_EQ(int(x), 0) << colour;
            EXPECT_EQ(int(y), 0) << colour;
        }
    }
}

TEST_F(Radar, MessagesForBadCoordinatesAndAnUnfilledWindow) {
    // Before any fill, iRadar gives -1 and FindDistanceEnemy sets both coordinates to -1, each
    // with its own critical box.
    EXPECT_EQ(int(radar.iRadar(5, 5)), -1);
    vb::Integer x = 3, y = 4;
    radar.FindDistanceEnemy(2, x, y);
    EXPECT_EQ(int(x), -1);
    EXPECT_EQ(int(y), -1);
    const QString notFilled = QStringLiteral("vRadar is not intialized.\r\nCall GetFromIIndexAktuell().\r\n"
                                             "The function will result\r\nwith error value -1.");
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[0].prompt, notFilled);
    EXPECT_EQ(recorder.boxes[0].title, QStringLiteral("Error in clsRadar.Get iRadar(5, 5) As Integer"));
    EXPECT_EQ(recorder.boxes[0].buttons, ui::vbCritical + ui::vbOKOnly);
    EXPECT_EQ(recorder.boxes[1].title,
              QStringLiteral("Error in clsRadar.FindDistanceEnemy(2, ByRef3, ByRef4)"));

    fill(put(1, otTank, 5, 5));
    recorder.boxes.clear();
    // 0 and 10 lie just outside 1 to 9. Each call adds a box and gives -1.
    for (auto [i, j] : {std::pair{0, 5}, std::pair{5, 10}, std::pair{-1, -1}}) {
        EXPECT_EQ(int(radar.iRadar(i, j)), -1);
        ASSERT_FALSE(recorder.boxes.empty());
        EXPECT_EQ(recorder.boxes.back().prompt,
                  QStringLiteral("Parameter is exceeded.\r\niX and iY allowed from 1 to 9.\r\n"
                                 "The function will result\r\nwith error value -1."));
    }
}

TEST_F(Radar, FindDistanceEnemyPicksOneMatchingCell) {
    byteUnitTable(otRocket - 1, 6) = 3;
    const int rocket = put(1, otRocket, 10, 10);
    fill(rocket);
    vb::Integer x, y;
    radar.FindDistanceEnemy(3, x, y);
    // No cell holds colour 3 yet, so the result is (0, 0).
    EXPECT_EQ(int(x), 0);
    EXPECT_EQ(int(y), 0);

    put(3, otTank, 7, 10);  // cell (2, 5)
    put(3, otTank, 13, 13); // cell (8, 8)
    fill(rocket);
    int first = 0, second = 0;
    for (int k = 0; k < 200; ++k) {
        radar.FindDistanceEnemy(3, x, y);
        if (int(x) == 2 && int(y) == 5)
            ++first;
        else if (int(x) == 8 && int(y) == 8)
            ++second;
        else
            ADD_FAILURE() << int(x) << "," << int(y);
    }
    // With two matching cells, 200 calls should pick each of them more than 50 times.
    EXPECT_GT(first, 50);
    EXPECT_GT(second, 50);

    // The draw decides from Round(Rnd): state the next draw and check the choice.
    for (int k = 0; k < 20; ++k) {
        const auto state = vb::RndState();
        // The state is saved, the next Rnd is drawn and rounded, and the state is restored so
        // FindDistanceEnemy draws the same number. A 1 picks the later cell (8, 8) and a 0 the
        // earlier (2, 5).
        const bool later = vb::Round(vb::Rnd(), 0) == 1;
        vb::SetRndState(state);
        radar.FindDistanceEnemy(3, x, y);
        EXPECT_EQ(int(x), later ? 8 : 2);
    }
}

} // namespace
