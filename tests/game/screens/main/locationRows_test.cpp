// The location view after an order has drawn it for a field of its own (the field a
// unit reached, launched from or built on), which need not be the field last clicked
// on the map: the rows it shows are the ones its clicks and its names act on.
#include "game/screens/economy/frmCargo.h"
#include "game/screens/economy/frmCity.h"
#include "game/screens/economy/frmTradeStation.h"
#include "game/screens/main/frmChoice.h"
#include "game/screens/main/frmLocation.h"
#include "tests/game/screens/main/playerFixture.h"
#include "tests/game/support/screenDriver.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

using namespace modMain;

namespace maintest {
namespace {

using gametest::Click;
using gametest::WhenShown;

class LocationRows : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        humanAgainstComputer();
        menu("karte");
        ASSERT_TRUE(frmPlanet->isLoaded());
    }

    static clsPlanet& planet() { return *Planeten(iAktuellerOrt); }
    // A field whose neighbourhood holds no object, made plain land: the first of a
    // case's two fields; the second is its neighbour below right.
    static QPoint freeField() {
        const int s = planet().iPlanetgröße();
        auto free = [](int x, int y) {
            for (int fx = x - 1; fx <= x + 1; ++fx)
                for (int fy = y - 1; fy <= y + 1; ++fy)
                    if (planet().iPlanetReferenz(fx, fy) != 0)
                        return false;
            return true;
        };
        for (int y = 2; y < s; ++y)
            for (int x = 2; x < s; ++x)
                if (free(x, y)) {
                    for (int fx = x - 1; fx <= x + 1; ++fx)
                        for (int fy = y - 1; fy <= y + 1; ++fy)
                            planet().setIPlanet(fx, fy, 1, tcGreeneryLand);
                    return QPoint(x, y);
                }
        ADD_FAILURE() << "no free field";
        return QPoint(2, 2);
    }
    // A record of colour 1 on field f, fuelled.
    int own(int type, QPoint f, int crew = 0) {
        vb::Integer index;
        EXPECT_TRUE(planet().AddMm(modAnalysis::mmFill(1, type, crew), f.x(), f.y(), index));
        planet().SetGetankt(index, 30);
        return index;
    }
    // The records of type on field f.
    static std::vector<int> onField(QPoint f, int type) {
        std::vector<int> found;
        for (int e = planet().iPlanetReferenz(f.x(), f.y()); e != 0; e = planet().mmPlanetobjekte(e).Nacher)
            if (planet().mmPlanetobjekte(e).byteTyp == type)
                found.push_back(e);
        return found;
    }
    static QPoint fieldOf(int e) {
        const IntegerPunkt p = planet().XyMm(e);
        return QPoint(p.X, p.Y);
    }
    // The player selects the own unit e on field f by a click on the map.
    static void select(QPoint f, int e) {
        click(map(), fieldPoint(f.x(), f.y()));
        ASSERT_EQ(iIndexAktuell, e);
    }
    static void keypad3() {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_3, Qt::KeypadModifier);
        QApplication::sendEvent(frmPlanet->control("frmPlanet"), &key);
    }
    static void button(const char* name) { Click(static_cast<QPushButton*>(frmPlanet->control(name))); }
    // The Build button, its choice answered with entry `entry` (0 "City", 1 "Trade Post").
    static void build(int entry) {
        WhenShown choose(*frmPlanet->frmSelectBuild, [entry] {
            QListWidget* list = frmPlanet->frmSelectBuild->lstChoice();
            Click(list->viewport(), Qt::LeftButton, QRectF(list->visualItemRect(list->item(entry))).center());
            Click(frmPlanet->frmSelectBuild->cmdOk());
        });
        button("cmdBuild");
        ASSERT_TRUE(choose.ran());
    }
    // The strip's rows for field f: the terrain, a river, every object of its chain.
    static int rows(QPoint f) {
        int n = (planet().iPlanet(f.x(), f.y(), 1) & byteRiverBit) ? 2 : 1;
        for (int e = planet().iPlanetReferenz(f.x(), f.y()); e != 0; e = planet().mmPlanetobjekte(e).Nacher)
            ++n;
        return n;
    }
    // The strip row (from 1) of record e on field f.
    static int rowOf(QPoint f, int e) {
        int row = (planet().iPlanet(f.x(), f.y(), 1) & byteRiverBit) ? 3 : 2;
        for (int k = planet().iPlanetReferenz(f.x(), f.y()); k != 0 && k != e;
             k = planet().mmPlanetobjekte(k).Nacher)
            ++row;
        return row;
    }
    static QPointF middleOf(int row) { return QPointF(16, 32 * (row - 1) + 16); }
    // The name the view gives row `row` when the pointer rests on it; empty: none.
    static QString nameOf(int row) {
        QWidget* view = frmLocation->picOrt()->parentWidget();
        const QPoint at = frmLocation->picOrt1()->mapTo(view, middleOf(row).toPoint());
        move(view, at + QPoint(2, 0));
        move(view, at);
        auto* timer = view->findChild<QTimer*>(QStringLiteral("tmr"));
        for (int i = 0; i < 11; ++i)
            QMetaObject::invokeMethod(timer, "timeout");
        const QString name =
            frmLocation->picTextOrt()->isVisible() ? frmLocation->picTextOrt()->text() : QString();
        leave(view);
        QMetaObject::invokeMethod(timer, "timeout");
        return name;
    }
};

