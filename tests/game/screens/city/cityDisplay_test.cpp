/*
 * Tests what the city screen shows: the entries of the production lists, its caption, resource
 * labels, factory labels, step labels and store labels, the experts and their tool tips, and which
 * list rows are selected. Most tests set the city's fields, open the screen and compare widget
 * texts, pictures or rows. Some change the city and call ActivateForm again to check that a
 * refresh redraws the display without building anything. The last tests tie the loaded window to
 * the rules' form (frmCityRules) and check that values wider than the design are drawn correctly.
 */
#include "tests/game/screens/city/cityScreenFixture.h"

#include <QStringList>

using namespace modMain;
using citytest::CityScreenTest;

namespace {

// Returns the texts of a list's entries in row order.
QStringList entries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

using CityDisplay = CityScreenTest;

// Every production list starts with the two fixed rows "to storage" and "to trade", followed by
// its own entries. For buildable entries the number is the cost.
TEST_F(CityDisplay, ListsAreFilledOnLoadWithoutSelection) {
    auto& s = screen();
    const QStringList head = {"to storage", "to trade"};
    auto expectList = [&](const QListWidget* list, const QStringList& rest) {
        EXPECT_EQ(entries(list), head + rest);
    };
    expectList(s.lstCopper, QStringList{"tools 4", "truck 8"});
    expectList(s.lstAluminum, QStringList{"light plane 12", "bomber 27"});
    expectList(s.lstIron,
               QStringList{"sail boat 11", "frigate 24", "container vessel 20", "aircraft carrier 29"});
    expectList(s.lstUranium, QStringList{"rocket 19", "ferry 26", "space cruiser 48"});
    expectList(s.lstGold, QStringList{"musketry 7", "tank 16"});
    expectList(s.lstResources, QStringList{"settler", "chocolate factory step x80", "coffee factory step x80",
                                           "cigars factory step x80", "tools 4", "light plane 12",
                                           "sail boat 11", "rocket 19", "musketry 7"});
    // Showing the screen selects each storage's choice: a fresh city stores everything.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(s.productionList(i)->currentRow(), 0) << i;
}

TEST_F(CityDisplay, CaptionResultsFactoriesAndStores) {
    city->sName = QStringLiteral("Port Royal");
    city->iCopperResult = 0;
    city->iAluminumResult = 255;
    city->iIronResult = 7;
    city->iUraniumResult = 999;
    city->iGoldResult = 12;
    city->iResourcesResult = 3;
    city->iFoodResult = 40;
    city->iTradeResult = 100;
    city->iFactoryInput(0, 12);
    city->iFactoryResult(0, 24);
    city->iFactoryInput(2, 255);
    city->iFactorySteps(0, 0);
    city->iFactorySteps(1, 2);
    city->iFactorySteps(2, 255);
    city->iStorage(1, 5);
    city->iStorage(6, 120);
    city->iFoodStorage = 33;
    city->iFactoryResultStorage(2, 999);
    auto& s = screen();
    // Runs twice so that a second ActivateForm gives the same texts. Values are padded to three
    // digits, and the step labels add one to the stored count (0, 2 and 255 show as 001, 003 and
    // 256).
    for (int pass = 0; pass < 2; ++pass) {
        s.ActivateForm();
        EXPECT_EQ(s.windowTitle(), "City - Port Royal");
        EXPECT_EQ(s.lblCopper->text(), "Copper: 000");
        EXPECT_EQ(s.lblAluminum->text(), "Alu.: 255");
        EXPECT_EQ(s.lblIron->text(), "Iron: 007");
        EXPECT_EQ(s.lblUranium->text(), "Uran.: 999");
        EXPECT_EQ(s.lblGold->text(), "Gold: 012");
        EXPECT_EQ(s.lblResources->text(), "Resources: 003");
        EXPECT_EQ(s.lblFood->text(), "Food: 040");
        EXPECT_EQ(s.lblTrade->text(), "Trade: 100");
        EXPECT_EQ(s.lblFactory[0]->text(), "012 - (cacao to chocolate) - 024");
        EXPECT_EQ(s.lblFactory[1]->text(), "000 - (beans to coffee) - 000");
        EXPECT_EQ(s.lblFactory[2]->text(), "255 - (tobacco to cigars) - 000");
        EXPECT_EQ(s.lblSteps[0]->text(), "001 steps");
        EXPECT_EQ(s.lblSteps[1]->text(), "003 steps");
        EXPECT_EQ(s.lblSteps[2]->text(), "256 steps");
    }
    // The store labels are indexed by good: 0 resources, 2 wheat, 10 copper, 13 cacao and 18
    // cigars. Unlike the resource labels, they are not padded.
    EXPECT_EQ(s.lblImmo[10]->text(), "5"); // copper, not padded
    EXPECT_EQ(s.lblImmo[0]->text(), "120");
    EXPECT_EQ(s.lblImmo[2]->text(), "33");
    EXPECT_EQ(s.lblImmo[18]->text(), "999");
    EXPECT_EQ(s.lblImmo[13]->text(), "0");
    const std::pair<int, const char*> tips[] = {
        {0, "resources"}, {2, "wheat"},    {7, "uranium"}, {8, "aluminum"},   {9, "iron"},
        {10, "copper"},   {11, "gold"},    {13, "cacao"},  {14, "chocolate"}, {15, "coffee beans"},
        {16, "coffee"},   {17, "tobacco"}, {18, "cigars"}};
    for (auto [i, tip] : tips) {
        EXPECT_EQ(s.picImmo[static_cast<size_t>(i)]->toolTip(), tip) << i;
        EXPECT_FALSE(s.picImmo[static_cast<size_t>(i)]->pixmap().isNull()) << i;
    }
}

TEST_F(CityDisplay, ExpertsInTheCurrentColour) {
    iAktuelleFarbe = 3;
    city->byteExpertAndLand(9, otChocolateExpert);
    city->byteExpertAndLand(11, otCigarsExpert);
    auto& s = screen();
    // Expert slot 9 appears in picExpert[0] and slot 11 in picExpert[2]. They are drawn over the
    // background of current colour 3, while the empty slot 10 gets no picture and no tool tip.
    EXPECT_EQ(pixel(s.picExpert[0]), gametest::FigureColour(otChocolateExpert));
    EXPECT_EQ(pixel(s.picExpert[0], 1, 1), gametest::BackgroundColour(3));
    EXPECT_EQ(s.picExpert[0]->toolTip(), "chocolate expert");
    EXPECT_TRUE(s.picExpert[1]->pixmap().isNull());
    EXPECT_EQ(s.picExpert[1]->toolTip(), "");
    EXPECT_EQ(s.picExpert[2]->toolTip(), "cigars expert");

    // The expert leaves: the next refresh clears picture and tool tip.
    city->byteExpertAndLand(9, 0);
    s.ActivateForm();
    EXPECT_TRUE(s.picExpert[0]->pixmap().isNull());
    EXPECT_EQ(s.picExpert[0]->toolTip(), "");
}

TEST_F(CityDisplay, ListSelectionsFollowTheCity) {
    struct Case {
        int list;
        int choice;
        int row;
    };
    // Each case gives a list, the stored choice and the row that should be selected. For example,
    // 255 selects row 1 ("to trade"), 0 selects row 0, and resources choice 4 selects row 4, the
    // coffee factory step.
    const Case cases[] = {{1, 255, 1},         {1, otTruck, 3}, {2, otBomber, 3},  {3, otAircraftCarrier, 5},
                          {4, otFerry, 3},     {5, otTank, 3},  {6, otSettler, 2}, {6, 4, 4},
                          {6, otMusketry, 10}, {6, 0, 0}};
    auto& s = screen();
    for (const Case& c : cases) {
        city->byteMobil2Produce(c.list, vb::Byte(c.choice));
        s.ActivateForm();
        EXPECT_EQ(s.productionList(c.list)->currentRow(), c.row) << c.list << " " << c.choice;
    }
    // A choice the list does not offer keeps the previous selection.
    city->byteMobil2Produce(2, 255);
    s.ActivateForm();
    city->byteMobil2Produce(2, otTruck);
    s.ActivateForm();
    EXPECT_EQ(s.lstAluminum->currentRow(), 1);
}

// A refresh selects the tank row while bWhileActivateForm is set, so no build is triggered even
// though the stores could pay for it. The flag is cleared again afterwards.
TEST_F(CityDisplay, RefreshBuildsNothing) {
    city->iStorage(5, 100);
    city->iFoodStorage = 100;
    city->byteMobil2Produce(5, otTank);
    city->byteMobil2Produce(6, 3);
    city->iStorage(6, 500);
    auto& s = screen();
    EXPECT_FALSE(s.bWhileActivateForm);
    s.ActivateForm();
    EXPECT_EQ(s.lstGold->currentRow(), 3);
    EXPECT_TRUE(units().empty());
    EXPECT_EQ(city->iFactorySteps(0), 0);
    EXPECT_EQ(city->iStorage(5), 100);
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_FALSE(s.bWhileActivateForm);
}

TEST_F(CityDisplay, LoadedScreenIsTheRulesScreen) {
    EXPECT_FALSE(frmCityRules::cityRulesScreen().bWhileActivateForm());
    auto& s = screen();
    EXPECT_EQ(cityScreen::frmCityWindow::loaded(), &s);
    // The rules' refresh reaches the loaded screen.
    city->iCopperResult = 42;
    frmCityRules::cityRulesScreen().ActivateForm();
    EXPECT_EQ(s.lblCopper->text(), "Copper: 042");
    unload();
    EXPECT_EQ(cityScreen::frmCityWindow::loaded(), nullptr);
    // With no window loaded, the rules' refresh and OK do nothing, so list 1 keeps its 0.
    frmCityRules::cityRulesScreen().ActivateForm(); // nothing to draw into
    frmCityRules::cityRulesScreen().ClickOK();
    EXPECT_EQ(city->byteMobil2Produce(1), 0);
}

} // namespace

namespace {

// Mended: the labels are rebuilt from their design texts, so a value of four digits
// does not eat into the label's text at the next refresh.
TEST_F(CityDisplay, WideValuesDoNotCorruptTheLabels) {
    city->iCopperResult = 1000;
    city->iFactoryInput(1, 1234);
    auto& s = screen();
    EXPECT_EQ(s.lblCopper->text(), "Copper: 1000");
    EXPECT_EQ(s.lblFactory[1]->text(), "1234 - (beans to coffee) - 000");
    // After shrinking back to small values, the labels return to three padded digits.
    city->iCopperResult = 5;
    city->iFactoryInput(1, 6);
    s.ActivateForm();
    EXPECT_EQ(s.lblCopper->text(), "Copper: 005");
    EXPECT_EQ(s.lblFactory[1]->text(), "006 - (beans to coffee) - 000");
}

} // namespace
