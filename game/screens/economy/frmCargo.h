#pragma once
// frmCargo: the modal cargo dialog. It shows the transport iIndexOrt of the current
// location with its eight cargo slots; the player ticks slots and chooses how to
// unload them. Its public variables hand the choice back to the cargo order after
// the dialog hides; the dialog itself changes no game state.
#include "game/screens/main/form.h"
#include "platform/vb/types.h"

#include <QPoint>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

class frmCargoForm : public forms::Form {
public:
    vb::Byte bLadung;      // chosen slots: bit 2^(n - 1) for slot n
    vb::Byte bProzent;     // the percentage typed into the dialog
    bool bOneUnit = false; // True: one unit gets out; False: percent to the trade station

    // Controls of the loaded dialog (slot n at index n - 1).
    QLabel* picMain() const { return picMain_; }
    QLabel* pic(int i) const { return pic_.at(i); }
    QCheckBox* chk(int i) const { return chk_.at(i); }
    QLabel* lblAnzahl(int i) const { return lblAnzahl_.at(i); }
    QRadioButton* optOneUnit() const { return optOneUnit_; }
    QRadioButton* optPercent() const { return optPercent_; }
    QLineEdit* txt() const { return txt_; }
    QPushButton* cmdAll() const { return cmdAll_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QLabel* picTextLadung() const { return picTextLadung_; }
    QTimer* tmr() const { return tmr_; }

    // One tick of the dialog's timer (every 100 ms while loaded).
    void tmr_Timer();

protected:
    QWidget* createWidget() override;
    void formUnload() override;

private:
    void Form_Activate();
    // Places the dialog beside the planet screen and the location view: on activation,
    // and afterwards when they have moved.
    void PlaceWindow(bool activating);
    void cmdAll_Click();
    void cmdOK_Click();
    void MouseMoveOver(int item, QWidget* picture, const QPoint& pos);

    QLabel* picMain_ = nullptr;
    std::array<QLabel*, 8> pic_{};
    std::array<QCheckBox*, 8> chk_{};
    std::array<QLabel*, 8> lblAnzahl_{};
    QRadioButton* optOneUnit_ = nullptr;
    QRadioButton* optPercent_ = nullptr;
    QLineEdit* txt_ = nullptr;
    QPushButton* cmdAll_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QLabel* picTextLadung_ = nullptr;
    QTimer* tmr_ = nullptr;

    // The pointer-rest text: the picture under the pointer (0 none, 1 to 8 a slot,
    // 100 the transport), ticks since the pointer moved there, and its position.
    int iHoverItem = 0;
    int iHoverTicks = 0;
    int iHoverX = 0;
    int iHoverY = 0;
    // Where the dialog was last placed beside the two screens (its frame's top left
    // corner before it was moved onto the screen).
    QPoint placedBeside_;
};

inline forms::DefaultInstance<frmCargoForm> frmCargo;
