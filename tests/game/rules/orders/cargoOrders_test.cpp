// The cargo order: which right click opens which dialog, unloading a transport and
// the exchange with a trade station.
#include "game/rules/cargoOrders.h"
#include "game/screens/economy/frmCargo.h"
#include "game/screens/economy/frmCity.h"
#include "game/screens/economy/frmTradeStation.h"
#include "game/world/clssTradeStations.h"
#include "tests/game/rules/orders/ordersFixture.h"

#include <QTimer>
#include <functional>

namespace orderstest {
namespace {

using namespace modMain;

// The field every test clicks on; SetUp copies it into iKlickX and iKlickY, and transport() and
// station() place their objects there.
constexpr int X = 2, Y = 3; // the field shown in the location view

// One cargo slot as the tests read it: a goods code, or 100 plus an object type for a unit. The
// amount counts 100 per whole unit, so 150 is one and a half units.
struct Slot {
    int code, amount;
};

// Fixture for CheckIfCargo. Each test builds its objects, queues the answer the dialog should
// give, clicks, and then checks slots, stocks, the field and the screen log.
class Cargo : public OrdersTest {
protected:
    // The base set-up runs first, then a one-planet world is built. The click coordinates point at
    // the shown field so the order looks there.
    void SetUp() override {
        OrdersTest::SetUp();
        world({{1000, 1000}}, {}, 5);
        iKlickX = X;
        iKlickY = Y;
        // Answers whichever dialog the order shows, as its OK button would.
        timer = std::make_unique<QTimer>();
        // With a zero interval the timeout comes on each pass of the event loop. A dialog shown
        // while click() runs is therefore answered once events are processed.
        timer->setInterval(0);
        QObject::connect(timer.get(), &QTimer::timeout, [this] { answer(); });
        timer->start();
    }
    // The timer goes before the base tear-down, so answer() can no longer fire against a world
    // that is being dismantled.
    void TearDown() override {
        timer.reset();
        OrdersTest::TearDown();
    }

    // The checks short-circuit in order, so isLoaded() and widget() are only called on an instance
    // that exists.
    template <typename Instance> static bool open(Instance& form) {
        return form.exists() && form->isLoaded() && form->widget()->isVisible();
    }
    // Only the first open form in the order cargo, station, city is answered on each tick. Its
    // name is recorded, the screen log is copied, the test's callback fills in the form's fields,
    // and the form is then hidden.
    void answer() {
        if (open(frmCargo)) {
            shown << "frmCargo";
            // The copy lets a test compare the screen log while the dialog was up with the log
            // after the order finished.
            logWhileOpen = screen.sLog;
            if (onCargo)
                onCargo();
            frmCargo->Hide();
        } else if (open(frmTradeStation)) {
            shown << "frmTradeStation";
            logWhileOpen = screen.sLog;
            if (onStation)
                onStation();
            frmTradeStation->Hide();
        } else if (open(frmCity)) {
            shown << "frmCity";
            logWhileOpen = screen.sLog;
            // The city dialog has no callback; it is only recorded and closed.
            frmCity->Hide();
        }
    }

    // The cargo dialog's answer: the ticked slots (numbers 1 to 8), the percentage
    // and the mode.
    void cargoAnswer(std::initializer_list<int> ticks, int percent, bool oneUnit) {
        // Slot n sets bit n - 1; ticks {2, 5} give binary 10010, which is 18.
        int bits = 0;
        for (int n : ticks)
            bits |= 1 << (n - 1);
        // The fields are written inside answer(), while the dialog is open, rather than when the
        // test queues the answer.
        onCargo = [bits, percent, oneUnit] {
            frmCargo->bLadung = bits;
            frmCargo->bProzent = percent;
            frmCargo->bOneUnit = oneUnit;
        };
    }
    // The station dialog's answer: ticked goods codes and unit kinds, and the mode.
    void stationAnswer(std::initializer_list<int> goods, std::initializer_list<int> kinds, bool oneUnit) {
        // The lists are copied into vectors because the array behind an initializer_list ends with
        // this call, while the lambda runs later.
        std::vector<int> g(goods), k(kinds);
        onStation = [g, k, oneUnit] {
            // All 19 goods ticks and 29 kind ticks are cleared first, so ticks from an earlier
            // dialog do not carry over. Code c is stored at index c - 1.
            for (int i = 0; i < 19; ++i)
                frmTradeStation->bImmo(i, false);
            for (int i = 0; i < 29; ++i)
                frmTradeStation->bMobil(i, false);
            for (int code : g)
                frmTradeStation->bImmo(code - 1, true);
            for (int code : k)
                frmTradeStation->bMobil(code - 1, true);
            frmTradeStation->bOneUnit = oneUnit;
        };
    }