// What the player does before the right click, and what it is done on: the record whose
// row is clicked, on its field.
struct Target {
    QPoint field;
    int record = 0;
};

TEST_F(LocationRows, ARightClickActsOnTheRowsShown) {
    struct Case {
        const char* how;
        std::function<Target()> play;
        forms::Form& screen;
        std::function<void()> inScreen;
        std::function<void(const Target&)> after;
    };
    const Case cases[] = {
        {"a settler moved by keypad 3 founds a city",
         [this] {
             const QPoint a = freeField(), b = a + QPoint(1, 1);
             const int settler = own(otSettler, a);
             select(a, settler);
             keypad3();
             EXPECT_EQ(fieldOf(settler), b);
             build(0);
             return Target{b, onField(b, otCity).at(0)};
         },
         *frmCity, [] {}, [](const Target&) {}},
        {"a settler moved by keypad 3 builds a trade post",
         [this] {
             const QPoint a = freeField(), b = a + QPoint(1, 1);
             const int settler = own(otSettler, a);
             select(a, settler);
             keypad3();
             build(1);
             return Target{b, onField(b, otTradeStation).at(0)};
         },
         *frmTradeStation, [] {}, [](const Target&) {}},
        {"a settler moved by a right click on the map founds a city",
         [this] {
             const QPoint a = freeField(), b = a + QPoint(1, 1);
             const int settler = own(otSettler, a);
             select(a, settler);
             click(map(), fieldPoint(b.x(), b.y()), Qt::RightButton);
             EXPECT_EQ(fieldOf(settler), b);
             build(0);
             return Target{b, onField(b, otCity).at(0)};
         },
         *frmCity, [] {}, [](const Target&) {}},
        {"a rocket moved by keypad 3 onto an own transport is launched",
         [this] {
             const QPoint a = freeField(), b = a + QPoint(1, 1);
             int transport = 0;
             for (int t = byteLastPerson + 1; t <= byteLastVehicle && !transport; ++t)
                 if (byteUnitTable(t - 1, 2) >= 1 && t != otRocket && t != otFerry)
                     transport = own(t, b);
             MoImobil cargo = planet().mmPlanetobjekte(transport);
             cargo.iCargo(1) = 100 + otSoldier;
             cargo.iCargoAmount(1) = 200;
             planet().setMmPlanetobjekte(transport, cargo);
             const int rocket = own(otRocket, a);
             select(a, rocket);
             keypad3();
             EXPECT_EQ(fieldOf(rocket), b);
             button("cmdStart");
             EXPECT_EQ(onField(b, otRocket).size(), 0u) << "launched";
             return Target{b, transport};
         },
         *frmCargo,
         [] {
             frmCargo->chk(0)->setChecked(true);
             Click(frmCargo->optOneUnit());
             Click(frmCargo->cmdOK());
         },
         [this](const Target& t) {
             // The soldier got out on the transport's field.
             EXPECT_EQ(int(planet().mmPlanetobjekte(t.record).iCargoAmount(1)), 100);
             EXPECT_EQ(onField(t.field, otSoldier).size(), 1u);
             EXPECT_EQ(onField(t.field - QPoint(1, 1), otSoldier).size(), 0u);
         }},
        {"a rocket moved by keypad 3 onto an own city is launched",
         [this] {
             const QPoint a = freeField(), b = a + QPoint(1, 1);
             const int city = own(otCity, b);
             const int rocket = own(otRocket, a);
             select(a, rocket);
             keypad3();
             EXPECT_EQ(fieldOf(rocket), b);
             button("cmdStart");
             EXPECT_EQ(onField(b, otRocket).size(), 0u) << "launched";
             return Target{b, city};
         },
         *frmCity, [] {}, [](const Target&) {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        const Target t = k.play();
        ASSERT_NE(t.record, 0);
        // The view shows the target's field, whichever field the map was clicked on.
        ASSERT_EQ(frmLocation->picOrt1()->height(), 32 * rows(t.field));
        const int row = rowOf(t.field, t.record);
        const MoImobil r = planet().mmPlanetobjekte(t.record);
        EXPECT_EQ(nameOf(row), sTypeNames(100 + r.byteTyp));
        {
            WhenShown opened(k.screen, k.inScreen);
            Click(frmLocation->picOrt1(), Qt::RightButton, middleOf(row));
            EXPECT_TRUE(opened.ran());
        }
        EXPECT_EQ(iIndexOrt, t.record);
        EXPECT_EQ(QPoint(iKlickX, iKlickY), t.field);
        k.after(t);
        // The view shows the same field again.
        EXPECT_EQ(frmLocation->picOrt1()->height(), 32 * rows(t.field));
        for (const auto& box : recorder->boxes)
            ADD_FAILURE() << box.prompt.toStdString();
        recorder->boxes.clear();
    }
}

} // namespace
} // namespace maintest
