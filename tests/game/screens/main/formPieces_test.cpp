// Pieces of the forms that the player sees but never works: the main window's picture
// and the planet screen's placed pointer help and matrix pop-up.
#include "game/startup/pictureFiles.h"
#include "tests/game/screens/main/playerFixture.h"

#include <QCoreApplication>
#include <QImage>
#include <QMdiArea>

using namespace modMain;

namespace maintest {
namespace {

// The main window shows its fixed picture from the program folder, not a drawing of
// its own, from its top left corner. A picture larger than the window's start size is
// shown at first by the part the window needs, and whole once the document area
// grows beyond that part; read at the window's creation or ahead of it on a worker.
TEST_F(MainTest, TheMainWindowShowsItsPicture) {
    struct Case {
        QSize size;
        bool readAhead;
        QSize first; // the picture the area shows at once
    };
    const Case cases[] = {{QSize(2093, 1409), false, QSize(1024, 768)},
                          {QSize(2093, 1409), true, QSize(1024, 768)},
                          {QSize(800, 600), false, QSize(800, 600)},
                          {QSize(800, 600), true, QSize(800, 600)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << " read ahead " << c.readAhead);
        modMain::ResetGameState(); // a new main window for each case
        QImage picture(c.size, QImage::Format_RGB32);
        picture.fill(qRgb(10, 20, 80));
        QImage corner(100, 100, QImage::Format_RGB32); // a block at the far bottom right
        corner.fill(qRgb(240, 30, 30));
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                picture.setPixel(c.size.width() - 100 + x, c.size.height() - 100 + y, corner.pixel(x, y));
        ASSERT_TRUE(picture.save(folder->file(MainWindowPictureFile()), "JPG", 100));
        if (c.readAhead)
            frmMDIForm::ReadPictureAhead();

        QMdiArea* area = frmMDI->mdiArea();
        QBrush brush = area->background();
        ASSERT_EQ(brush.style(), Qt::TexturePattern);
        QImage shown = brush.textureImage();
        EXPECT_EQ(shown.size(), c.first);
        EXPECT_GT(qBlue(shown.pixel(5, 5)), 60);
        EXPECT_LT(qRed(shown.pixel(5, 5)), 30);

        // Shown at its start size the window keeps what it has; grown, it shows the
        // whole picture before it paints again.
        frmMDI->window()->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(area->background().textureImage().size(), c.first);
        frmMDI->window()->resize(2200, 1500);
        QCoreApplication::processEvents();
        ASSERT_GT(area->width(), 1024);
        shown = area->background().textureImage();
        ASSERT_EQ(shown.size(), c.size);
        EXPECT_GT(qRed(shown.pixel(c.size.width() - 50, c.size.height() - 50)), 200);
        EXPECT_LT(qBlue(shown.pixel(c.size.width() - 50, c.size.height() - 50)), 60);
    }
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