    // An own transport on the shown field with the given cargo.
    int transport(int type, std::vector<Slot> content, int colour = 1) {
        // r is a local copy of the record. Slots 1 to content.size() are written into it, and the
        // changes only reach the planet through setMmPlanetobjekte.
        const int k = put(1, colour, type, X, Y);
        MoImobil r = at(1).mmPlanetobjekte(k);
        for (size_t n = 0; n < content.size(); ++n) {
            r.iCargo(int(n) + 1) = content[n].code;
            r.iCargoAmount(int(n) + 1) = content[n].amount;
        }
        at(1).setMmPlanetobjekte(k, r);
        return k;
    }
    // Always reads all 8 slots, so expected lists go through padded() to compare every slot,
    // including the empty ones.
    std::vector<Slot> cargo(int k) const {
        std::vector<Slot> out;
        const MoImobil r = at(1).mmPlanetobjekte(k);
        for (int n = 1; n <= 8; ++n)
            out.push_back({r.iCargo(n), r.iCargoAmount(n)});
        return out;
    }
    static std::vector<Slot> padded(std::vector<Slot> s) {
        s.resize(8, Slot{0, 0});
        return s;
    }
    // An own trade station on the shown field.
    std::shared_ptr<clssTradeStations> station(int& index, int colour = 1) {
        index = put(1, colour, otTradeStation, X, Y);
        return at(1).cllTradeStations.Item(QString::number(index));
    }
    // Makes the clicked object current and runs the order under test; index 0 stands for a click
    // on no object.
    void click(int index) {
        iIndexOrt = index;
        modAnalysis::CheckIfCargo();
    }

