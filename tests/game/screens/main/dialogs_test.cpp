// The choice dialog and the new-game settings, driven by clicks.
#include "game/screens/main/frmChoice.h"
#include "game/screens/main/frmSettings.h"
#include "tests/game/screens/main/mainFixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

namespace maintest {
namespace {

// Runs f once the modal show that follows has started.
void whileShown(std::function<void()> f) {
    // The zero-delay timer only queues f; it runs when an event loop next turns, here the one
    // inside the modal Show that must be called right after, so f can click the buttons that end
    // that Show.
    QTimer::singleShot(0, std::move(f));
}

class Choice : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        // Records each number the dialog raises and copies bCancel at that moment, which lets the
        // test tell whether bCancel changed before or after the handler ran.
        dialog.Choice = [this](vb::Integer n) {
            answers.push_back(n);
            cancelInHandler = dialog.bCancel;
        };
        dialog.setCaption("Pick");
        for (const char* e : {"one", "two", "three"})
            dialog.lstChoice()->addItem(e);
    }
    frmChoiceForm dialog;
    std::vector<int> answers;
    // Starts true, so the check after the first show passes only if the handler ran and saw
    // bCancel false.
    bool cancelInHandler = true;
};

TEST_F(Choice, OkRaisesTheEntrysNumberBeforeTheDialogHides) {
    EXPECT_EQ(dialog.Caption(), "Pick");
    whileShown([this] {
        EXPECT_TRUE(dialog.bCancel);
        dialog.cmdOk()->click(); // nothing selected: nothing happens
        EXPECT_TRUE(answers.empty());
        EXPECT_TRUE(dialog.widget()->isVisible());
        // Row 2 is the third entry, "three", and the handler receives 3: the number raised counts
        // from 1.
        dialog.lstChoice()->setCurrentRow(2);
        dialog.cmdOk()->click();
    });
    // Returns once the second OK click has hidden the dialog.
    dialog.Show(forms::vbModal);
    EXPECT_EQ(answers, (std::vector<int>{3}));
    EXPECT_FALSE(cancelInHandler); // already False inside the handler
    EXPECT_FALSE(dialog.bCancel);
    EXPECT_FALSE(dialog.widget()->isVisible());
    EXPECT_EQ(dialog.lstChoice()->count(), 3); // hiding keeps the list

    // Shown again: no entry accepted until the next OK; Cancel raises nothing.
    whileShown([this] {
        EXPECT_TRUE(dialog.bCancel);
        // Cancel hides the dialog without calling the handler, so answers keeps its single entry.
        dialog.cmdCancel()->click();
    });
    dialog.Show(forms::vbModal);
    EXPECT_TRUE(dialog.bCancel);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(Choice, TheDesignCaptionAndAnEmptyListAfterUnloading) {
    // Unloading drops the caption set in SetUp and the three entries it added.
    dialog.Unload();
    EXPECT_EQ(dialog.Caption(), "Form1");
    EXPECT_EQ(dialog.lstChoice()->count(), 0);
    EXPECT_EQ(dialog.cmdOk()->text(), "OK");
    EXPECT_EQ(dialog.cmdCancel()->text(), "Cancel");
}

class Settings : public MainTest {
protected:
    // Picks entry `row` of the dialog's choice dialog once it is shown.
    void pickNumber(QPushButton* button, int row, bool ok = true) {
        // The choice is queued before the click, since the click shows the selection dialog and
        // the queued step then answers it from inside that show; with ok false it cancels instead
        // of picking.
        whileShown([row, ok] {
            frmChoiceForm* c = frmSettings->frmSelection();
            if (!ok) {
                c->cmdCancel()->click();
                return;
            }
            c->lstChoice()->setCurrentRow(row);
            c->cmdOk()->click();
        });
        button->click();
    }
    void setKinds(std::initializer_list<int> k) {
        // List i gets the i-th value as its current row; from the rows checked in
        // OkWithTheDefaults, 0 is Hot Seat, 1 to 8 an AI power and 9 Not included.
        int i = 0;
        for (int v : k)
            frmSettings->lstCountry(i++)->setCurrentRow(v);
    }
};

TEST_F(Settings, OkWithTheDefaults) {
    QWidget* w = frmSettings->widget();
    EXPECT_EQ(w->windowTitle(), "Settings");
    EXPECT_EQ(frmSettings->optDusk()->text(),
              "From Dusk till Dawn (one planet) (color lower in list will defeat)");
    EXPECT_EQ(frmSettings->cmdNumberPlanets()->text(), "Numer of Planets");
    QListWidget* list = frmSettings->lstCountry(0);
    ASSERT_EQ(list->count(), 10);
    EXPECT_EQ(list->item(0)->text(), "Hot Seat");
    EXPECT_EQ(list->item(1)->text(), "AI power 1");
    EXPECT_EQ(list->item(8)->text(), "AI power 8");
    EXPECT_EQ(list->item(9)->text(), "Not included");

    frmSettings->cmdOk()->click();
    EXPECT_FALSE(frmSettings->bCancel);
    EXPECT_TRUE(frmSettings->booleanDusk);
    EXPECT_EQ(frmSettings->integerPlanetenzahl, 1);
    EXPECT_EQ(frmSettings->integerNebelZahlMax, 6);
    // The defaults: list 0 on Hot Seat, list 1 on row 3 (AI power 3), the other five on Not
    // included.
    const int expected[7] = {0, 3, 9, 9, 9, 9, 9};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(frmSettings->byteCountry(i), expected[i]) << i;
    EXPECT_TRUE(recorder->boxes.empty());
}

TEST_F(Settings, TheDuskScenarioNeedsOneHotSeatAndOneComputerOrTwoHotSeats) {
    struct Case {
        std::initializer_list<int> kinds;
        bool valid;
    };
    const Case cases[] = {
        {{0, 3, 5, 9, 9, 9, 9}, false}, // one hot seat, two computers
        {{0, 9, 9, 9, 0, 9, 9}, true},  // two hot seats
        {{1, 2, 9, 9, 9, 9, 9}, false}, // no hot seat
        {{0, 9, 9, 9, 9, 9, 9}, false}, // alone
        {{9, 9, 9, 9, 9, 8, 0}, true},  // lower in the list
    };
    for (const Case& c : cases) {
        // Clearing the boxes makes the count below cover this case alone, and unloading and
        // loading again puts every case on a fresh dialog.
        recorder->boxes.clear();
        frmSettings->Unload();
        frmSettings->widget();
        setKinds(c.kinds);
        frmSettings->cmdOk()->click();
        EXPECT_EQ(frmSettings->bCancel, !c.valid);
        // Valid or not, OK hides the dialog; only bCancel and the message tell the cases apart.
        EXPECT_FALSE(frmSettings->widget()->isVisible());
        if (c.valid) {
            EXPECT_TRUE(recorder->boxes.empty());
            continue;
        }
        ASSERT_EQ(recorder->boxes.size(), 1u);
        EXPECT_EQ(recorder->boxes[0].title, "New Game is aborted");
        EXPECT_EQ(recorder->boxes[0].prompt,
                  "You need to select one hot seat\r\nand one AI or two as hot seat.\r\n"
                  "No new game ist created. Try again.");
        EXPECT_EQ(recorder->boxes[0].buttons, ui::vbInformation);
        // In the no-hot-seat case list 0 is on row 1, so a 0 here shows that its choice was not
        // stored.
        EXPECT_EQ(frmSettings->byteCountry(0), 0); // nothing stored
    }

    // The settler start takes any players without a check.
    frmSettings->Unload();
    frmSettings->widget();
    // With optSettler chosen, booleanDusk ends false and a setup without a hot seat gets no
    // message.
    frmSettings->optSettler()->click();
    setKinds({2, 9, 9, 9, 9, 9, 9});
    recorder->boxes.clear();
    frmSettings->cmdOk()->click();
    EXPECT_TRUE(recorder->boxes.empty());
    EXPECT_FALSE(frmSettings->bCancel);
    EXPECT_FALSE(frmSettings->booleanDusk);
    EXPECT_EQ(frmSettings->byteCountry(0), 2);
}

TEST_F(Settings, ChoosingTheNumbers) {
    frmSettings->widget();
    // Row 6 of the seven entries, "30 planets", stores 30.
    pickNumber(frmSettings->cmdNumberPlanets(), 6); // "30 planets"
    EXPECT_EQ(frmSettings->integerPlanetenzahl, 30);
    EXPECT_EQ(frmSettings->frmSelection()->Caption(), "Selection Number of Planets");
    QListWidget* entries = frmSettings->frmSelection()->lstChoice();
    ASSERT_EQ(entries->count(), 7);
    EXPECT_EQ(entries->item(0)->text(), "1 planet");
    EXPECT_EQ(entries->item(6)->text(), "30 planets");

    // Choosing the dusk scenario sets the planet count back to 1, while choosing the settler start
    // below keeps the 10 picked.
    frmSettings->optDusk()->click(); // back to one planet
    EXPECT_EQ(frmSettings->integerPlanetenzahl, 1);
    pickNumber(frmSettings->cmdNumberPlanets(), 2);
    EXPECT_EQ(frmSettings->integerPlanetenzahl, 10);
    pickNumber(frmSettings->cmdNumberPlanets(), 0, false); // cancelled: unchanged
    EXPECT_EQ(frmSettings->integerPlanetenzahl, 10);
    frmSettings->optSettler()->click();
    EXPECT_EQ(frmSettings->integerPlanetenzahl, 10);

    pickNumber(frmSettings->cmdNumberFogs(), 0); // "1 fog": 1, not 0
    EXPECT_EQ(frmSettings->integerNebelZahlMax, 1);
    EXPECT_EQ(frmSettings->frmSelection()->Caption(), "Selection max. Number of Space Fogs");
    EXPECT_EQ(frmSettings->frmSelection()->lstChoice()->item(3)->text(), "15 fogs");
    // A fog count choice leaves the planet count untouched.
    pickNumber(frmSettings->cmdNumberFogs(), 4);
    EXPECT_EQ(frmSettings->integerNebelZahlMax, 20);
    EXPECT_EQ(frmSettings->integerPlanetenzahl, 10);

    // The dialog starts from its defaults when it is loaded again.
    frmSettings->Unload();
    // widget() loads the dialog again after the Unload, and the values below come from that load.
    frmSettings->widget();
    EXPECT_EQ(frmSettings->integerPlanetenzahl, 1);
    EXPECT_EQ(frmSettings->integerNebelZahlMax, 6);
    EXPECT_TRUE(frmSettings->optDusk()->isChecked());
}

} // namespace
} // namespace maintest
