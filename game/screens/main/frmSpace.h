#pragma once
// frmSpace: the space overview ("Cosmos"). It shows the whole galaxy in its picture
// box picAll, zooms and scrolls it, lists the planets, marks a planet picked in the
// list, and takes the player to a planet (a double click in the list or a click on a
// planet in the picture). Resting the pointer on a planet names it through the
// pointer help sh. The window measures in twips.
#include "game/screens/main/form.h"
#include "game/screens/main/spaceDisplay.h"

#include <QPointer>
#include <QPointF>
#include <memory>
#include <optional>
#include <vector>

class BrimletProxy;
class frmChoiceForm;
class QListWidget;
class QScrollBar;
class QSlider;
class QTimer;

namespace com {
class ControlSite;
}

namespace spacescreen {
class SpaceWindow;
}

class frmSpaceForm : public forms::Form {
public:
    frmSpaceForm();
    ~frmSpaceForm() override;

    // The list dialog that offers the planets under a click ("Planet Choice").
    frmChoiceForm& frmAuswahl();

    // Handlers.
    void Form_Activate();
    void Form_Deactivate();
    void picAll_Paint();
    void picAll_MouseDown(int Button, int Shift, double X, double Y);
    void hsbSpace_Change();
    void vsbSpace_Change();
    void sldSpace_Change();
    void lstPlanet_Click();
    void lstPlanet_DblClick();
    void tmr_Timer();
    void frmAuswahl_Choice(int iNummer);

    // Widgets and the pointer help (nullptr while not loaded).
    space::SpacePicture* picAll() const;
    space::SpacePicture* picTemp() const;
    const BrimletProxy* sh() const;
    QSlider* sldSpace() const;
    QScrollBar* hsbSpace() const;
    QScrollBar* vsbSpace() const;
    QListWidget* lstPlanet() const;
    QWidget* picIndicator() const;
    QWidget* picActualColor() const;
    QTimer* tmr() const;
    // The marker's top left corner in picAll's twips.
    QPointF picIndicatorPosition() const { return indicatorAt_; }
    int iIndicatorTicks() const { return iIndicatorTicks_; }

protected:
    QWidget* createWidget() override;
    void formLoad() override;
    void formUnload() override;

private:
    void redrawGalaxy();
    // Makes iAktuellerOrt's planet screen and location view the shown screens and
    // closes the overview.
    void openPlanet(bool unloadPlanet);

    QPointer<spacescreen::SpaceWindow> window_;
    std::shared_ptr<com::ControlSite> shSite_;
    std::unique_ptr<BrimletProxy> sh_;
    std::unique_ptr<frmChoiceForm> frmAuswahl_;
    std::vector<int> aiPlanetCandidate_; // the planets under the last click
    int iIndicatorTicks_ = 0;
    QPointF indicatorAt_;
};

inline forms::DefaultInstance<frmSpaceForm> frmSpace;
