#pragma once
// frmMDI: the main window, a multi-document frame holding the game's screens. Its
// menus start, save and load games, open the screens, switch the display of the
// computer's moves and end a turn; its caption shows the round and the current
// colour's money. The turn loop lives here too: the next-turn command hands the turn
// from colour to colour, plays the computer colours and runs the month change.
#include "game/screens/main/form.h"

#include <QMdiArea>
#include <QPointer>
#include <QString>

class QAction;
class QMainWindow;

class frmMDIForm : public forms::Form {
public:
    // The caption; the window shows it while loaded.
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);

    // Rewrites the caption as its design text & " Round " & iRunde & "| Trade: " &
    // the current colour's money.
    void DisplayIRunde();

    // The turn loop.
    void nächster_Click();
    void TurnOver();
    void FuelAllColors();

    // A new game of the settings the globals hold (iPlanetenAnzahl, iErsterOrbit,
    // iNebelMax, bDusk, bytePlayerKind): the world, the start scenario, and the turn
    // of the first hot-seat colour (0 without one). The settings dialog's OK starts
    // one so.
    void StartNewGame();

    // The menu commands.
    void speichern_Click();
    void load_Click();
    void neues_spiel_Click();
    void ende_Click();
    void Diplomacy_Click();
    void all_Click();
    void karte_Click();
    void StockExchange_Click();
    void SellShares_Click();
    void BuyShares_Click();
    void UseAIOnOwn_Click();
    void Silent_Click();
    void handbuch_Click();
    void über_Click();

    // A menu item by its name ("speichern", "Silent", "nächster", ...); loads the
    // window. Check marks follow bDisplay and bUseAIOnOwn.
    QAction* menuItem(const QString& name);

    QMainWindow* window();
    QMdiArea* mdiArea();

    // Starts reading the window's picture on a worker thread, so that it is ready when
    // the window is first built; the program calls it as it starts.
    static void ReadPictureAhead();

    // True once the program was told to end (by End or the end-of-game answer).
    bool bEnded() const { return ended_; }

protected:
    QWidget* createWidget() override;
    void formLoad() override;
    void formUnload() override;
    // Closing the main window runs its unload and terminate events and ends the run.
    bool handlesCloseBox() const override { return true; }

private:
    void syncCheckMarks();
    void playComputer(int colour);
    // The end of the last round: tells the player that no round can follow and starts
    // the round's colours again from colour 1.
    void lastRoundWraps();
    // When no hot seat colour has running points, asks whether the game ends; true
    // when the program was told to end.
    bool EndOfGameTest();
    void endProgram();
    void MDIForm_Terminate();

    QString caption_ = QStringLiteral("Zarnith MDI");
    QPointer<QMdiArea> area_;
    bool ended_ = false;
};

inline forms::DefaultInstance<frmMDIForm> frmMDI;
