#include "planetScreenFixture.h"

#include "game/rules/buildOrder.h"
#include "game/rules/combat.h"
#include "game/rules/aiScreen.h"
#include "game/rules/ordersScreen.h"
#include "game/screens/main/colourIndicator.h"
#include "game/screens/main/frmChoice.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>

namespace planetscreentest {
namespace {

// Loading: the caption of a planet and of an orbit view, the map pictures of the
// control, the location view beside the screen, the seams of the rules.
TEST_F(PlanetScreenTest, LoadsCaptionPicturesLocationViewAndSeams) {
    frmPlanet->Show();
    EXPECT_EQ(frmPlanet->Caption(), Cosmos->sNamen(1) + " - 1");
    EXPECT_TRUE(frmPlanet->bBlinker);
    EXPECT_TRUE(frmLocation->isLoaded());
    EXPECT_TRUE(frmLocation->widget()->isVisible());
    // Two keys for the one water file; no combinations for the colour pictures; the
    // combinations lie above the picture places.
    EXPECT_NE(lPvnPictureSource(13), lPvnPictureSource(15));
    EXPECT_GT(lPvnPictureSource(13), 2);
    for (int c = 1; c <= 7; ++c) {
        for (int t = 31; t <= 37; ++t)
            EXPECT_EQ(lPvnUnitColoredSource(t, c), 0);
        EXPECT_GT(lPvnUnitColoredSource(38, c), 102);
        EXPECT_GT(lPvnUnitColoredSource(1, c), 102);
    }
    EXPECT_EQ(&modAnalysis::buildOrderScreen() != nullptr, true);
    EXPECT_EQ(dynamic_cast<modAnalysis::PlainBuildOrderScreen*>(&modAnalysis::buildOrderScreen()), nullptr);
    EXPECT_TRUE(rec.boxes.empty());

    // Orbit toggle: planet 1 of 2 becomes location 3 and back.
    click("cmdOrbitPlanet");
    EXPECT_EQ(iAktuellerOrt, 3);
    EXPECT_EQ(frmPlanet->Caption(), "Orbit of " + Cosmos->sNamen(1) + " - 1");
    EXPECT_TRUE(frmLocation->isLoaded());
    QCoreApplication::processEvents();
    click("cmdOrbitPlanet");
    EXPECT_EQ(iAktuellerOrt, 1);
    EXPECT_EQ(frmPlanet->Caption(), Cosmos->sNamen(1) + " - 1");
    QCoreApplication::processEvents();
    EXPECT_TRUE(rec.boxes.empty());

    // Unloading clears the selection and hides the location view; releasing the
    // screen puts the plain seams back.
    iIndexAktuell = 4;
    frmPlanet->Unload();
    EXPECT_EQ(iIndexAktuell, 0);
    EXPECT_FALSE(frmLocation->widget()->isVisible());
    frmPlanet.release();
    EXPECT_NE(dynamic_cast<modAnalysis::PlainBuildOrderScreen*>(&modAnalysis::buildOrderScreen()), nullptr);
}

TEST_F(PlanetScreenTest, VoyageHandOverSelectsTheUnitAndFits) {
    const int u = put(1, otSoldier, 2, 2);
    iIndexAfterVoyage = u;
    frmPlanet->Show();
    EXPECT_EQ(iIndexAktuell, u);
    EXPECT_EQ(iIndexAfterVoyage, 0);
    EXPECT_TRUE(control<QCheckBox>("chkFit")->isChecked());
    EXPECT_TRUE(frmPlanet->pvnPlanet().bFit());
}

// A map smaller than the control at load is fitted, and the switch is locked.
TEST_F(PlanetScreenTest, SmallMapIsFittedAtLoad) {
    planet->setIPlanetgröße(3);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            planet->setIPlanet(x, y, 1, tcDesert);
    frmPlanet->widget();
    EXPECT_TRUE(control<QCheckBox>("chkFit")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("chkFit")->isEnabled());
    EXPECT_TRUE(frmPlanet->pvnPlanet().bFit());
    EXPECT_EQ(iIndexAktuell, 0);
    // The current colour's picture.
    auto* colour = dynamic_cast<colourIndicator*>(frmPlanet->control("picActualColor"));
    ASSERT_NE(colour, nullptr);
    ASSERT_TRUE(colour->picture());
    EXPECT_EQ(colour->picture()->image().pixel(5, 5), QImage(folder->file(ColourPictureFile(1))).pixel(5, 5));
}

// The zoom decides the fit switch: a map smaller than the control is always fitted.
TEST_F(PlanetScreenTest, ZoomSwitchesFitOnAndOff) {
    frmPlanet->Show();
    auto* sld = control<QSlider>("sld");
    auto* chkFit = control<QCheckBox>("chkFit");
    EXPECT_EQ(sld->value(), 100);
    sld->setValue(10);
    EXPECT_EQ(lPlanetZoom, 10);
    EXPECT_EQ(frmPlanet->pvnPlanet().lSizePerCent(), 10);
    EXPECT_TRUE(chkFit->isChecked());
    EXPECT_FALSE(chkFit->isEnabled());
    EXPECT_TRUE(frmPlanet->pvnPlanet().bFit());
    sld->setValue(300); // 12 fields x 32 x 3 pixels: more than the control shows
    ASSERT_GT(32 * 12 * 3, frmPlanet->control("pvnPlanet")->width());
    ASSERT_GT(32 * 12 * 3, frmPlanet->control("pvnPlanet")->height());
    EXPECT_FALSE(chkFit->isChecked());
    EXPECT_TRUE(chkFit->isEnabled());
    EXPECT_FALSE(frmPlanet->pvnPlanet().bFit());
    control<QCheckBox>("chkRaster")->setChecked(true);
    EXPECT_TRUE(frmPlanet->pvnPlanet().bRaster());
}

// The left button selects the shown object of a field when it is an own movable unit.
TEST_F(PlanetScreenTest, LeftClickSelectsOwnMovableUnitsOnly) {
    const int mine = put(1, otSoldier, 2, 2);
    const int other = put(1, otSettler, 4, 4);
    const int foreign = put(2, otSoldier, 3, 3);
    const int city = put(1, otCity, 5, 5);
    frmPlanet->Show();

    mapClick(1, 1, 1); // empty field: the location view shows it, nothing else
    EXPECT_EQ(iIndexAktuell, 0);
    EXPECT_EQ(iKlickX, 1);
    mapClick(1, 2, 2);
    EXPECT_EQ(iIndexAktuell, mine);
    EXPECT_EQ(iKlickX, 2);
    EXPECT_EQ(iKlickY, 2);
    mapClick(1, 3, 3); // foreign
    EXPECT_EQ(iIndexAktuell, mine);
    mapClick(1, 5, 5); // own city: not movable
    EXPECT_EQ(iIndexAktuell, mine);
    mapClick(1, 4, 4);
    EXPECT_EQ(iIndexAktuell, other);
    EXPECT_EQ(iIndexVorher, mine);
    (void)foreign;
    (void)city;
    EXPECT_TRUE(rec.boxes.empty());

    // A field without a shown record: the error message, no selection change.
    MoImobil r = planet->mmPlanetobjekte(mine);
    r.iFlags = r.iFlags & ~iFlagShown;
    planet->setMmPlanetobjekte(mine, r);
    mapClick(1, 2, 2);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].prompt, "Unexpected 'clsP(iPlanet).mmPlanetobjekte(e).Nacher=0'.\r\n"
                                   "There should be one visible unit on this position.");
    EXPECT_EQ(
        rec.boxes[0].title,
        "Error in: frmPlanet.pvnPlanet_MouseClick(ByVal Button As Variant, ByVal Shift As Variant, ByVal "
        "XPixel As Variant, ByVal YPixel As Variant, ByVal XField As Variant, ByVal YField As Variant):");
    EXPECT_EQ(iIndexAktuell, other);
}