    std::unique_ptr<QTimer> timer;
    // Names of the dialogs answer() found open, in the order they appeared.
    QStringList shown;
    QStringList logWhileOpen;
    // Empty unless a test queues an answer, in which case answer() only hides the form.
    std::function<void()> onCargo, onStation;
};

// Needed by EXPECT_EQ on Slot vectors.
bool operator==(const Slot& a, const Slot& b) {
    return a.code == b.code && a.amount == b.amount;
}
// Makes gtest print a failing slot as (code, amount).
void PrintTo(const Slot& s, std::ostream* os) {
    *os << "(" << s.code << ", " << s.amount << ")";
}

// ---- Dispatch ----

TEST_F(Cargo, ClicksThatOpenNoDialog) {
    struct Case {
        const char* name;
        int colour, type;
    };
    const Case cases[] = {
        {"another player's transport", 2, otFerry},
        {"another player's station", 2, otTradeStation},
        {"an ownerless castle", 0, gcCastle},
        {"an own person", 1, otSoldier},
        {"an own vehicle without cargo space", 1, otTank},
    };
    // The cases share one world, so each new object joins the same field on top of the earlier
    // ones. Neither a dialog nor any screen-log entry may appear for any of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int k = put(1, c.colour, c.type, X, Y);
        click(k);
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_TRUE(screen.sLog.isEmpty());
    }
    click(0);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(Cargo, AnOwnTransportOpensTheCargoDialogWithNothingHidden) {
    // The transport is given no cargo, so the empty answer below has nothing to unload.
    const int k = transport(otFerry, {});
    cargoAnswer({}, 100, true);
    click(k);
    EXPECT_EQ(shown, QStringList{"frmCargo"});
    EXPECT_TRUE(screen.sLog.isEmpty());
    // Only the transport stands on the field afterwards, so nothing was unloaded.
    EXPECT_EQ(field(1, X, Y).size(), 1u);
}

TEST_F(Cargo, AStationOrCityDialogHidesThePlanetScreensWhileItIsOpen) {
    for (int type : {int(otTradeStation), int(otCity)}) {
        SCOPED_TRACE(type);
        shown.clear();
        screen.sLog.clear();
        // The station goes to column 1 and the city to column 2, so both fit in the one world
        // without sharing a field.
        const int k = put(1, 1, type, 1 + (type == otCity), 1);
        iKlickX = 1 + (type == otCity);
        iKlickY = 1;
        stationAnswer({}, {}, true);
        click(k);
        EXPECT_EQ(shown, QStringList{type == otCity ? "frmCity" : "frmTradeStation"});
        // While the dialog is open the planet screens are hidden with repainting off; afterwards
        // both are turned back on.
        EXPECT_EQ(logWhileOpen, (QStringList{"bRepaint False", "Hide"}));
        EXPECT_EQ(screen.sLog, (QStringList{"bRepaint False", "Hide", "bRepaint True", "Show"}));
    }
}

// ---- Unloading one unit ----

TEST_F(Cargo, APersonLeavesDrivingTheVehicleOfTheTickedSlots) {
    // Slot 2 holds a bomber and slot 5 a soldier. Both are ticked in one-unit mode, so the soldier
    // leaves driving the bomber as a single object and both slots are emptied.
    const int k =
        transport(otContainerVessel, {{0, 0}, {100 + otBomber, 100}, {0, 0}, {0, 0}, {100 + otSoldier, 100}});
    cargoAnswer({2, 5}, 100, true);
    click(k);

    EXPECT_EQ(cargo(k), padded({}));
    ASSERT_EQ(field(1, X, Y), (std::vector<std::pair<int, int>>{{1, otContainerVessel}, {1, otBomber}}));
    const clsPlanet& p = at(1);
    // The unit placed on the field is reached through Nacher of the transport's record.
    const MoImobil unit = p.mmPlanetobjekte(p.mmPlanetobjekte(k).Nacher);
    EXPECT_EQ(int(unit.iCrew), otSoldier);
    EXPECT_TRUE(unit.iFlags & iFlagMovable);
    // Only the location view of the field is redrawn, with the third value 1.
    EXPECT_EQ(redraws.views, (std::vector<std::tuple<int, int, int>>{{X, Y, 1}}));
    EXPECT_TRUE(redraws.fields.empty()); // the map is not redrawn
}

// Here the driver's crew value keeps the 100 added. The soldier driving the bomber above is stored
// as the plain type.
TEST_F(Cargo, ASpecialistDriverIsMarked) {
    const int k = transport(otContainerVessel, {{100 + otPilot, 100}, {100 + otLightPlane, 100}});
    cargoAnswer({1, 2}, 100, true);
    click(k);
    const clsPlanet& p = at(1);
    EXPECT_EQ(int(p.mmPlanetobjekte(p.mmPlanetobjekte(k).Nacher).iCrew), 100 + otPilot);
}

TEST_F(Cargo, OneUnitModeCases) {
    struct Case {
        const char* name;
        std::vector<Slot> before;
        std::initializer_list<int> ticked;
        std::vector<Slot> after;
        // Each case gets a fresh world, so objects and stocks from earlier cases do not carry
        // over.
        int leaves; // object type placed, 0 = none
    };
    // Two ticked person slots, 3 and 6: only slot 3 leaves. A slot of 150 loses one unit and keeps
    // 50. A slot of 99 has no whole unit, so it stays.
    const Case cases[] = {
        {"the lowest of two person slots leaves",
         {{0, 0}, {0, 0}, {100 + otSettler, 100}, {0, 0}, {0, 0}, {100 + otSoldier, 100}},
         {3, 6},
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100 + otSoldier, 100}},
         otSettler},
        {"a vehicle never leaves alone", {{100 + otTruck, 100}}, {1}, {{100 + otTruck, 100}}, 0},
        {"one of a slot of one and a half", {{100 + otMan, 150}}, {1}, {{100 + otMan, 50}}, otMan},
        {"a slot below one unit", {{100 + otMan, 99}}, {1}, {{100 + otMan, 99}}, 0},
        {"an unticked slot", {{100 + otMan, 100}}, {2}, {{100 + otMan, 100}}, 0},
        {"goods never leave", {{gcIron, 100}}, {1}, {{gcIron, 100}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world({{1000, 1000}}, {}, 5);
        const int k = transport(otContainerVessel, c.before);
        cargoAnswer(c.ticked, 100, true);
        click(k);
        EXPECT_EQ(cargo(k), padded(c.after));
        const auto objects = field(1, X, Y);
        if (c.leaves) {
            ASSERT_EQ(objects.size(), 2u);
            EXPECT_EQ(objects[1], (std::pair<int, int>{1, c.leaves}));
            // A unit leaving on foot has crew 0.
            EXPECT_EQ(int(at(1).mmPlanetobjekte(at(1).mmPlanetobjekte(k).Nacher).iCrew), 0);
        } else {
            EXPECT_EQ(objects.size(), 1u);
        }
    }
}

// A map that holds all the items it can: nothing leaves the transport or the station,
// and each time the player is told why once.
TEST_F(Cargo, OnAFullMapNothingLeavesAndThePlayerIsToldWhy) {
    // One soldier in the transport and 100 men in the station, so each order has exactly one unit
    // to place.
    const int k = transport(otContainerVessel, {{100 + otSoldier, 100}});
    int s = 0;
    const auto st = station(s);
    st->iMobil(otMan, 100);
    // Gold is put at (1, 1) until the planet reports no room for a new item.
    while (at(1).bRoomForNewItem())
        put(1, 0, gcGold, 1, 1);
    // Boxes from the filling are dropped, so only the messages of the two orders below are
    // counted.
    recorder.boxes.clear();

    cargoAnswer({1}, 100, true);
    click(k);
    EXPECT_EQ(cargo(k), padded({{100 + otSoldier, 100}}));
    stationAnswer({}, {otMan}, true);
    click(s);
    EXPECT_EQ(int(st->iMobil(otMan)), 100);

    EXPECT_EQ(field(1, X, Y),
              (std::vector<std::pair<int, int>>{{1, otContainerVessel}, {1, otTradeStation}}));
    // One box per failed placement, each titled with the unit that could not leave.
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_TRUE(recorder.boxes[0].prompt.startsWith("No new item can be placed here."));
    EXPECT_EQ(recorder.boxes[0].title, "soldier");
    EXPECT_EQ(recorder.boxes[1].title, "man");
}

// ---- Unloading a share into the station ----

TEST_F(Cargo, ShareModeHandsTheRoundedShareToTheOwnStationOnTheField) {
    // In share mode the station's new stock and the transport's rest are each rounded on their
    // own, with halves going to the even number. Half of 3 with stock 0 gives the station
    // round(1.5) = 2 and leaves round(1.5) = 2 in the slot. A quarter of 10 gives round(2.5) = 2
    // and leaves round(7.5) = 8.
    struct Case {
        const char* name;
        int percent;
        Slot before;
        Slot after;
        int wheat, wheatAfter; // the station's stock of goods 3
        int unitGain;          // of kind 9
    };
    const Case cases[] = {
        {"all of it", 100, {gcBestWheat, 40}, {0, 0}, 7, 47, 0},
        {"nothing", 0, {gcBestWheat, 40}, {gcBestWheat, 40}, 7, 7, 0},
        {"half of three: 1.5 and 1.5 to even", 50, {gcBestWheat, 3}, {gcBestWheat, 2}, 0, 2, 0},
        {"a quarter of ten: 2.5 and 7.5 to even", 25, {gcBestWheat, 10}, {gcBestWheat, 8}, 0, 2, 0},
        // The old stock is added before the one rounding: 7 + 1.5 and 7 + 2.5.
        {"half of three onto an odd stock", 50, {gcBestWheat, 3}, {gcBestWheat, 2}, 7, 8, 0},
        {"a quarter of ten onto an odd stock", 25, {gcBestWheat, 10}, {gcBestWheat, 8}, 7, 10, 0},
        {"a soldier", 100, {100 + otSoldier, 100}, {0, 0}, 7, 7, 100},
        {"more than all of it is all of it", 200, {gcBestWheat, 40}, {0, 0}, 7, 47, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world({{1000, 1000}}, {}, 5);
        int s = 0;
        const auto st = station(s);
        st->iImmo(gcBestWheat, c.wheat);
        // 50 soldiers are in stock beforehand, so a unit slot's gain shows as 50 + unitGain.
        st->iMobil(otSoldier, 50);
        const int k = transport(otContainerVessel, {c.before});
        cargoAnswer({1}, c.percent, false);
        click(k);
        EXPECT_EQ(cargo(k), padded({c.after}));
        EXPECT_EQ(int(st->iImmo(gcBestWheat)), c.wheatAfter);
        EXPECT_EQ(int(st->iMobil(otSoldier)), 50 + c.unitGain);
        // The order leaves the own station of the field as tsAktuell.
        EXPECT_EQ(tsAktuell, st);
    }
}

// Half of each ticked slot goes over: gold 10 and 20 keep 5 and 10 and give the station 15, and
// the tank keeps 50 and gives 50. Empty slot 2 and the street slot, which has no stock, stay as
// they are. Iron in unticked slot 6 stays too.
TEST_F(Cargo, ShareModeGoesThroughEveryTickedSlotAndSkipsThoseWithoutAStock) {
    int s = 0;
    const auto st = station(s);
    const int k =
        transport(otContainerVessel,
                  {{gcGold, 10}, {0, 0}, {gcStreet, 30}, {100 + otTank, 100}, {gcGold, 20}, {gcIron, 9}});
    cargoAnswer({1, 2, 3, 4, 5}, 50, false);
    click(k);
    EXPECT_EQ(cargo(k),
              padded({{gcGold, 5}, {0, 0}, {gcStreet, 30}, {100 + otTank, 50}, {gcGold, 10}, {gcIron, 9}}));
    EXPECT_EQ(int(st->iImmo(gcGold)), 15);
    EXPECT_EQ(int(st->iMobil(otTank)), 50);
    EXPECT_EQ(int(st->iImmo(gcIron)), 0);
}

TEST_F(Cargo, ShareModeWithoutAnOwnStationOnTheFieldChangesNothing) {
    // The only station on the clicked field belongs to player 2. The own station at (4, 4) is not
    // on the field and must stay empty.
    put(1, 2, otTradeStation, X, Y); // another player's
    int own = 0;
    const auto elsewhere = at(1).cllTradeStations.Item(QString::number(put(1, 1, otTradeStation, 4, 4)));
    (void)own;
    const int k = transport(otContainerVessel, {{gcGold, 10}});
    cargoAnswer({1}, 100, false);
    click(k);
    EXPECT_EQ(cargo(k), padded({{gcGold, 10}}));
    EXPECT_EQ(int(elsewhere->iImmo(gcGold)), 0);
    EXPECT_EQ(tsAktuell, nullptr);
}

// 32700 plus the 100 gold passes 32767, the top of a 16-bit integer, so the exchange throws. The
// iron of slot 1 is not kept either: both slots and both stocks end as before.
TEST_F(Cargo, AStockBeyondTheIntegerRangeChangesNothing) {
    int s = 0;
    const auto st = station(s);
    st->iImmo(gcGold, 32700);
    const int k = transport(otContainerVessel, {{gcIron, 10}, {gcGold, 100}});
    cargoAnswer({1, 2}, 100, false);
    EXPECT_THROW(click(k), vb::Error);
    EXPECT_EQ(cargo(k), padded({{gcIron, 10}, {gcGold, 100}}));
    EXPECT_EQ(int(st->iImmo(gcGold)), 32700);
    EXPECT_EQ(int(st->iImmo(gcIron)), 0);
}

// ---- Taking units out of a station ----

TEST_F(Cargo, TakeOutPlacesTheHighestTickedPersonDrivingTheHighestTickedVehicle) {
    // Soldiers and men are both ticked; the soldier leaves, driving the tank. The truck is ticked
    // but has only 50, under one unit, so it stays. One unit comes off each used stock: tank 250
    // to 150, soldier 100 to 0.
    int s = 0;
    const auto st = station(s);
    st->iMobil(otSoldier, 100);
    st->iMobil(otMan, 300);
    st->iMobil(otTank, 250);
    st->iMobil(otTruck, 50); // ticked, but less than one unit
    stationAnswer({}, {otMan, otSoldier, otTank, otTruck}, true);
    click(s);

    ASSERT_EQ(field(1, X, Y), (std::vector<std::pair<int, int>>{{1, otTradeStation}, {1, otTank}}));
    const clsPlanet& p = at(1);
    EXPECT_EQ(int(p.mmPlanetobjekte(p.mmPlanetobjekte(s).Nacher).iCrew), 100 + otSoldier); // its specialist
    EXPECT_EQ(int(st->iMobil(otSoldier)), 0);
    EXPECT_EQ(int(st->iMobil(otTank)), 150);
    EXPECT_EQ(int(st->iMobil(otMan)), 300);
    // In take-out mode the ticks are not cleared.
    EXPECT_TRUE(frmTradeStation->bMobil(otTank - 1)); // ticks stay
    EXPECT_EQ(redraws.views, (std::vector<std::tuple<int, int, int>>{{X, Y, 1}}));
    EXPECT_EQ(tsAktuell, st);
}

TEST_F(Cargo, TakeOutCases) {
    struct Case {
        const char* name;
        std::initializer_list<int> kinds;
        int soldiers, settlers, tanks;
        int leaves;
    };
    // A person with no vehicle leaves on foot; with two persons ticked the soldier is taken; a
    // tank alone never leaves; 99 is under one unit.
    const Case cases[] = {
        {"a person on foot", {otSettler}, 0, 100, 0, otSettler},
        {"the higher of two persons", {otSettler, otSoldier}, 100, 100, 0, otSoldier},
        {"a vehicle alone stays", {otTank}, 0, 0, 300, 0},
        {"a person with less than one unit", {otSoldier}, 99, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world({{1000, 1000}}, {}, 5);
        int s = 0;
        const auto st = station(s);
        st->iMobil(otSoldier, c.soldiers);
        st->iMobil(otSettler, c.settlers);
        st->iMobil(otTank, c.tanks);
        stationAnswer({}, c.kinds, true);
        click(s);
        const auto objects = field(1, X, Y);
        if (c.leaves) {
            ASSERT_EQ(objects.size(), 2u);
            EXPECT_EQ(objects[1], (std::pair<int, int>{1, c.leaves}));
            // The kind that left must be down to zero.
            EXPECT_EQ(int(c.leaves == otSoldier ? st->iMobil(otSoldier) : st->iMobil(otSettler)), 0);
        } else {
            EXPECT_EQ(objects.size(), 1u);
            EXPECT_EQ(int(st->iMobil(otTank)), c.tanks);
        }
    }
}

// ---- Loading the selected transport ----

TEST_F(Cargo, GoodsFillEmptySlotsAndUnitsWaitWhileGoodsAreTicked) {
    // 250 coffee beans fill empty slots in steps of 100, giving 100, 100 and 50. While goods are
    // ticked no soldier is loaded. The goods tick is cleared once its stock is used up, but the
    // soldier tick stays.
    int s = 0;
    const auto st = station(s);
    st->iImmo(gcBestCoffeeBeans, 250);
    st->iMobil(otSoldier, 300);
    const int cruiser = transport(otSpaceCruiser, {});
    select(1, cruiser);
    stationAnswer({gcBestCoffeeBeans}, {otSoldier}, false);
    click(s);

    EXPECT_EQ(cargo(cruiser),
              padded({{gcBestCoffeeBeans, 100}, {gcBestCoffeeBeans, 100}, {gcBestCoffeeBeans, 50}}));
    EXPECT_EQ(int(st->iImmo(gcBestCoffeeBeans)), 0);
    EXPECT_EQ(int(st->iMobil(otSoldier)), 300);
    EXPECT_FALSE(frmTradeStation->bImmo(gcBestCoffeeBeans - 1));
    EXPECT_TRUE(frmTradeStation->bMobil(otSoldier - 1));
    // Loading another object does not redraw the location view.
    EXPECT_TRUE(redraws.views.empty());
}

// Each ticked kind takes one unit into its own slot, with the frigate placed before the soldier.
// Both ticks are cleared afterwards: the frigate's stock of 100 is used up, and the soldier's
// stock of 300 goes to 200.
TEST_F(Cargo, EachTickedUnitKindFillsOneSlotHighestFirst) {
    int s = 0;
    const auto st = station(s);
    st->iMobil(otSoldier, 300);
    st->iMobil(otFrigate, 100);
    const int ferry = transport(otFerry, {});
    select(1, ferry);
    stationAnswer({}, {otSoldier, otFrigate}, false);
    click(s);

    EXPECT_EQ(cargo(ferry), padded({{100 + otFrigate, 100}, {100 + otSoldier, 100}}));
    EXPECT_EQ(int(st->iMobil(otSoldier)), 200);
    EXPECT_EQ(int(st->iMobil(otFrigate)), 0);
    EXPECT_FALSE(frmTradeStation->bMobil(otSoldier - 1));
    EXPECT_FALSE(frmTradeStation->bMobil(otFrigate - 1));
}

TEST_F(Cargo, LoadingCases) {
    struct Case {
        const char* name;
        std::vector<Slot> before;
        std::initializer_list<int> goods;
        int wheat; // the station's stock of goods 3
        std::vector<Slot> after;
        int wheatAfter;
        bool tickAfter;
    };
    // A slot of 60 takes up to 40 more. With 25 in stock it reaches 85, and a second slot gets the
    // code with amount 0. With 500 in stock it reaches 100, the next slot takes 100, and 500 - 40
    // - 100 = 360 remain with the tick kept. A full slot stays at 100, and the 25 go to the next
    // slot.
    const Case cases[] = {
        {"a part slot is topped up from what there is",
         {{gcBestWheat, 60}},
         {gcBestWheat},
         25,
         {{gcBestWheat, 85}, {gcBestWheat, 0}},
         0,
         false},
        {"a part slot whose goods are not ticked",
         {{gcBestWheat, 60}},
         {},
         25,
         {{gcBestWheat, 60}},
         25,
         false},
        {"a full slot stays",
         {{gcBestWheat, 100}},
         {gcBestWheat},
         25,
         {{gcBestWheat, 100}, {gcBestWheat, 25}},
         0,
         false},
        {"ticked goods without stock", {}, {gcBestWheat}, 0, {{gcBestWheat, 0}}, 0, false},
        {"a part slot with plenty",
         {{gcBestWheat, 60}},
         {gcBestWheat},
         500,
         {{gcBestWheat, 100}, {gcBestWheat, 100}},
         360,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world({{1000, 1000}}, {}, 5);
        int s = 0;
        const auto st = station(s);
        st->iImmo(gcBestWheat, c.wheat);
        const int ferry = transport(otFerry, c.before);
        select(1, ferry);
        stationAnswer(c.goods, {}, false);
        click(s);
        EXPECT_EQ(cargo(ferry), padded(c.after));
        EXPECT_EQ(int(st->iImmo(gcBestWheat)), c.wheatAfter);
        EXPECT_EQ(frmTradeStation->bImmo(gcBestWheat - 1), c.tickAfter);
    }
}

TEST_F(Cargo, LoadingNeedsASelectedOwnTransport) {
    struct Case {
        const char* name;
        int colour, type, x, y;
        bool select;
    };
    const Case cases[] = {
        {"no selection", 1, otFerry, X, Y, false},
        {"a person", 1, otSoldier, X, Y, true},
        {"a city", 1, otCity, 4, 4, true},
        {"a trade station", 1, otTradeStation, 4, 4, true},
        {"another player's transport", 2, otFerry, X, Y, true},
    };
    // In every case the 500 iron stay in the station. The object read back shows no cargo, whether
    // it is a person, a city or a station, or has no selection.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world({{1000, 1000}}, {}, 5);
        int s = 0;
        const auto st = station(s);
        st->iImmo(gcIron, 500);
        const int k = put(1, c.colour, c.type, c.x, c.y);
        select(1, c.select ? k : 0);
        stationAnswer({gcIron}, {}, false);
        click(s);
        EXPECT_EQ(int(st->iImmo(gcIron)), 500);
        EXPECT_EQ(cargo(k), padded({}));
    }
}

// Where the selected transport stands is not asked.
TEST_F(Cargo, TheSelectedTransportIsLoadedWhereverItStands) {
    // The ferry stands at (4, 5), not on the station's field, and is still filled: 150 iron become
    // 100 and 50.
    int s = 0;
    const auto st = station(s);
    st->iImmo(gcIron, 150);
    const int ferry = put(1, 1, otFerry, 4, 5);
    select(1, ferry);
    stationAnswer({gcIron}, {}, false);
    click(s);
    EXPECT_EQ(cargo(ferry), padded({{gcIron, 100}, {gcIron, 50}}));
    EXPECT_EQ(int(st->iImmo(gcIron)), 0);
}

TEST_F(Cargo, AStationMissingFromThePlanetsListExchangesNothing) {
    int s = 0;
    const auto st = station(s);
    st->iMobil(otSoldier, 100);
    // The station object is on the field but no longer in the planet's list.
    at(1).cllTradeStations.Remove(QString::number(s));
    stationAnswer({}, {otSoldier}, true);
    click(s);
    // The dialog still opens, but nothing leaves the station and no unit joins the field.
    EXPECT_EQ(shown, QStringList{"frmTradeStation"});
    EXPECT_EQ(field(1, X, Y).size(), 1u);
}

} // namespace
} // namespace orderstest
