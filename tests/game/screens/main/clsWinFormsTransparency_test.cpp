// Transparent picture composition: masks, compositions and the refusals.
#include "game/screens/main/clsWinFormsTransparency.h"
#include "game/startup/modMain.h"
#include "platform/ui/services.h"
#include "tests/game/support/gameTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A colour packed as red + 256·green + 65536·blue: 200 + 51200 + 13107200 = 13158600, a grey of
// 200 on each channel.
const long kGrey200 = 200 + 256 * 200 + 65536 * 200;
// The exact titles the error boxes carry, compared whole below.
const QString kCompositionTitle = QStringLiteral(
    "Error in: clsWinFormsTransparency.picoCreateComposition(ByRef picoForeground As StdPicture, "
    "ByRef picoBackground As StdPicture, Optional bUsePicoMask As Boolean = False) As StdPicture:");
const QString kMaskTitle = QStringLiteral("Error in: clsWinFormsTransparency.Public Function "
                                          "picoCreateMaskForComposition(ByRef picoSource As StdPicture) As "
                                          "StdPicture:");

StdPicturePtr picture(const QImage& image) {
    return std::make_shared<StdPicture>(image);
}

class Composition : public ::testing::Test {
protected:
    // A white template.bmp is written into the program folder; setUp refers to it by bare file
    // name.
    void SetUp() override {
        gametest::EnsureApplication();
        modMain::ResetGameState();
        folder.writeImage(QStringLiteral("\\template.bmp"),
                          gametest::ProgramFolder::Plain(qRgb(255, 255, 255)));
    }
    void TearDown() override { modMain::ResetGameState(); }

    // The template file and a 32 by 32 working size must both be set before a mask can be made, as
    // MaskRefusals shows.
    void setUp(clsWinFormsTransparency& wft) {
        wft.sFileNameAndPath(QStringLiteral("template.bmp"));
        wft.lPixelWidth(32);
        wft.lPixelHeight(32);
    }

    gametest::ProgramFolder folder;
    ui::Recorder recorder;
};

TEST_F(Composition, TheMaskIsWhiteExactlyWhereTheSourceHasTheTransparentColour) {
    clsWinFormsTransparency wft;
    setUp(wft);
    // -1 is the unset transparent colour.
    EXPECT_EQ(int(wft.lRGBTransparent()), -1);
    QImage source = gametest::ProgramFolder::Plain(qRgb(200, 200, 200));
    // Each of these pixels differs from the grey by one channel, by one step or more, and each
    // gives black: only an exact match is white.
    source.setPixel(1, 0, qRgb(201, 200, 200));
    source.setPixel(2, 0, qRgb(200, 199, 200));
    source.setPixel(3, 0, qRgb(200, 200, 0));
    const StdPicturePtr mask = wft.picoCreateMaskForComposition(picture(source));
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->Width(), 32);
    EXPECT_EQ(mask->image().pixel(0, 0), qRgb(255, 255, 255));
    for (int x = 1; x <= 3; ++x)
        EXPECT_EQ(mask->image().pixel(x, 0), qRgb(0, 0, 0)) << x;
    EXPECT_EQ(mask->image().pixel(31, 31), qRgb(255, 255, 255));
    EXPECT_EQ(int(wft.lRGBTransparent()), kGrey200); // the unset colour was replaced
    EXPECT_EQ(int(wft.lErrorReturn()), 0);
    EXPECT_TRUE(recorder.boxes.empty());
}

// A source of another size than the mask: outside the source the mask is black; a
// 32-bit source and one of another format give the same mask.
TEST_F(Composition, TheMaskOfASourceOfAnotherSizeOrFormat) {
    clsWinFormsTransparency wft;
    setUp(wft);
    QImage source(20, 40, QImage::Format_RGB32);
    source.fill(qRgb(200, 200, 200));
    source.setPixel(19, 0, qRgb(0, 0, 0));
    source.setPixel(0, 31, qRgb(1, 2, 3));
    // The same source in 32-bit and 24-bit form must give identical masks, so the colour match
    // does not depend on the pixel format.
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888}) {
        SCOPED_TRACE(int(format));
        const StdPicturePtr mask = wft.picoCreateMaskForComposition(picture(source.convertToFormat(format)));
        ASSERT_TRUE(mask);
        ASSERT_EQ(mask->image().size(), QSize(32, 32));
        const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
        EXPECT_EQ(mask->image().pixel(0, 0), white);
        EXPECT_EQ(mask->image().pixel(18, 0), white);
        EXPECT_EQ(mask->image().pixel(19, 0), black);
        EXPECT_EQ(mask->image().pixel(20, 0), black); // beyond the source's width
        EXPECT_EQ(mask->image().pixel(31, 5), black);
        EXPECT_EQ(mask->image().pixel(0, 31), black);
        // Row 31 still lies inside the 40-high source, so a grey pixel there is white.
        EXPECT_EQ(mask->image().pixel(1, 31), white);
    }
}