// The right button moves the selected unit one field to a neighbour; the keypad moves
// it by its digit, keypad 5 does not.
TEST_F(PlanetScreenTest, RightClickAndKeypadMoveTheSelectedUnit) {
    const int u = put(1, otSoldier, 3, 3);
    planet->SetGetankt(u, 30);
    frmPlanet->Show();
    mapClick(1, 3, 3);
    ASSERT_EQ(iIndexAktuell, u);
    mapClick(2, 4, 4); // below right: direction 9
    IntegerPunkt p = planet->XyMm(iIndexAktuell);
    EXPECT_EQ(p.X, 4);
    EXPECT_EQ(p.Y, 4);
    frmPlanet->Form_KeyDown(101, 0); // keypad 5
    p = planet->XyMm(iIndexAktuell);
    EXPECT_EQ(p.X, 4);
    EXPECT_EQ(p.Y, 4);
    // A key press on the window goes the same way: keypad 7 is up left.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_7, Qt::KeypadModifier);
    QCoreApplication::sendEvent(frmPlanet->control("frmPlanet"), &key);
    p = planet->XyMm(iIndexAktuell);
    EXPECT_EQ(p.X, 3);
    EXPECT_EQ(p.Y, 3);
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(PlanetScreenTest, KeyCodesOfTheKeypadAndLetters) {
    QKeyEvent k1(QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier);
    QKeyEvent k9(QEvent::KeyPress, Qt::Key_9, Qt::KeypadModifier);
    QKeyEvent m(QEvent::KeyPress, Qt::Key_M, Qt::NoModifier);
    QKeyEvent d1(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier);
    EXPECT_EQ(planetscreen::KeyCodeOf(&k1), 97);
    EXPECT_EQ(planetscreen::KeyCodeOf(&k9), 105);
    EXPECT_EQ(planetscreen::KeyCodeOf(&m), 77);
    EXPECT_EQ(planetscreen::KeyCodeOf(&d1), 49);
}

// The information line about the selected unit.
TEST_F(PlanetScreenTest, InfoLineNamesTypeValuesFuelAndPerson) {
    const int s = put(1, otSoldier, 2, 2, 109);
    const int h = put(1, otTank, 3, 2, 9);
    planet->SetGetankt(s, 3);
    auto crew = [&](int index, int value) {
        MoImobil r = planet->mmPlanetobjekte(index);
        r.iCrew = value;
        planet->setMmPlanetobjekte(index, r);
    };
    crew(s, 109);
    crew(h, 9);
    frmPlanet->Show();
    auto* lbl = control<QLabel>("lblInfo");
    iIndexAktuell = 0;
    frmPlanet->mInfoDarstellen();
    EXPECT_EQ(lbl->text(), "");
    auto row = [](int t, int c) { return QString::number(int(byteUnitTable(t - 1, c))); };
    iIndexAktuell = s;
    frmPlanet->mInfoDarstellen();
    const MoImobil rs = planet->mmPlanetobjekte(s);
    EXPECT_EQ(lbl->text(), sTypeNames(100 + otSoldier) + " " + row(otSoldier, 0) + "/" + row(otSoldier, 1) +
                               "/(" + QString::number(int(planet->GetGetankt(s))) + " of " +
                               row(otSoldier, 3) + ")" + row(otSoldier, 6) + " specialist " +
                               sTypeNames(109));
    EXPECT_EQ(rs.iCrew, 109);
    iIndexAktuell = h;
    frmPlanet->mInfoDarstellen();
    EXPECT_TRUE(lbl->text().endsWith("human " + sTypeNames(109))) << lbl->text().toStdString();
}

// The foreground buttons bring the last matching record of each field forward.
TEST_F(PlanetScreenTest, ForegroundCategories) {
    const int street = put(0, gcStreet, 2, 2);
    const int unit = put(1, otSoldier, 2, 2);
    planet->Sichtbarmachen(unit);
    const int gold = put(0, gcGold, 3, 3);
    const int s1 = put(1, otSettler, 3, 3);
    planet->Sichtbarmachen(s1);
    const int iron = put(0, gcIron, 4, 4);
    const int tank = put(1, otTank, 4, 4);
    planet->Sichtbarmachen(tank);
    const int station = put(2, otTradeStation, 5, 5);
    const int man = put(2, otMan, 5, 5);
    planet->Sichtbarmachen(man);
    frmPlanet->Show();
    iIndexAktuell = unit;

    click("cmdAnzeige3"); // Street / Fort
    EXPECT_EQ(frmPlanet->iForegroundCategory(), 3);
    EXPECT_TRUE(planet->mmPlanetobjekte(street).iFlags & iFlagShown);
    EXPECT_FALSE(planet->mmPlanetobjekte(unit).iFlags & iFlagShown);
    EXPECT_EQ(iIndexAktuell, 0); // the selected unit went behind
    click("cmdAnzeige5");        // Resources: iron, not gold
    EXPECT_TRUE(planet->mmPlanetobjekte(iron).iFlags & iFlagShown);
    EXPECT_FALSE(planet->mmPlanetobjekte(gold).iFlags & iFlagShown);
    click("cmdAnzeige4"); // Technique: the tank and the trade station
    EXPECT_TRUE(planet->mmPlanetobjekte(tank).iFlags & iFlagShown);
    EXPECT_TRUE(planet->mmPlanetobjekte(station).iFlags & iFlagShown);
    click("cmdAnzeige1"); // Persons
    EXPECT_TRUE(planet->mmPlanetobjekte(unit).iFlags & iFlagShown);
    EXPECT_TRUE(planet->mmPlanetobjekte(s1).iFlags & iFlagShown);
    EXPECT_TRUE(planet->mmPlanetobjekte(man).iFlags & iFlagShown);
    click("cmdAnzeige6"); // Cities: the station again
    EXPECT_TRUE(planet->mmPlanetobjekte(station).iFlags & iFlagShown);
    EXPECT_TRUE(rec.boxes.empty());
}

// The timer: the selected unit blinks every third tick, a change of selection is
// noticed, and the action picture goes after five ticks.
TEST_F(PlanetScreenTest, TimerBlinksFollowsTheSelectionAndClearsTheActionPicture) {
    const int a = put(1, otSoldier, 2, 2);
    const int b = put(1, otSoldier, 4, 4);
    frmPlanet->Show();
    iIndexAktuell = a;
    iIndexVorher = 0;
    const bool before = frmPlanet->bBlinker;
    tick(2);
    EXPECT_EQ(frmPlanet->bBlinker, before);
    tick(1);
    EXPECT_EQ(frmPlanet->bBlinker, !before);
    EXPECT_FALSE(control<QLabel>("lblInfo")->text().isEmpty());
    iIndexVorher = a;
    iIndexAktuell = b;
    tick(3);
    EXPECT_EQ(iIndexVorher, b);
    EXPECT_FALSE(frmPlanet->bBlinker);

    frmPlanet->SetActionPicture(0);
    iActionTicks = 0;
    EXPECT_FALSE(control<QLabel>("picAction")->pixmap().isNull());
    tick(4);
    EXPECT_FALSE(control<QLabel>("picAction")->pixmap().isNull());
    tick(1);
    EXPECT_TRUE(control<QLabel>("picAction")->pixmap().isNull());
    EXPECT_TRUE(rec.boxes.empty());
}

// Build: the rule asks through the screen's build dialog; "City" founds a city.
TEST_F(PlanetScreenTest, BuildButtonAsksAndFoundsACity) {
    const int settler = put(1, otSettler, 3, 3);
    frmPlanet->Show();
    iIndexAktuell = settler;
    QTimer::singleShot(0, [] {
        frmChoiceForm& d = *frmPlanet->frmSelectBuild;
        d.lstChoice()->setCurrentRow(0);
        d.cmdOk()->click();
    });
    click("cmdBuild");
    EXPECT_EQ(frmPlanet->frmSelectBuild->Caption(), "Build alternatives:");
    EXPECT_TRUE(frmPlanet->bCityOrTradePost);
    EXPECT_TRUE(planet->IstStadt(3, 3));
    frmPlanet->frmSelectBuild_Choice(2);
    EXPECT_FALSE(frmPlanet->bCityOrTradePost);
}

// The voyage choice acts only for the "Planet Voyage" caption.
TEST_F(PlanetScreenTest, VoyageChoiceOnlyForItsCaption) {
    const int ferry = put(1, otFerry, 3, 3);
    frmPlanet->Show();
    iIndexAktuell = ferry;
    iVoyageTargets(1) = 2;
    frmPlanet->frmSelect->setCaption("Something else");
    frmPlanet->frmSelect_Choice(1);
    EXPECT_EQ(iAktuellerOrt, 1);
    EXPECT_EQ(planet->mmPlanetobjekte(ferry).byteTyp, otFerry);
}

// The orders' and the computer turn's screen: a screen built for another location is
// rebuilt; the computer turn unloads and shows the screens.
TEST_F(PlanetScreenTest, SeamsRebuildUnloadAndShowTheScreens) {
    frmPlanet->Show();
    iAktuellerOrt = 2;
    modAnalysis::ordersScreen().LoadPlanetAndLocation();
    modAnalysis::ordersScreen().ShowPlanetAndLocation();
    EXPECT_EQ(frmPlanet->Caption(), Cosmos->sNamen(2) + " - 2");
    EXPECT_TRUE(frmLocation->widget()->isVisible());
    modAnalysis::ordersScreen().HidePlanetAndLocation();
    EXPECT_FALSE(frmPlanet->widget()->isVisible());
    EXPECT_FALSE(frmLocation->widget()->isVisible());

    modAI::aiScreen().UnloadPlanet();
    modAI::aiScreen().UnloadLocation();
    EXPECT_FALSE(frmPlanet->isLoaded());
    EXPECT_FALSE(frmLocation->isLoaded());
    iAktuellerOrt = 1;
    modAI::aiScreen().ShowPlanet();
    modAI::aiScreen().ShowLocation();
    EXPECT_TRUE(frmPlanet->isLoaded());
    EXPECT_EQ(frmPlanet->Caption(), Cosmos->sNamen(1) + " - 1");
    EXPECT_EQ(modAI::aiScreen().lPosX(), frmPlanet->pvnPlanet().lPosX());

    // The unit orders' redraws reach the map only while the screen is loaded.
    frmPlanet->Unload();
    modAnalysis::unitOrderScreen().ForegroundDisplayAtPosition(2, 2, false);
    EXPECT_FALSE(frmPlanet->isLoaded());
    EXPECT_TRUE(rec.boxes.empty());
}

// Game Test places the test set; create random City and Vordergrund draw nothing wrong.
TEST_F(PlanetScreenTest, TestButtonsRun) {
    frmPlanet->Show();
    click("cmdGameTest");
    int objects = 0;
    for (int x = 1; x <= 12; ++x)
        for (int y = 1; y <= 12; ++y)
            objects += planet->iPlanetReferenz(x, y) != 0;
    EXPECT_GT(objects, 0);
    click("cmdVordergrund");
    click("cmdCreateCity");
}

} // namespace
} // namespace planetscreentest
