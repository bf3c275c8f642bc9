/*
 * Shows the picture of the current colour in a small clickable box and passes a left click on it
 * to the main window's next-turn handler. iFarbeDarstellen reads the shared iAktuelleFarbe each
 * time it is called, so the box shows a new colour only after it is called again.
 */
#include "game/screens/main/colourIndicator.h"
#include "game/screens/main/frmMDI.h"
#include "game/startup/globals.h"
#include "game/startup/pictureFiles.h"
#include "platform/files/seqfile.h"
#include "platform/vb/guard.h"

#include <QMouseEvent>
#include <QPixmap>

colourIndicator::colourIndicator(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("picActualColor"));
    setFixedSize(32, 32);
    setScaledContents(true);
    setCursor(Qt::PointingHandCursor);
}

void colourIndicator::iFarbeDarstellen() {
    const int colour = modMain::iAktuelleFarbe;
    // Valid colours run from 1 to iColourCount; any other value, such as 0, empties the box and
    // drops the picture.
    if (colour < 1 || colour > modMain::iColourCount) {
        picture_.reset();
        clear();
        return;
    }
    picture_ = LoadPicture(vb::ProgramFolder() + modMain::ColourPictureFile(colour));
    setPixmap(QPixmap::fromImage(picture_->image()));
}

void colourIndicator::picActualColor_Click() {
    frmMDI->nächster_Click();
}

void colourIndicator::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        vb::Guard([this] { picActualColor_Click(); });
    QLabel::mouseReleaseEvent(event);
}