TEST_F(Composition, AnAssignedTransparentColourIsUsed) {
    clsWinFormsTransparency wft;
    setUp(wft);
    // In the packed form 255 is pure red: red 255, green 0, blue 0.
    wft.lRGBTransparent(255); // red
    QImage source = gametest::ProgramFolder::Plain(qRgb(255, 0, 0));
    source.setPixel(5, 5, qRgb(200, 200, 200));
    const StdPicturePtr mask = wft.picoCreateMaskForComposition(picture(source));
    EXPECT_EQ(mask->image().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(mask->image().pixel(5, 5), qRgb(0, 0, 0));
}

// The unit picture's figure fills x 10 to 21 and y 8 to 23, 12 by 16 pixels; every other pixel
// must show the background's colour.
TEST_F(Composition, ShowsTheBackgroundWhereTheForegroundIsTransparent) {
    clsWinFormsTransparency wft;
    setUp(wft);
    const StdPicturePtr fg = picture(gametest::ProgramFolder::Unit(17));
    const StdPicturePtr bg = picture(gametest::ProgramFolder::Plain(qRgb(12, 34, 56)));
    wft.picoMask(wft.picoCreateMaskForComposition(fg));
    const StdPicturePtr result = wft.picoCreateComposition(fg, bg, true);
    ASSERT_TRUE(result);
    EXPECT_EQ(int(wft.lErrorReturn()), 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool figure = x >= 10 && x < 22 && y >= 8 && y < 24;
            ASSERT_EQ(result->image().pixel(x, y), figure ? gametest::FigureColour(17) : qRgb(12, 34, 56))
                << x << "," << y;
        }
}

// Composing without being told to use a mask still makes one, and keeps it in picoMask as a side
// effect.
TEST_F(Composition, TheFirstCompositionWithoutAMaskStoresTheForegroundsMask) {
    clsWinFormsTransparency wft;
    setUp(wft);
    const StdPicturePtr fg = picture(gametest::ProgramFolder::Unit(3));
    const StdPicturePtr bg = picture(gametest::ProgramFolder::Plain(qRgb(1, 2, 3)));
    EXPECT_FALSE(wft.picoMask());
    const StdPicturePtr result = wft.picoCreateComposition(fg, bg, false);
    ASSERT_TRUE(result);
    ASSERT_TRUE(wft.picoMask());
    EXPECT_EQ(wft.picoMask()->image().pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(wft.picoMask()->image().pixel(15, 15), qRgb(0, 0, 0));
    EXPECT_EQ(result->image().pixel(0, 0), qRgb(1, 2, 3));
}

// A refused composition returns null, sets lErrorReturn to -1 and shows one critical box.
TEST_F(Composition, RefusesToComposeWithoutTheMaskItWasToldToUse) {
    clsWinFormsTransparency wft;
    setUp(wft);
    const StdPicturePtr fg = picture(gametest::ProgramFolder::Unit(3));
    EXPECT_FALSE(wft.picoCreateComposition(fg, fg, true));
    EXPECT_EQ(int(wft.lErrorReturn()), -1);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].title, kCompositionTitle);
    EXPECT_EQ(recorder.boxes[0].prompt,
              "The parameter bUsePicoMask is set to true,\r\nbut the property picoMask is "
              "not defined.\r\nThe function therefore will not be executed.");
    EXPECT_EQ(recorder.boxes[0].buttons, ui::vbCritical);

    wft.picoMask(wft.picoCreateMaskForComposition(fg));
    // A successful mask creation sets lErrorReturn back to 0.
    EXPECT_EQ(int(wft.lErrorReturn()), 0);
    // A null background is refused even with a valid mask.
    EXPECT_FALSE(wft.picoCreateComposition(fg, nullptr, true));
    EXPECT_EQ(int(wft.lErrorReturn()), -1);
    EXPECT_EQ(
        recorder.boxes.back().prompt,
        "One of the parameters picoForeground and/or picoBackground\r\nis Nothing.\r\nThe function therefore "
        "will not be executed.");
}

// No template and no size are set here, so the three checks fail in order: a null source, then a
// missing file, then a missing size, each with its own box.
TEST_F(Composition, MaskRefusals) {
    clsWinFormsTransparency wft;
    const StdPicturePtr source = picture(gametest::ProgramFolder::Unit(1));
    EXPECT_FALSE(wft.picoCreateMaskForComposition(nullptr));
    EXPECT_FALSE(wft.picoCreateMaskForComposition(source)); // no template yet
    wft.sFileNameAndPath(QStringLiteral("template.bmp"));
    EXPECT_FALSE(wft.picoCreateMaskForComposition(source)); // no size yet
    EXPECT_EQ(int(wft.lErrorReturn()), -1);
    ASSERT_EQ(recorder.boxes.size(), 3u);
    for (const auto& box : recorder.boxes)
        EXPECT_EQ(box.title, kMaskTitle);
    EXPECT_EQ(recorder.boxes[0].prompt,
              "The parameter picoSource is Nothing.\r\nThe function therefore will not be executed.");
    EXPECT_EQ(recorder.boxes[1].prompt,
              "The property sFileNameAndPath is not set.\r\nSet any picture of the correct "
              "size first.\r\nThe function will not be executed.");
    EXPECT_EQ(recorder.boxes[2].prompt,
              "The value for the property lPixelWidth or lPixelHeight is negative or "
              "0.\r\nThe function therefore will not be executed.");
    EXPECT_EQ(int(wft.lRGBTransparent()), -1); // nothing was drawn
}

