#pragma once
// frmSettings: the new-game settings. The kind of each of the seven colours (hot
// seat, computer player of strength 1 to 8, not included), the start scenario, the
// number of planets and the largest number of space fogs. The new-game command shows
// it modal and reads its public values once it returns.
#include "game/screens/main/form.h"
#include "game/screens/main/frmChoice.h"
#include "platform/vb/types.h"

#include <array>
#include <memory>

class QListWidget;
class QPushButton;
class QRadioButton;

class frmSettingsForm : public forms::Form {
public:
    // The public values; the defaults are set again whenever the dialog loads.
    bool booleanDusk = true;
    vb::Integer integerNebelZahlMax = vb::Integer(6);
    vb::Integer integerPlanetenzahl = vb::Integer(1);
    bool bCancel = true;
    // The player kind of colour imIndex + 1 (imIndex 0 to 6), stored by OK.
    vb::Byte byteCountry(vb::Integer imIndex) const;
    void setByteCountry(vb::Integer imIndex, vb::Byte vData);

    // The dialog's own choice dialog (exists while the settings are loaded).
    frmChoiceForm* frmSelection() { return frmSelection_.get(); }

    // The controls (load the dialog).
    QListWidget* lstCountry(int index);
    QRadioButton* optDusk();
    QRadioButton* optSettler();
    QPushButton* cmdNumberPlanets();
    QPushButton* cmdNumberFogs();
    QPushButton* cmdOk();
    QPushButton* cmdCancel();

    void cmdNumberPlanets_Click();
    void cmdNumberFogs_Click();
    void optDusk_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void frmSelection_Choice(vb::Integer iNummer);

protected:
    QWidget* createWidget() override;
    void formLoad() override;
    void formUnload() override;

private:
    void askNumber(const QString& caption, const QString& one, const QString& many);
    void unloadSelection();
    std::array<vb::Byte, 7> country_{};
    std::unique_ptr<frmChoiceForm> frmSelection_;
};

inline forms::DefaultInstance<frmSettingsForm> frmSettings;
