#pragma once
// frmDiplomacy: the relation matrix of the seven colours as a grid; a click on a
// cell buys one relation point for the current colour (50 Trade Coins). The same
// module holds the monthly random drift of the relations.
#include "game/screens/main/form.h"

namespace grid {
class FlexGrid;
}
class QPushButton;

// The month change's drift of every relation (within -10 to 10, 99 left alone) and
// up to three investments by computer colours. Touches no control.
void CoincidenceDiplomacy();

class frmDiplomacyForm : public forms::Form {
public:
    // Fills the grid from iRelation and the colours' names. Nothing when not loaded.
    void ActivateForm();

    // The grid and the close button of the loaded screen (nullptr when not loaded).
    grid::FlexGrid* flg() const;
    QPushButton* cmdOKClose() const;

    // The click on the grid's current cell: the investment.
    void flg_Click();

protected:
    QWidget* createWidget() override;

private:
    void cmdOKClose_Click();
};

inline forms::DefaultInstance<frmDiplomacyForm> frmDiplomacy;