// An invalid property value is rejected with a box and the old value is kept; lPixelHeight(-5)
// adds the second box.
TEST_F(Composition, PropertyLetsRefuseInvalidValuesAndKeepTheOldOnes) {
    clsWinFormsTransparency wft;
    setUp(wft);
    wft.lPixelWidth(0);
    EXPECT_EQ(int(wft.lPixelWidth()), 32);
    EXPECT_EQ(recorder.boxes.back().title,
              "Error in: clsWinFormsTransparency.Public Property Let lPixelWidth(vData As Long)");
    EXPECT_EQ(recorder.boxes.back().prompt, "The value for the property lPixelWidth is negative or 0.\r\nThe "
                                            "property therefore will not be changed.");
    wft.lPixelHeight(-5);
    EXPECT_EQ(int(wft.lPixelHeight()), 32);
    EXPECT_EQ(recorder.boxes.size(), 2u);

    // Colours 0 to 16777215 are accepted. -1 and 16777216 are each rejected, so the box count goes
    // from 2 to 4, and -1, the initial unset value, cannot be assigned back.
    wft.lRGBTransparent(0);
    EXPECT_EQ(int(wft.lRGBTransparent()), 0);
    wft.lRGBTransparent(16777215);
    EXPECT_EQ(int(wft.lRGBTransparent()), 16777215);
    wft.lRGBTransparent(-1);
    wft.lRGBTransparent(16777216);
    EXPECT_EQ(int(wft.lRGBTransparent()), 16777215);
    EXPECT_EQ(recorder.boxes.size(), 4u);
    EXPECT_TRUE(recorder.boxes.back().prompt.startsWith(
        "The value for the property lRGBTransparent does not indicate a valid color.\r\n"));

    // A bare file name is stored as the program folder plus a backslash and the name.
    const QString stored = wft.sFileNameAndPath();
    EXPECT_EQ(stored, vb::ProgramFolder() + QStringLiteral("\\template.bmp"));
    wft.sFileNameAndPath(QStringLiteral("missing.bmp"));
    EXPECT_EQ(wft.sFileNameAndPath(), stored);
    EXPECT_EQ(recorder.boxes.back().title,
              "Error in: clsWinFormsTransparency.Public Property Let sFileNameAndPath(vData As String)");
    EXPECT_EQ(recorder.boxes.back().prompt,
              "The property sFileNameAndPath does not point\r\nto a correct file. Make sure you state\r\nthe "
              "full path "
              "with the file name or only the file name,\r\nif the file is located in the application "
              "directory.\r\nThe property therefore will not be changed.");
    // Property assignments, even refused ones, leave lErrorReturn as the last function call set
    // it.
    EXPECT_EQ(int(wft.lErrorReturn()), 0); // property assignments leave it alone
}

// The template is 8 by 8 and the working size is 16 by 16; the result comes out 16 by 16.
TEST_F(Composition, TheTemplateGivesTheSizeOfTheResult) {
    folder.writeImage(QStringLiteral("\\small.bmp"), gametest::ProgramFolder::Plain(qRgb(9, 9, 9), 8, 8));
    clsWinFormsTransparency wft;
    // A full path to the file is accepted as well as a bare name.
    wft.sFileNameAndPath(folder.path() + QStringLiteral("\\small.bmp"));
    wft.lPixelWidth(16);
    wft.lPixelHeight(16);
    // A foreground smaller than the working size: its mask is black beyond its edge,
    // so nothing shows there.
    const StdPicturePtr fg = picture(gametest::ProgramFolder::Plain(qRgb(1, 1, 1), 4, 4));
    const StdPicturePtr bg = picture(gametest::ProgramFolder::Plain(qRgb(50, 60, 70), 16, 16));
    wft.picoMask(wft.picoCreateMaskForComposition(fg));
    const StdPicturePtr result = wft.picoCreateComposition(fg, bg, true);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Width(), 16);
    EXPECT_EQ(result->Height(), 16);
    EXPECT_EQ(result->image().pixel(0, 0), qRgb(1, 1, 1));
    // (10,10) lies beyond the 4 by 4 foreground and comes out black, not the background's colour.
    EXPECT_EQ(result->image().pixel(10, 10), qRgb(0, 0, 0));
}

} // namespace
