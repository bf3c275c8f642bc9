#include "planetScreenFixture.h"

#include "game/rules/mapDrawing.h"

#include <QScrollBar>

namespace planetscreentest {
namespace {

class LocationViewTest : public PlanetScreenTest {
protected:
    void SetUp() override {
        PlanetScreenTest::SetUp();
        frmPlanet->Show();
    }
    // A press on strip row r (from 1).
    void press(int button, int row) { frmLocation->picOrt1_MouseDown(button, 0, 5, (row - 1) * 32 + 7); }
};

// The rows of a field and the scroll range: 315 pixels of the strip are visible.
TEST_F(LocationViewTest, RowsAndScrollRange) {
    vb::Integer n;
    frmLocation->OrtElementeDarstellen(1, 1, iAktuellerOrt, n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(frmLocation->vsbOrt()->maximum(), 0);
    EXPECT_EQ(frmLocation->picOrt1()->height(), 32);

    planet->setIPlanet(2, 2, 1, tcGreeneryLand | byteRiverBit);
    for (int i = 0; i < 8; ++i)
        put(0, gcStreet, 2, 2);
    frmLocation->OrtElementeDarstellen(2, 2, iAktuellerOrt, n);
    EXPECT_EQ(n, 10); // terrain, river, eight objects
    EXPECT_EQ(frmLocation->vsbOrt()->maximum(), 5);
    EXPECT_EQ(frmLocation->picOrt1()->height(), 320);
    frmLocation->vsbOrt()->setValue(5);
    EXPECT_EQ(iOrtScroll, 5);
    EXPECT_EQ(frmLocation->picOrt1()->y(), -5);

    // Nine rows: nothing to scroll; the scroll value drops to the new maximum.
    planet->setIPlanet(2, 2, 1, tcGreeneryLand);
    frmLocation->OrtElementeDarstellen(2, 2, iAktuellerOrt, n);
    EXPECT_EQ(n, 9);
    EXPECT_EQ(frmLocation->vsbOrt()->maximum(), 0);
    EXPECT_EQ(iOrtScroll, 0);
    EXPECT_EQ(frmLocation->picOrt1()->y(), 0);
}

// A left click on an own movable unit that is not shown selects it and shows it;
// cities, foreign units and the terrain row are only picked (or not at all).
TEST_F(LocationViewTest, ClicksPickAndSelect) {
    const int city = put(1, otCity, 3, 3);
    const int mine = put(1, otSoldier, 3, 3);
    const int foreign = put(2, otSoldier, 3, 3);
    planet->Sichtbarmachen(city);
    iKlickX = 3;
    iKlickY = 3;
    frmLocation->OrtElementeDarstellen(3, 3, iAktuellerOrt, iOrtAnzahl);
    ASSERT_EQ(iOrtAnzahl, 4);

    press(1, 1);
    EXPECT_EQ(iIndexOrt, 0);
    EXPECT_EQ(iIndexAktuell, 0);
    press(1, 2);
    EXPECT_EQ(iIndexOrt, city);
    EXPECT_EQ(iIndexAktuell, 0);
    press(1, 4);
    EXPECT_EQ(iIndexOrt, foreign);
    EXPECT_EQ(iIndexAktuell, 0);
    press(1, 3);
    EXPECT_EQ(iIndexOrt, mine);
    EXPECT_EQ(iIndexAktuell, mine);
    EXPECT_TRUE(planet->mmPlanetobjekte(mine).iFlags & iFlagShown);
    EXPECT_FALSE(planet->mmPlanetobjekte(city).iFlags & iFlagShown);
    // A right click on the terrain row hands nothing to the cargo check.
    press(2, 1);
    EXPECT_EQ(iIndexOrt, 0);
    EXPECT_EQ(iOrtAnzahl, 4);
    EXPECT_TRUE(rec.boxes.empty());
}

// The name label: after the pointer rested 11 ticks on the strip; a move hides it.
TEST_F(LocationViewTest, NameLabelAfterRest) {
    const int mine = put(1, otSoldier, 3, 3);
    iKlickX = 3;
    iKlickY = 3;
    frmLocation->OrtElementeDarstellen(3, 3, iAktuellerOrt, iOrtAnzahl);
    frmLocation->picOrt1_MouseMove(40); // row 2: the soldier
    for (int i = 0; i < 10; ++i)
        frmLocation->tmr_Timer();
    EXPECT_TRUE(frmLocation->picTextOrt()->isHidden());
    frmLocation->tmr_Timer();
    EXPECT_FALSE(frmLocation->picTextOrt()->isHidden());
    EXPECT_EQ(frmLocation->picTextOrt()->text(), sTypeNames(100 + otSoldier));
    EXPECT_EQ(iIndexOrt, mine);
    // Clear of the pointer: its lower edge 12 pixels above it.
    EXPECT_EQ(frmLocation->picTextOrt()->geometry().bottom() + 1, 40 - 12);

    frmLocation->picOrt1_MouseMove(10); // the terrain row
    frmLocation->tmr_Timer();
    EXPECT_TRUE(frmLocation->picTextOrt()->isHidden());
    for (int i = 0; i < 11; ++i)
        frmLocation->tmr_Timer();
    EXPECT_EQ(frmLocation->picTextOrt()->text(), sTypeNames(50 + tcGreeneryLand));
    EXPECT_EQ(iIndexOrt, 0);
    EXPECT_GT(frmLocation->picTextOrt()->y(), 10); // no room above: below the pointer
    // The pointer over the planet screen: the label goes.
    frmPlanet->Form_MouseMove();
    frmLocation->tmr_Timer();
    EXPECT_TRUE(frmLocation->picTextOrt()->isHidden());
}

// The map drawing refuses a field beyond the surface; other fields draw silently.
TEST_F(LocationViewTest, MapDrawingRefusesFieldsBeyondTheSurface) {
    put(1, otSoldier, 2, 2);
    put(0, gcStreet, 2, 2);
    planet->setIPlanet(2, 2, 1, tcGreeneryLand | byteRiverBit);
    planet->setIFlußfeld(1, BytePunkt{2, 2});
    planet->setIFlußfeld(2, BytePunkt{3, 2});
    planet->setIFlußfeld(3, BytePunkt{255, 255});
    planet->setIFlußfeld(4, BytePunkt{0, 0});
    modAnalysis::Hintergrund(2, 2);
    modAnalysis::ForegroundDisplayAtPosition(2, 2, false);
    modAnalysis::ForegroundDisplayAtPosition(1, 1, true);
    modAnalysis::Vordergrund(5, 5);
    EXPECT_TRUE(rec.boxes.empty());
    modAnalysis::Hintergrund(13, 1);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].prompt, "It has been displayed beyond the surface.");
    EXPECT_EQ(rec.boxes[0].title, "Error in frmPlanet.Hintergrund:");
    modAnalysis::Hintergrund(0, 3); // refused as well, no run-time error
    EXPECT_EQ(rec.boxes.size(), 2u);
}

} // namespace
} // namespace planetscreentest
