#pragma once
// frmTradeStation: the modal trade-station dialog for the station iIndexOrt. Its
// public variables hand the player's choice back to the cargo order after the dialog
// hides: the ticked goods and unit kinds and the mode. They keep their values between
// showings.
#include "game/screens/main/form.h"

#include <array>

class frmTradeStationForm : public forms::Form {
public:
    // Goods code i + 1 ticked (i = 0 to 18). An index outside raises "subscript out
    // of range".
    bool bImmo(int i) const;
    void bImmo(int i, bool value);
    // Object type i + 1 ticked (i = 0 to 28).
    bool bMobil(int i) const;
    void bMobil(int i, bool value);
    // True: one unit leaves the station; False: the selected transport is loaded.
    bool bOneUnit = false;

protected:
    QWidget* createWidget() override;

private:
    std::array<bool, 19> m_bImmo{};
    std::array<bool, 29> m_bMobil{};
};

inline forms::DefaultInstance<frmTradeStationForm> frmTradeStation;
