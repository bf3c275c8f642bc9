#pragma once
// frmShares: the share market. The chart giShares shows the seven colours' running
// points over the economy's 100 history months; the owner buttons cmdCredits (one per
// colour and one for the bank) open the bank screen for that owner. A modeless
// screen; while it is active the month change refreshes it through Form_Activate.
#include "controls/corvisk/CorviskProxy.h"
#include "game/screens/main/form.h"
#include "platform/com/control.h"

#include <array>
#include <memory>

class QToolButton;
class colourIndicator;

class frmSharesForm : public forms::Form {
public:
    // Marks the screen shown, loads the seven series and shows the current colour.
    void Form_Activate();
    // Shows the current colour's picture in picActualColor.
    void iFarbeDarstellen();

    // The chart's series index of colour c (1 to 7).
    static int SeriesOfColour(int c);

    // Controls of the loaded screen (nullptr / Nothing when not loaded).
    corvisk::CorviskProxy giShares() const { return corvisk::CorviskProxy(giShares_); }
    QToolButton* cmdCredits(int index) const { return cmdCredits_.at(index); }
    colourIndicator* picActualColor() const { return picActualColor_; }

protected:
    QWidget* createWidget() override;
    void formLoad() override;
    void formUnload() override;

private:
    void Form_Deactivate();
    void cmdCredits_Click(int index);

    std::shared_ptr<com::ControlSite> giShares_;
    std::array<QToolButton*, 8> cmdCredits_{};
    colourIndicator* picActualColor_ = nullptr;
};

inline forms::DefaultInstance<frmSharesForm> frmShares;
