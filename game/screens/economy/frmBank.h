#pragma once
// frmBank: the share holdings of one owner (Economy.iIndexBankLading: a colour 1 to
// 7, or 8 the bank) and the trade with the bank: the current colour sells its own
// shares to the bank, or buys shares the bank holds. Always shown modally.
#include "controls/support/quillet/QuilletProxy.h"
#include "platform/com/control.h"
#include "game/screens/main/form.h"

#include <array>
#include <memory>

class QLabel;
class QPushButton;

class frmBankForm : public forms::Form {
public:
    // Refills the screen for the current partner. Nothing when not loaded.
    void ActivateForm();

    // Controls of the loaded screen (k = 0 to 6 for colours 1 to 7).
    QLabel* picOwner() const { return picOwner_; }
    QLabel* lblOwner() const { return lblOwner_; }
    QLabel* picSharesColor(int k) const { return picSharesColor_.at(k); }
    QLabel* lblBank(int k) const { return lblBank_.at(k); }
    QuilletProxy niBank(int k) const { return QuilletProxy(niBank_.at(k)); }
    QPushButton* cmdSell() const { return cmdSell_; }
    QPushButton* cmdClose() const { return cmdClose_; }

protected:
    QWidget* createWidget() override;
    void formLoad() override;
    void formUnload() override;

private:
    void cmdSell_Click();

    QLabel* picOwner_ = nullptr;
    QLabel* lblOwner_ = nullptr;
    std::array<QLabel*, 7> picSharesColor_{};
    std::array<QLabel*, 7> lblBank_{};
    std::array<std::shared_ptr<com::ControlSite>, 7> niBank_{};
    QPushButton* cmdSell_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

inline forms::DefaultInstance<frmBankForm> frmBank;
