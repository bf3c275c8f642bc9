#pragma once
// The current-colour picture (picActualColor) of the planet, space and share
// screens: it shows whose turn it is, and a click on it ends the turn exactly as the
// main window's next-turn command does.
#include "game/startup/stdPicture.h"

#include <QLabel>

class colourIndicator : public QLabel {
public:
    explicit colourIndicator(QWidget* parent = nullptr);

    // iFarbeDarstellen: loads the picture of the current colour iAktuelleFarbe from
    // the program folder's "\images\color\" (a missing file raises the picture
    // loader's error). Without a current colour (0) the box is left empty.
    void iFarbeDarstellen();
    // picActualColor_Click: frmMDI.nächster_Click.
    void picActualColor_Click();

    // The picture shown (Nothing before the first iFarbeDarstellen).
    const StdPicturePtr& picture() const { return picture_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    StdPicturePtr picture_;
};
