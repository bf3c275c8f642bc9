#pragma once
// frmTradeStation: the modal trade-station dialog for the station iIndexOrt. It shows
// the station's name, rate and holdings and the selected unit when it stands on the
// station's field; that unit can be dismissed into the station. Its public variables
// hand the player's choice back to the cargo order after the dialog hides: the ticked
// goods and unit kinds and the mode. They keep their values between showings.
#include "game/screens/main/form.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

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

    // The goods codes the dialog offers (goods 2, 4 and 13 have no row).
    static bool IsOfferedGoods(int code);

    // Controls of the loaded dialog (nullptr when not loaded). Goods rows by goods
    // code, unit rows by object type; a code without a row gives nullptr.
    QLabel* picImmo(int code) const;
    QLabel* lblImmo(int code) const;
    QCheckBox* chkImmo(int code) const;
    QLabel* picMobil(int code) const;
    QLabel* lblMobil(int code) const;
    QCheckBox* chkMobil(int code) const;
    QLabel* picMobilExtern() const;
    QLabel* lblMobilExtern() const;
    QRadioButton* optOneUnit() const;
    QRadioButton* optPercent() const;
    QPushButton* cmdDismiss() const;
    QPushButton* cmdOK() const;

protected:
    QWidget* createWidget() override;
    void formUnload() override;

private:
    void Form_Activate();
    void cmdDismiss_Click();
    void cmdOK_Click();

    std::array<bool, 19> m_bImmo{};
    std::array<bool, 29> m_bMobil{};
};

inline forms::DefaultInstance<frmTradeStationForm> frmTradeStation;
