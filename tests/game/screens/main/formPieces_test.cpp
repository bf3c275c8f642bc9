// Pieces of the forms that the player sees but never works: the main window's picture
// and the planet screen's placed pointer help and matrix pop-up.
#include "game/startup/pictureFiles.h"
#include "tests/game/screens/main/playerFixture.h"

#include <QImage>
#include <QMdiArea>

using namespace modMain;

namespace maintest {
namespace {

// The main window shows its fixed picture from the program folder, not a drawing of
// its own.
TEST_F(MainTest, TheMainWindowShowsItsPicture) {
    QImage picture(2093, 1409, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 80));
    picture.setPixel(1000, 700, qRgb(250, 250, 250));
    ASSERT_TRUE(picture.save(folder->file(MainWindowPictureFile()), "JPG", 100));
    const QBrush brush = frmMDI->mdiArea()->background();
    ASSERT_EQ(brush.style(), Qt::TexturePattern);
    const QImage shown = brush.textureImage();
    EXPECT_EQ(shown.size(), QSize(2093, 1409));
    EXPECT_GT(qBlue(shown.pixel(5, 5)), 60);
    EXPECT_LT(qRed(shown.pixel(5, 5)), 30);
}

// Without the picture the frame stays plain, and nothing is asked.
TEST_F(MainTest, WithoutItsPictureTheMainWindowStaysPlain) {
    EXPECT_EQ(frmMDI->mdiArea()->background().style(), Qt::SolidPattern);
    EXPECT_TRUE(recorder->boxes.empty());
}

using PlanetScreenPieces = PlayerTest;

// The planet screen places a pointer help, which stays invisible, and a matrix pop-up,
// both created by their program identifiers like its map.
TEST_F(PlanetScreenPieces, PointerHelpAndMatrixPopUpArePlaced) {
    menu("karte");
    QWidget* ih = frmPlanet->control("ih");
    QWidget* ms = frmPlanet->control("ms");
    ASSERT_NE(ih, nullptr);
    ASSERT_NE(ms, nullptr);
    EXPECT_NE(ih->findChild<QWidget*>(QStringLiteral("picTextOrt")), nullptr); // the help's text box
    EXPECT_EQ(ih->width(), 0);
    EXPECT_TRUE(ms->isVisible());
    EXPECT_EQ(ms->size(), QSize(32, 32));
    EXPECT_TRUE(recorder->boxes.empty());
}

} // namespace
} // namespace maintest
