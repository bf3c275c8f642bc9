#pragma once
// frmCargo: the modal cargo dialog. Its public variables hand the player's choice
// back to the cargo order after the dialog hides.
#include "game/screens/main/form.h"
#include "platform/vb/types.h"

class frmCargoForm : public forms::Form {
public:
    vb::Byte bLadung;      // chosen slots: bit 2^(n - 1) for slot n
    vb::Byte bProzent;     // the percentage typed into the dialog
    bool bOneUnit = false; // True: one unit gets out; False: percent to the trade station

protected:
    QWidget* createWidget() override;
};

inline forms::DefaultInstance<frmCargoForm> frmCargo;
