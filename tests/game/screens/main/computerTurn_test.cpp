// While the computer plays with the display on, the main window keeps repainting.
#include "game/screens/main/frmLocation.h"
#include "game/screens/main/frmPlanet.h"
#include "tests/game/screens/main/playerFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QScrollBar>

using namespace modMain;

namespace maintest {
namespace {

// Counts what the main window paints while the computer's turn runs.
class PaintsDuringComputerTurn : public QObject {
public:
    // Only counts: a Paint is counted when the computer is playing (bHumanTurn false) and the
    // painted widget's top-level window is the main window's; returning false passes every event
    // on unchanged.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !bHumanTurn && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window() == frmMDI->window())
            ++paints;
        return false;
    }
    // Starts at zero for each counter; the test needs only one counted paint.
    int paints = 0;
};

TEST_F(Screens, TheWindowRepaintsBetweenTheComputersMoves) {
    humanAgainstComputer();
    frmMDI->menuItem("karte")->trigger();
    PaintsDuringComputerTurn counter;
    // Installed on the application, the filter sees events for every widget. It is removed right
    // after the trigger, and iRunde is already 2 by then, so the whole computer's turn runs inside
    // that call and only paints made during it are counted.
    qApp->installEventFilter(&counter);
    frmMDI->menuItem("nächster")->trigger();
    qApp->removeEventFilter(&counter);
    EXPECT_EQ(iRunde, 2);
    EXPECT_GT(counter.paints, 0);
    EXPECT_TRUE(recorder->boxes.empty());
}

// What a player sees of the planet screen and the location view.
std::string ScreenState() {
    const PelvaneProxy& pvn = frmPlanet->pvnPlanet();
    auto box = [](const char* name) {
        auto* b = static_cast<QCheckBox*>(frmPlanet->control(name));
        return QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(b->isChecked()).arg(b->isEnabled());
    };
    auto* action = static_cast<QLabel*>(frmPlanet->control("picAction"));
    // Grabbing renders the map widget into an image, so the hash below compares what it draws, not
    // only its settings.
    const QImage map = frmPlanet->control("pvnPlanet")->grab().toImage();
    // One line per item, joined into one string, so a failed comparison shows which lines differ.
    return QStringList{
        frmPlanet->Caption(), box("chkFit"), box("chkRaster"),
        QStringLiteral("action %1").arg(action->pixmap().isNull()),
        static_cast<QLabel*>(frmPlanet->control("lblInfo"))->text(),
        // A fitted map shows whole: its position is not used then.
        QStringLiteral("view %1 %2 %3 %4 %5")
            .arg(pvn.bFit() ? 0 : pvn.lPosX().value())
            .arg(pvn.bFit() ? 0 : pvn.lPosY().value())
            .arg(pvn.lSizePerCent().value())
            .arg(pvn.bFit())
            .arg(pvn.bRaster()),
        QStringLiteral("map %1 %2 %3 %4 %5 %6 %7 %8 %9")
            .arg(pvn.bRepaint())
            .arg(pvn.rgbTransparency().value())
            .arg(pvn.lNavBarPixelWidth().value())
            .arg(pvn.lSpeed().value())
            .arg(pvn.lInterval().value())
            .arg(pvn.lModus().value())
            .arg(pvn.bSimultaneousGo())
            .arg(pvn.lGoes().value())
            .arg(pvn.GetlRGBRestColor().value()),
        // What the map shows.
        QStringLiteral("map image %1x%2").arg(map.width()).arg(map.height()),
        QString::fromLatin1(
            QCryptographicHash::hash(
                QByteArray::fromRawData(reinterpret_cast<const char*>(map.constBits()), map.sizeInBytes()),
                QCryptographicHash::Sha1)
                .toHex()),
        QStringLiteral("unit %1").arg(iIndexAktuell.value()),
        QStringLiteral("location %1x%2 rows %3 at %4")
            .arg(frmLocation->widget()->width())
            .arg(frmLocation->widget()->height())
            .arg(frmLocation->vsbOrt()->maximum())
            .arg(frmLocation->vsbOrt()->value()),
        QStringLiteral("name shown %1").arg(frmLocation->picTextOrt()->isVisible())}
        .join(QLatin1Char('\n'))
        .toStdString();
}

// Changes what a player can change on both screens.
void Play() {
    // Called before each of the two paths the test compares, so both start from the same changed
    // state and any setting that one path keeps and the other resets shows up in ScreenState.
    const PelvaneProxy& pvn = frmPlanet->pvnPlanet();
    static_cast<QCheckBox*>(frmPlanet->control("chkRaster"))->setChecked(true);
    static_cast<QCheckBox*>(frmPlanet->control("chkFit"))->setChecked(true);
    static_cast<QLabel*>(frmPlanet->control("lblInfo"))->setText(QStringLiteral("Settler 1/1"));
    pvn.lSizePerCent(150);
    pvn.lSpeed(7);
    pvn.lPosX(40);
    pvn.lPosY(24);
    // The maximum is raised first: a scroll bar clamps its value to its range, so 64 would not
    // stick under a smaller maximum.
    frmLocation->vsbOrt()->setMaximum(320);
    frmLocation->vsbOrt()->setValue(64);
    frmLocation->picTextOrt()->show();
}

TEST_F(Screens, AShownComputerTurnRefillsThePlanetScreenWhereItStands) {
    humanAgainstComputer();
    menu("karte");
    // A QPointer turns null if its widget is deleted, so the checks below show that the turn
    // refilled these same widgets instead of replacing them.
    QPointer<QWidget> planet = frmPlanet->widget();
    QPointer<QWidget> location = frmLocation->widget();
    const int ort = iAktuellerOrt;
    menu("nächster");
    ASSERT_EQ(iRunde, 2);
    EXPECT_TRUE(planet && location);
    EXPECT_EQ(frmPlanet->widget(), planet.data());
    EXPECT_EQ(frmLocation->widget(), location.data());
    // The current place index is unchanged by the turn.
    EXPECT_EQ(iAktuellerOrt, ort);
    EXPECT_TRUE(frmPlanet->widget()->isVisible());
    EXPECT_TRUE(frmLocation->widget()->isVisible());
    EXPECT_TRUE(recorder->boxes.empty());
}

// A refilled screen is in the state a new one would be in.
TEST_F(Screens, ARefilledPlanetScreenIsANewOne) {
    humanAgainstComputer();
    menu("karte");
    // At the smallest zoom the map fits its view, at the largest it does not.
    for (int zoom : {10, 100, 300}) {
        // Each zoom is set before Play and before both paths, so the refilled screen and the new
        // one are built at the same zoom.
        lPlanetZoom = zoom;
        Play();
        frmPlanet->Rebuild();
        const std::string refilled = ScreenState();

        Play();
        // Unloading and showing both screens builds a new one, which is the reference the refilled
        // state must match.
        frmLocation->Unload();
        frmPlanet->Unload();
        frmPlanet->Show();
        frmLocation->Show();
        // The zoom in the message names the failing pass of the loop.
        EXPECT_EQ(refilled, ScreenState()) << "zoom " << zoom;
    }
}

} // namespace
} // namespace maintest
