// Pelvane's core: set-up, pictures, blits, refresh and drawing, read back pixel by pixel.
#include "fixture.h"

#include <functional>

using namespace pelvane_test;
using pelvane::PelvaneCore;

namespace {

// Exact title that Blit's message boxes carry; tests compare it with lastTitle(), so a change of
// even one character fails them.
const QString kBlitTitle =
    "Error in Pelvane.Blit(lX As Long, lY As Long, lKey As Long, Optional bForeground As "
    "Boolean = False, Optional bPixel As Boolean = False):";
// Exact title shared by Generate's refusals and warnings, including the raster warning given at
// Generate time.
const QString kGenerateTitle =
    "Error in Pelvane.Generate(lXPixel As Long, lYPixel As Long, lPictureNumber As Long, hwParent As Long, "
    "Optional lMap As Long = 0, Optional bForeground As Boolean = False, Optional NavBarRed As Byte = 0, "
    "Optional "
    "NavBarGreen As Byte = 0, Optional NavBarBlue As Byte = 0, Optional RestRed As Byte = 200, Optional "
    "RestGreen As "
    "Byte = 200, Optional RestBlue As Byte = 200, Optional InitRed As Byte = 200, Optional InitGreen As Byte "
    "= 200, "
    "Optional InitBlue As Byte = 200)";

using Output = PelvaneFixture;

} // namespace

TEST_F(Output, GenerateFillsBothLayersAndShowsTheMap) {
    place(400, 300);
    // Arguments in order: 640 by 480 pixels, 10 picture places, parent 4711, 32-pixel fields, with
    // foreground, nav bar RGB(10,20,30), rest colour RGB(40,50,60), init colour RGB(255,0,0),
    // which is kRed.
    core->Generate(640, 480, 10, 4711, 32, true, 10, 20, 30, 40, 50, 60, 255, 0, 0);
    ASSERT_TRUE(core->generated());
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(core->background()->pixelRgb(639, 479), kRed);
    EXPECT_EQ(core->foreground()->pixelRgb(0, 0), kRed);
    // RGB puts red in the low byte, so an init colour of pure red reads back as 255.
    EXPECT_EQ(core->GetlRGBInitColor(), 255);
    EXPECT_EQ(core->GetlRGBNavBarColor(), RGB(10, 20, 30));
    EXPECT_EQ(core->GetlRGBRestColor(), RGB(40, 50, 60));
    // The foreground's key is the init colour with red and blue exchanged.
    EXPECT_EQ(core->foreground()->GetColorKey().low, RGB(0, 0, 255));
    EXPECT_EQ(core->background()->GetForeColor(), 0);
    EXPECT_EQ(view(0, 0), kRed);
    EXPECT_EQ(view(399, 299), kRed);
    // After place(400, 300) the view is expected to be one pixel larger in each direction than the
    // placed size.
    EXPECT_EQ(core->view()->width(), 401);
    EXPECT_EQ(core->view()->height(), 301);
}

TEST_F(Output, GenerateRefusesOddFieldsAndEmptyAreasWithoutTouchingTheEarlierMap) {
    place(400, 300);
    generate(640, 480);
    const Long key = load(makePicture(dir, "a.bmp", 32, 32, kBlue));
    // Picture keys start at 3, so the first load after Generate returns 3.
    ASSERT_EQ(key, 3);
    // 650 / 32 leaves a remainder, so the map would not split into whole fields and Generate
    // refuses it with a message box.
    core->Generate(650, 480, 10, 4711, 32, true);
    EXPECT_EQ(lastTitle(), kGenerateTitle);
    EXPECT_EQ(lastText(),
              "The size of the map forms an odd amount of map squares\r\nof the single size stated for "
              "each square.\r\nGenerate() therefore will not be executed.");
    // Neither an empty area nor fewer than no picture places release the map that is there.
    core->Generate(0, 480, 10, 4711, 0, true);
    EXPECT_EQ(lastText(), "The output area has no or a negative size.");
    core->Generate(640, 480, -2, 4711, 0, true);
    EXPECT_EQ(lastText(), "The amount of graphical displays is 0 or negative.");
    core->Generate(640, 0, 0, 4711, 0, true);
    // The three calls before this one each added one box. This call adds two boxes, so index 3
    // holds its area message.
    EXPECT_EQ(rec.boxes.size(), 5u) << "both warnings, then the refusal";
    EXPECT_EQ(rec.boxes[3].prompt, "The output area has no or a negative size.");
    // Blitting to field (1, 1) still works with no new box, so key 3 and the 640x480 map survived
    // the refused calls. Field 1 covers pixels 32..63, so (40, 40) is blue.
    core->Blit(1, 1, key);
    EXPECT_EQ(rec.boxes.size(), 5u) << "the picture is still defined";
    EXPECT_EQ(core->background()->pixelRgb(40, 40), kBlue);
    // With lMap 0 any size passes.
    core->Generate(33, 17, 1, 4711, 0, true);
    EXPECT_EQ(rec.boxes.size(), 5u);
    EXPECT_TRUE(core->generated());
}

// No picture places is only a warning: the map is built anew and draws, it just takes
// no pictures.
TEST_F(Output, GenerateWithNoPicturePlacesWarnsAndBuildsAWorkingMap) {
    place(400, 300);
    // Runs once with 0 places and once with -1. The boxes are cleared first so each round counts
    // only its own messages.
    for (const Long places : {0, -1}) {
        SCOPED_TRACE(places);
        rec.boxes.clear();
        generate(640, 480);
        ASSERT_EQ(load(makePicture(dir, "a.bmp", 32, 32, kBlue)), 3);
        core->Blit(1, 1, 3);
        ASSERT_EQ(core->background()->pixelRgb(40, 40), kBlue);

        core->Generate(640, 480, places, 4711, 32, true);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(lastTitle(), kGenerateTitle);
        EXPECT_EQ(lastText(), "The amount of graphical displays is 0 or negative.");
        EXPECT_TRUE(core->generated());
        // Pixel (40, 40) held the blue picture from field (1, 1); the new map shows the init
        // colour there, so the layers were rebuilt.
        EXPECT_EQ(core->background()->pixelRgb(40, 40), kInit) << "the earlier map is gone";
        EXPECT_EQ(view(40, 40), kInit);

        core->SetForeColor(kRed, 1);
        // Layer 1 is the background. The line crosses the whole 640-pixel width at y = 100.
        core->DrawLine(0, 100, 639, 100, 1);
        EXPECT_EQ(core->background()->pixelRgb(300, 100), kRed);
        EXPECT_EQ(view(300, 100), kRed) << "drawn on the new map and shown";
        EXPECT_EQ(rec.boxes.size(), 1u);

        // A map with no picture places has no free key, so even the first load fails with 0.
        EXPECT_EQ(load(makePicture(dir, "b.bmp", 32, 32, kGreen)), 0);
        EXPECT_EQ(lastText(),
                  "One tried to load more pictures than were reserved\r\nas the amount of memory places.");
    }
}

TEST_F(Output, PictureKeysAndTheirLimits) {
    place(400, 300);
    // Called before any Generate, so the method refuses and gives the message below.
    core->lPictureFileLoad("x.bmp");
    EXPECT_EQ(lastTitle(),
              "Error in Pelvane.lPictureFileLoad(sFilename As String, Optional lX As Long = 0, Optional "
              "lY As Long = 0) As Long:");
    EXPECT_EQ(lastText(),
              "lPictureFileLoad() was called, before Generate() was called.\r\nThe method therefore will "
              "not be executed.");
    generate(640, 480);
    const QString pic = makePicture(dir, "p.bmp", 32, 32, kBlue);
    // generate() reserves ten places here, so keys run 3..12; the eleventh load must fail.
    for (Long k = 3; k <= 12; ++k)
        EXPECT_EQ(load(pic), k);
    EXPECT_EQ(load(pic), 0);
    EXPECT_EQ(lastText(),
              "One tried to load more pictures than were reserved\r\nas the amount of memory places.");
    // A second Generate starts again at 3 and forgets the old keys.
    generate(640, 480);
    core->Blit(0, 0, 5);
    EXPECT_EQ(lastText(),
              "The graphical display with the number lKey = 5 was not defined so far,\r\nand therefore "
              "cannot be used.");
    EXPECT_EQ(load(pic), 3);
}

TEST_F(Output, PictureSizesPathsAndUnreadableFiles) {
    place(400, 300);
    generate(640, 480);
    Long x = 0, y = 0;
    // Passing x = y = 0 asks for the field size. The values are written back through the
    // references, and the 8x8 file is stretched to 32x32.
    EXPECT_EQ(core->lPictureFileLoad(makePicture(dir, "s.bmp", 8, 8, kGreen), x, y), 3);
    EXPECT_EQ(x, 32) << "sizes of 0 become the field size";
    EXPECT_EQ(core->pictureRect(3), (ddraw::Rect{0, 0, 32, 32}));
    EXPECT_EQ(core->picture(3)->pixelRgb(31, 31), kGreen) << "stretched to the asked size";
    // A bare name is taken from the control's folder, with or without a closing backslash.
    makePicture(dir, "bare.bmp", 32, 32, kRed);
    // The folder is set with backslashes to match the control's own path form; both this and the
    // variant with a trailing backslash must resolve "bare.bmp".
    core->setOwnFolder(QString(dir.path()).replace('/', '\\'));
    EXPECT_EQ(load("bare.bmp"), 4);
    core->setOwnFolder(QString(dir.path()).replace('/', '\\') + "\\");
    EXPECT_EQ(load("bare.bmp"), 5);
    // A file that cannot be loaded: the control's message, key 0, and the key stays free.
    const size_t before = rec.boxes.size();
    // A missing file gives key 0 and exactly one box. This title has no trailing colon, unlike the
    // refusal given before Generate.
    EXPECT_EQ(load("missing.bmp"), 0);
    ASSERT_EQ(rec.boxes.size(), before + 1);
    EXPECT_EQ(lastTitle(),
              "Error in Pelvane.lPictureFileLoad(sFilename As String, Optional lX As Long = 0, Optional "
              "lY As Long = 0) As Long");
    EXPECT_TRUE(lastText().endsWith("\r\nThe method therefore will not be executed."));
    // The file is named as the player finds it.
    EXPECT_TRUE(
        lastText().startsWith("The picture file " + dir.path() + "/missing.bmp could not be loaded ("))
        << lastText().toStdString();
    // Keys 4 and 5 are taken; getting 6 shows the failed load did not use up a key.
    EXPECT_EQ(load("bare.bmp"), 6);
}

TEST_F(Output, BlitPlacesByFieldOrPixelAndRefusesWhatDoesNotFit) {
    place(400, 300);
    generate(640, 480);
    const Long k = load(makePicture(dir, "b.bmp", 32, 32, kBlue));
    // Field (19, 14) starts at pixel (19*32, 14*32) = (608, 448). 640 / 32 = 20 columns, so 19 is
    // the last one that fits.
    core->Blit(19, 14, k);
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(core->background()->pixelRgb(608, 448), kBlue);
    EXPECT_EQ(core->background()->pixelRgb(607, 448), kInit);
    // Column 20 would start at pixel 640, beyond the map's width, so the blit is refused.
    core->Blit(20, 14, k);
    EXPECT_EQ(lastTitle(), kBlitTitle);
    EXPECT_EQ(lastText(),
              "One tried to blit the graphical display with the number 3\r\n (partly) beyond the map area.");
    // With bPixel true, (5, 7) are pixel coordinates, so the picture's corner lands exactly at (5,
    // 7) and not at (160, 224).
    core->Blit(5, 7, k, false, true);
    EXPECT_EQ(core->background()->pixelRgb(5, 7), kBlue);
    EXPECT_EQ(core->background()->pixelRgb(4, 7), kInit);
    // A negative position is beyond the map as well.
    const size_t n = rec.boxes.size();
    core->Blit(-1, 0, k);
    // Foreground blit at pixel y = -3; its refusal leaves foreground pixel (0, 0) at the init
    // colour.
    core->Blit(0, -3, k, true, true);
    EXPECT_EQ(rec.boxes.size(), n + 2);
    EXPECT_EQ(lastText(),
              "One tried to blit the graphical display with the number 3\r\n (partly) beyond the map area.");
    EXPECT_EQ(core->foreground()->pixelRgb(0, 0), kInit);
}

TEST_F(Output, BlitRefusalTexts) {
    place(400, 300);
    // Blit before Generate gets its own text, with "procedure" where other methods say "method".
    core->Blit(0, 0, 3);
    EXPECT_EQ(lastText(),
              "Blit() was called, before Generate() was called.\r\nThe procedure therefore will not be "
              "executed.");
    // This map has no foreground, as the refusal for key 3 with bForeground true confirms.
    generate(640, 480, 32, 10, false);
    // Keys below 3 are never picture keys, so 0 and 2 get the invalid-number text.
    for (Long key : {0, 2}) {
        core->Blit(0, 0, key);
        EXPECT_EQ(lastText(),
                  "One tried to blit an invalid real picture or picture combination\r\nwith the number " +
                      QString::number(key) + ".");
    }
    core->Blit(0, 0, 3, true);
    EXPECT_EQ(lastText(),
              "One tried to blit an invalid real picture or picture combination\r\nwith the number 3 "
              "within the foreground,\r\nthough no foreground is used in Pelvane\r\n[ because of "
              "bForeground=False in the call of Generate() ].");
    // 13 lies past the last place (10 places + 2 = 12) and is reported as a picture combination.
    // Key 7 is in range but was never loaded and gets the graphical-display text.
    core->Blit(0, 0, 13);
    EXPECT_EQ(lastText(), "The picture combination with the number lKey = 13 was not defined so far,\r\nand "
                          "therefore cannot be used.");
    core->Blit(0, 0, 7);
    EXPECT_EQ(lastText(),
              "The graphical display with the number lKey = 7 was not defined so far,\r\nand therefore "
              "cannot be used.");
    // Every refusal in this test uses the critical icon.
    for (const auto& b : rec.boxes)
        EXPECT_EQ(b.buttons, ui::vbCritical);
}

TEST_F(Output, ColourKeyedBlitsLeaveKeyPixelsUntouched) {
    place(400, 300);
    generate(640, 480);
    const Long ground = load(makePicture(dir, "g.bmp", 32, 32, kGreen));
    // A blue square inside the default transparent grey.
    const Long unit = load(makePicture(dir, "u.bmp", 32, 32, kInit, kBlue, 8));
    core->Blit(1, 1, ground);
    core->Blit(1, 1, unit);
    // Field 1 starts at pixel 32. Pixel (32, 32) is in the keyed border, so the green below stays.
    // Pixel (40, 40) = 32 + 8 is the blue square's first pixel.
    EXPECT_EQ(core->background()->pixelRgb(32, 32), kGreen);
    EXPECT_EQ(core->background()->pixelRgb(40, 40), kBlue);
    // The key of pictures loaded later is set in the exchanged form.
    core->rgbTransparencyDirect(255, 0, 0);
    // Asking for red (255, 0, 0) stores RGB(0, 0, 255), the same red and blue exchange that
    // Generate applies to the foreground's key.
    EXPECT_EQ(core->rgbTransparency(), RGB(0, 0, 255));
    const Long redKeyed = load(makePicture(dir, "r.bmp", 32, 32, kRed, kBlue, 8));
    core->Blit(2, 2, redKeyed, true);
    // Field 2 starts at 64. The red border is keyed out, so the foreground keeps the init colour
    // there, while (72, 72) = 64 + 8 gets blue.
    EXPECT_EQ(core->foreground()->pixelRgb(64, 64), kInit) << "red is the key";
    EXPECT_EQ(core->foreground()->pixelRgb(72, 72), kBlue);
    // The view shows the foreground over the background, the foreground's key colour left out.
    core->Blit(2, 2, ground);
    // In the view, the foreground's keyed border at (64, 64) lets the green background show. Its
    // blue centre covers the background at (72, 72).
    EXPECT_EQ(view(64, 64), kGreen);
    EXPECT_EQ(view(72, 72), kBlue);
}

TEST_F(Output, ZoomedRefreshShowsTheScaledPartOfTheMap) {
    place(400, 300);
    // lMap 0, so no fields; 10 picture places.
    generate(1000, 800, 0, 10);
    // Columns of the background coloured by their x so the shown part can be read.
    for (int x = 0; x < 1000; ++x) {
        // Each column's colour encodes its x: red = x mod 256 and green = x / 256. Column 300, for
        // example, gets RGB(44, 1, 0).
        core->SetForeColor(RGB(x % 256, x / 256, 0), 1);
        // Drawn straight on the background surface, bypassing the control's refresh, so the view
        // only changes at the explicit Refresh below.
        core->background()->DrawLine(x, 0, x, 800);
    }
    core->setBRepaint(false);
    core->setLSizePerCent(200);
    core->setLPosX(100);
    core->Refresh();
    // Decodes the colour back to its column: 44 + 256 * 1 = 300 for the example above.
    auto column = [](Long rgb) { return (rgb & 0xFF) + 256 * ((rgb >> 8) & 0xFF); };
    // At 200% each map column fills two view columns from posX 100 on. View x 0 and 1 show column
    // 100, x 2 shows 101, and x 399 shows 100 + 399 / 2 = 299.
    EXPECT_EQ(column(view(0, 10)), 100);
    EXPECT_EQ(column(view(1, 10)), 100);
    EXPECT_EQ(column(view(2, 10)), 101);
    EXPECT_EQ(column(view(399, 10)), 299);
    // The 1000-pixel map at 200% is 2000 pixels wide, far more than the view, so nothing is left
    // over.
    EXPECT_EQ(core->lRestWidth(), 0);
    EXPECT_EQ(core->lRestHeight(), 0);
}

// Changes beyond the shown part of a large map show once it is scrolled to them, in
// both layers and across the edge of what was shown.
TEST_F(Output, ChangesOutsideTheViewShowWhenScrolledTo) {
    // Small 200x160 view over a 960x640 map, so most of the map lies outside the view at any time.
    place(200, 160);
    generate(960, 640);
    const Long red = load(makePicture(dir, "red.bmp", 32, 32, kRed));
    // Blue picture with a 32-pixel init-colour centre area from 8 inwards. In the foreground that
    // centre is the key and stays see-through.
    const Long blue = load(makePicture(dir, "blue.bmp", 32, 32, kBlue, kInit, 8));
    // A picture placed (in pixels) while the view is at `from`, then the view moved to `to`.
    struct Case {
        Long x, y;
        bool fg;
        QPoint from, to;
    };
    const Case cases[] = {
        {640, 480, false, {0, 0}, {600, 440}},     // far away, in the background
        {672, 512, true, {0, 0}, {600, 440}},      // and in the foreground
        {190, 20, true, {0, 0}, {100, 0}},         // across the view's right edge
        {30, 140, false, {0, 0}, {0, 100}},        // across its bottom edge
        {290, 290, false, {300, 300}, {200, 200}}, // across its left and top edges
        {928, 0, true, {0, 0}, {760, 0}},          // the map's last columns
    };
    for (const Case& c : cases) {
        // Labels each case by its position, e.g. 640480 for (640, 480).
        SCOPED_TRACE(c.x * 1000 + c.y);
        auto scroll = [&](QPoint p) {
            core->setLPosX(p.x());
            core->setLPosY(p.y());
        };
        scroll(c.from);
        // Placed in pixels (bPixel true) in the foreground or background, according to the case.
        core->Blit(c.x, c.y, c.fg ? blue : red, c.fg, true);
        scroll(c.to);
        // Where the picture's top-left corner now lies in the view after scrolling.
        const int x = c.x - c.to.x(), y = c.y - c.to.y();
        // Samples just inside the four corners of the 32x32 picture. These are outer pixels, so
        // they carry the picture's colour.
        for (const QPoint corner : {QPoint(1, 1), QPoint(30, 1), QPoint(1, 30), QPoint(30, 30)})
            EXPECT_EQ(view(x + corner.x(), y + corner.y()), c.fg ? kBlue : kRed);
        // A blue picture's inner part is the foreground's key: the background shows through.
        if (c.fg) {
            EXPECT_EQ(view(x + 16, y + 16), kInit);
        }
        scroll(c.from);
        // Pixel-mode delete of exactly the picture's 32x32 rectangle, done while scrolled back to
        // where it was placed.
        core->ForegroundDelete(c.x, c.y, c.x + 31, c.y + 31, true);
        scroll(c.to);
        // The delete only touches the foreground: a background picture still shows red, a
        // foreground one leaves the init colour of the background below.
        EXPECT_EQ(view(x + 30, y + 30), c.fg ? kInit : kRed);
    }
}

TEST_F(Output, SmallMapLeavesADeadAreaInTheRestColour) {
    place(400, 300);
    // Init colour is left at its default; the rest colour is RGB(1, 2, 3).
    core->Generate(640, 480, 10, 4711, 32, true, 0, 0, 0, 1, 2, 3);
    core->setLSizePerCent(50);
    core->Refresh();
    // 640x480 at 50% covers 320x240 of the 400x300 view, leaving 80 columns and 60 rows for the
    // rest colour.
    EXPECT_EQ(core->lRestWidth(), 80);
    EXPECT_EQ(core->lRestHeight(), 60);
    EXPECT_EQ(view(319, 239), kInit);
    EXPECT_EQ(view(320, 10), RGB(1, 2, 3));
    EXPECT_EQ(view(10, 240), RGB(1, 2, 3));
    EXPECT_EQ(view(399, 299), RGB(1, 2, 3));
    // A refresh with another value draws no layer but the dead area.
    core->SetForeColor(kRed, 1);
    core->background()->DrawLine(0, 0, 0, 100);
    // Refresh(5) redraws only the dead area, so the red line drawn straight on the background does
    // not appear. Refresh(1) redraws the background and shows it.
    core->Refresh(5);
    EXPECT_EQ(view(0, 0), kInit);
    core->Refresh(1);
    EXPECT_EQ(view(0, 0), kRed);
}

// A map generated again shows nothing of the one before, also where it draws nothing.
TEST_F(Output, AMapGeneratedAgainStartsFromABlankFace) {
    place(400, 300);
    core->Generate(64, 64, 10, 4711, 32, true);
    // A copy is needed because the backing image is then painted red in place.
    const QImage fresh = core->widget()->backing().copy();
    core->widget()->backing().fill(Qt::red);
    core->Generate(64, 64, 10, 4711, 32, true);
    // The second Generate must paint the whole face again, erasing the red even where the new map
    // draws nothing.
    EXPECT_EQ(core->widget()->backing(), fresh);
}

// A map generated again at its size draws on the old map's layers: nothing of the
// old map nor of its pens may show. Compared with a new control given the same calls,
// in each way of showing the map.
TEST_F(Output, AMapGeneratedAgainShowsWhatANewMapWould) {
    place(300, 220);
    // Red picture with a green centre from 8 inwards, and a blue picture whose init-colour centre
    // from 10 inwards is transparent when keyed.
    const QString red = makePicture(dir, "red.bmp", 32, 32, kRed, kGreen, 8);
    const QString hole = makePicture(dir, "hole.bmp", 32, 32, kBlue, kInit, 10);
    auto drawOld = [&](PelvaneCore& c) {
        const Long r = c.lPictureFileLoad(red), h = c.lPictureFileLoad(hole);
        for (Long i = 0; i < 10; ++i) {
            // Even columns go to the foreground, odd ones to the background. Rows wrap with i % 7
            // and i % 5, so the old map has content in both layers.
            c.Blit(i, i % 7, r, i % 2 == 0);
            c.Blit(9 - i, i % 5, h, true);
        }
        // Key 0 sets the pen of both layers, as the pen checks in the drawing test show. The wide
        // blue pen must not survive the second Generate.
        c.SetForeColor(kBlue, 0);
        c.SetDrawWidth(5, 0);
        c.DrawLine(0, 0, 319, 255, 1);
        c.DrawLine(0, 255, 319, 0, 2);
    };
    auto drawNew = [&](PelvaneCore& c) {
        const Long h = c.lPictureFileLoad(hole);
        c.Blit(2, 3, h, true);
        c.Blit(4, 1, h, false);
        // The pens are those of new layers.
        c.DrawLine(10, 200, 300, 20, 1);
        c.DrawLine(10, 20, 300, 200, 2);
    };
    struct Look {
        Long modus, zoom;
        bool fit, raster;
    };
    // Each look covers one way of showing the map: modus 0, 1 or 2, zoom 50, 100 or 130, with and
    // without raster, and fitted.
    for (const Look& look : {Look{0, 100, false, false}, Look{0, 50, false, true}, Look{1, 130, false, false},
                             Look{2, 100, false, false}, Look{0, 100, true, true}}) {
        SCOPED_TRACE(look.modus * 1000 + look.zoom);
        // Two independent controls on the same host: one generated twice with old drawing between,
        // one generated once.
        PelvaneCore again(host.get()), fresh(host.get());
        for (PelvaneCore* c : {&again, &fresh}) {
            c->InitProperties();
            // Both take core's geometry so their faces have the same size and can be compared
            // pixel by pixel.
            c->widget()->setGeometry(core->widget()->geometry());
        }
        again.Generate(320, 256, 10, 4711, 32, true);
        drawOld(again);
        again.Generate(320, 256, 10, 4711, 32, true);
        fresh.Generate(320, 256, 10, 4711, 32, true);
        for (PelvaneCore* c : {&again, &fresh}) {
            drawNew(*c);
            c->setLModus(look.modus);
            c->setLSizePerCent(look.zoom);
            c->setBRaster(look.raster);
            c->setBFit(look.fit);
            c->Refresh(look.modus);
        }
        // Compares the shown face and both layer images, so a leftover can show neither on screen
        // nor in an unshown layer.
        EXPECT_EQ(again.widget()->backing(), fresh.widget()->backing());
        EXPECT_EQ(again.background()->constImage(), fresh.background()->constImage());
        EXPECT_EQ(again.foreground()->constImage(), fresh.foreground()->constImage());
    }
}

// What the map does not cover is filled when a refresh may find other pixels there:
// a change of where the map stands or of what is drawn over the dead area, a new map,
// a write to the face by anyone else. A refresh of the same view, a paint or a move of
// the window leaves it as it is. After every step the view is what a new control
// given the same calls shows. The map is wider than its view and stands off its top.
TEST_F(Output, WhatTheMapDoesNotCoverIsFilledOnlyWhenItMayHaveChanged) {
    const QString red = makePicture(dir, "red.bmp", 32, 32, kRed, kGreen, 8);
    const QString hole = makePicture(dir, "hole.bmp", 32, 32, kBlue, kInit, 10);
    struct Look {
        // Starting look: window rectangle, rest colour, zoom, scroll offsets (the map starts 100
        // pixels in), display mode and nav bar width. Each step may change one value before the
        // look is applied again.
        QRect window{100, 50, 430, 330};
        Long rest = RGB(1, 2, 3), zoom = 100, posX = 100, posY = 0, modus = 0, bar = 15;
        bool raster = false, fit = false;
    } look;
    const auto makeMap = [&](PelvaneCore& c) {
        // The rest colour is split into its red, green and blue bytes, the inverse of RGB.
        c.Generate(480, 160, 10, 4711, 32, true, 0, 0, 0, look.rest & 0xFF, (look.rest >> 8) & 0xFF,
                   look.rest >> 16);
        const Long r = c.lPictureFileLoad(red), h = c.lPictureFileLoad(hole);
        // The 480x160 map at 32 pixels per field has 15 by 5 fields, each blitted. The pattern
        // mixes the two pictures and alternates layers by (x + y).
        for (Long y = 0; y < 5; ++y)
            for (Long x = 0; x < 15; ++x)
                c.Blit(x, y, (x + y) % 3 == 0 ? h : r, (x + y) % 2 == 0);
    };
    // Applies every view setting in a fixed order so the control under test and the fresh control
    // reach the same state.
    const auto setLook = [&](PelvaneCore& c) {
        c.widget()->setGeometry(look.window);
        c.setLNavBarPixelWidth(look.bar);
        c.setLModus(look.modus);
        c.setLSizePerCent(look.zoom);
        c.setBRaster(look.raster);
        c.setBFit(look.fit);
        c.setLPosX(look.posX);
        c.setLPosY(look.posY);
    };
    core->InitProperties();
    core->widget()->setGeometry(look.window);
    makeMap(*core);
    // Draws into the dead area above the map.
    const auto scribble = [&](const std::function<void(QPoint)>& how) {
        // A point 3 pixels inside the inner area's top-left corner, converted from screen to
        // widget coordinates.
        const QPoint at =
            core->widget()->mapFromGlobal(QPoint(core->rcInner().left + 3, core->rcInner().top + 3));
        // The point must show the rest colour before and something else after, so the step really
        // writes over the dead area.
        ASSERT_EQ(face(at.x(), at.y()), look.rest);
        how(at);
        ASSERT_NE(face(at.x(), at.y()), look.rest);
    };
    struct Step {
        const char* what;
        bool fills;
        Long lParam;
        std::function<void()> act;
    };
    // Each step: a label, whether a dead-area fill is expected, the value for Refresh, and an
    // action run before the look is applied.
    const Step steps[] = {
        {"the first refresh", true, 0, [] {}},
        {"the same view again", false, 0, [] {}},
        {"the background alone", false, 1, [] {}},
        {"the foreground laid over it", false, 2, [] {}},
        {"only the dead area asked for", false, 5, [] {}},
        {"a paint", false, 0, [&] { core->widget()->grab(); }},
        {"the window moved", false, 0, [&] { look.window.moveTo(140, 70); }},
        {"scrolled", true, 0, [&] { look.posX = 90; }},
        {"zoomed out", true, 0, [&] { look.zoom = 50; }},
        {"zoomed back", true, 0, [&] { look.zoom = 100; }},
        {"scrolled as far as the view is wide", true, 0, [&] { look.posX = 10; }},
        {"the raster on", true, 0, [&] { look.raster = true; }},
        {"the same view with its raster", false, 0, [] {}},
        // The same dead area with the raster lines elsewhere.
        {"the raster scrolled with the map", true, 0, [&] { look.posX = 20; }},
        {"the raster off", true, 0, [&] { look.raster = false; }},
        {"the foreground alone through its buffer", true, 2, [&] { look.modus = 2; }},
        {"the buffer again", true, 2, [] {}},
        {"the background alone after it", false, 1, [&] { look.modus = 1; }},
        {"both layers", false, 0, [&] { look.modus = 0; }},
        {"narrower bars", true, 0, [&] { look.bar = 5; }},
        {"the bars back", true, 0, [&] { look.bar = 15; }},
        {"the window wider", true, 0, [&] { look.window.setWidth(500); }},
        {"fitted", false, 0, [&] { look.fit = true; }},
        {"not fitted", true, 0, [&] { look.fit = false; }},
        {"a pixel written into the face", true, 0,
         [&] { scribble([&](QPoint at) { core->widget()->backing().setPixel(at, qRgb(9, 9, 9)); }); }},
        {"a box drawn on the primary surface", true, 0,
         [&] {
             scribble([&](QPoint at) {
                 // The primary surface is drawn on in screen coordinates, so the widget point is
                 // mapped to global first.
                 const QPoint s = core->widget()->mapToGlobal(at);
                 ddraw::Surface* p = core->primary();
                 // The primary surface's pens are saved and restored so that later refreshes and
                 // steps draw with unchanged colours.
                 const Long fill = p->GetFillColor(), fore = p->GetForeColor();
                 p->SetFillColor(kRed);
                 p->SetForeColor(kRed);
                 p->DrawBox(s.x(), s.y(), s.x() + 2, s.y() + 2);
                 p->SetFillColor(fill);
                 p->SetForeColor(fore);
             });
         }},
        {"the map generated again", true, 0, [&] { makeMap(*core); }},
        {"generated again with another rest colour", true, 0,
         [&] {
             look.rest = RGB(4, 5, 6);
             makeMap(*core);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // deadAreaFills() counts fills of the uncovered area; comparing it before and after the
        // refresh tells whether this step caused one.
        const std::uint64_t before = core->deadAreaFills();
        step.act();
        setLook(*core);
        core->Refresh(step.lParam);
        const QImage shown = core->widget()->backing().copy();
        EXPECT_EQ(core->deadAreaFills() > before, step.fills);

        PelvaneCore fresh(host.get());
        fresh.InitProperties();
        fresh.widget()->setGeometry(look.window);
        makeMap(fresh);
        setLook(fresh);
        // The fresh control uses lParam only for 0 and 1; for 2 and 5 it takes the current modus
        // instead.
        fresh.Refresh(step.lParam == 0 || step.lParam == 1 ? step.lParam : look.modus);
        const QImage want = fresh.widget()->backing();
        ASSERT_EQ(shown.size(), want.size());
        const ddraw::Rect in = core->rcInner();
        // Only the inner area is compared, starting at its top-left corner mapped into widget
        // coordinates.
        const QPoint o = core->widget()->mapFromGlobal(QPoint(in.left, in.top));
        int wrong = 0;
        QPoint first;
        for (int y = o.y(); y < o.y() + in.height(); ++y)
            for (int x = o.x(); x < o.x() + in.width(); ++x)
                if (shown.pixel(x, y) != want.pixel(x, y) && wrong++ == 0)
                    first = QPoint(x, y);
        EXPECT_EQ(wrong, 0) << "first at (" << first.x() << ", " << first.y() << ")";
    }
    // None of the steps may have raised a message box.
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(Output, FittedRefreshStretchesTheWholeMap) {
    place(400, 300);
    // 200x150 map without fields.
    generate(200, 150, 0);
    core->SetForeColor(kBlue, 1);
    core->background()->DrawLine(199, 0, 199, 150);
    core->setBFit(true);
    // Fitted to the 400-pixel inner width, each map column becomes two view columns. Column 199
    // fills view x 398..399, so 399 is blue and 397 still shows init.
    EXPECT_EQ(view(399, 150), kBlue);
    EXPECT_EQ(view(397, 150), kInit);
    // A fitted map fills the width, leaving no rest columns.
    EXPECT_EQ(core->lRestWidth(), 0);
}

TEST_F(Output, RasterLinesFollowTheScrollOffset) {
    place(400, 300);
    generate(1280, 960);
    core->setBRaster(true);
    core->setLPosX(10);
    auto black = [&](int x, int y) { return view(x, y) == 0; };
    // With 32-pixel fields scrolled by 10, vertical lines fall at map x 32 and 64, i.e. view x 22
    // and 54, one pixel wide.
    EXPECT_TRUE(black(22, 5));
    EXPECT_TRUE(black(54, 5));
    EXPECT_FALSE(black(21, 5));
    EXPECT_FALSE(black(23, 5));
    // posY is 0, so the horizontal lines stay at y = 32 and its multiples.
    EXPECT_TRUE(black(5, 32)) << "horizontal lines from the unscrolled top";
    EXPECT_FALSE(black(5, 31));
    // Fitted: the step is the inner width over the number of fields.
    core->setBFit(true);
    EXPECT_TRUE(black(120, 5)); // 400 pixels over 40 fields: every 10 pixels
    EXPECT_TRUE(black(10, 5));
    EXPECT_FALSE(black(11, 5));
}

TEST_F(Output, DrawLineTextAndPensOnLayersAndPictures) {
    place(400, 300);
    // DrawLine before Generate gets its own refusal.
    core->DrawLine(0, 0, 1, 1, 1);
    EXPECT_EQ(lastText(),
              "DrawLine() was called, before Generate() was called.\r\nThe method therefore will not be "
              "executed.");
    generate(640, 480);
    const Long k = load(makePicture(dir, "d.bmp", 32, 32, kGreen));
    // Key 0 is neither a layer (1 or 2) nor a picture key, and gets the range text.
    core->DrawLine(0, 0, 1, 1, 0);
    EXPECT_EQ(lastTitle(),
              "Error in Pelvane.DrawLine(lX1 As Long, lY1 As Long, lX2 As Long, lY2 As Long, lKey As Long)");
    EXPECT_EQ(lastText(),
              "The real picture with the key value 0 has no positive value\r\nor has a value greater than "
              "the amount +2,\r\nthat was stated by the call of Generate()\r\nusing the parameter "
              "lPictureNumber.");
    // Key 4 is in range but only key 3 was loaded, so this is the not-defined text.
    core->DrawLine(0, 0, 1, 1, 4);
    EXPECT_EQ(lastText(),
              "The real picture with the key value 4 was not defined before.\r\nAn ouput of a line within "
              "this picutre therefore is not possible.");
    const size_t n = rec.boxes.size();
    // Key 0 applies the pen colour and width to both layers, as the checks below show.
    core->SetForeColor(kRed, 0);
    core->SetDrawWidth(3, 0);
    EXPECT_EQ(core->background()->GetForeColor(), kRed);
    EXPECT_EQ(core->foreground()->GetForeColor(), kRed);
    EXPECT_EQ(core->foreground()->GetDrawWidth(), 3);
    core->DrawLine(10, 100, 60, 100, 2);
    // A 3-pixel-wide line at y = 100 also covers y = 101 and 99.
    EXPECT_EQ(core->foreground()->pixelRgb(30, 101), kRed);
    EXPECT_EQ(view(30, 99), kRed) << "bRepaint shows it at once";
    core->SetForeColor(kBlue, k);
    core->DrawLine(0, 5, 32, 5, k);
    // Pictures are drawn on through their own key with their own pen. x 31 is the last pixel of
    // the 32-pixel picture.
    EXPECT_EQ(core->picture(k)->pixelRgb(31, 5), kBlue);
    core->fnFontAssign(k);
    core->DrawText(2, 2, "WW", k);
    int lit = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            lit += core->picture(k)->pixelRgb(x, y) == kBlue && y != 5;
    EXPECT_GT(lit, 5);
    EXPECT_EQ(core->picture(k)->GetFont().family(), "Arial");
    // None of the valid calls above added a box.
    EXPECT_EQ(rec.boxes.size(), n);
    core->DrawText(0, 0, "x", 13);
    EXPECT_EQ(lastTitle(), "Error in Pelvane.DrawText(lX As Long, lY As Long, sText As Long, lKey As Long)");
    // A negative key is refused by SetForeColor.
    core->SetForeColor(0, -1);
    EXPECT_EQ(lastTitle(), "Error in Pelvane.SetForeColor(rgb As Long, lKey As Long)");
    // Key 5 is in range but was never loaded.
    core->fnFontAssign(5);
    EXPECT_EQ(lastText(),
              "The real picture with the key 5 was not defined so far.\r\nThe assignment of a font to this "
              "picture therefore is not possible.");
}

TEST_F(Output, ForegroundDeleteClearsExactlyItsRectangle) {
    place(400, 300);
    // Before Generate, ForegroundDelete refuses; that box stays the only one until the checks at
    // the end.
    core->ForegroundDelete(0, 0);
    EXPECT_EQ(lastText(),
              "ForegroundDelete() was called, before Generate() was called.\r\nThe method therefore will "
              "not be executed.");
    generate(640, 480);
    ddraw::Surface& fg = *core->foreground();
    // Fills the whole foreground red, then sets a different fill colour, pen colour and width so
    // the check can see that ForegroundDelete puts the pen back.
    auto paintRed = [&] {
        fg.SetFillColor(kRed);
        fg.SetForeColor(kRed);
        fg.DrawBox(0, 0, 640, 480);
        fg.SetFillColor(kInit);
        fg.SetForeColor(kBlue);
        fg.SetDrawWidth(2);
    };
    paintRed();
    // Field (2, 3) is pixels x 64..95 and y 96..127. The samples check that both inside corners
    // are cleared and that the four neighbours just outside stay red.
    core->ForegroundDelete(2, 3);
    EXPECT_EQ(fg.pixelRgb(64, 96), kInit);
    EXPECT_EQ(fg.pixelRgb(95, 127), kInit);
    EXPECT_EQ(fg.pixelRgb(63, 96), kRed);
    EXPECT_EQ(fg.pixelRgb(96, 96), kRed);
    EXPECT_EQ(fg.pixelRgb(64, 95), kRed);
    EXPECT_EQ(fg.pixelRgb(64, 128), kRed);
    EXPECT_EQ(fg.GetForeColor(), kBlue) << "the pen is given back";
    EXPECT_EQ(fg.GetDrawWidth(), 2);
    EXPECT_EQ(view(70, 100), kInit) << "shown at once while bRepaint";
    paintRed();
    // Fields 2..4 in x and row 3 in y: pixels x 64..159 and y 96..127.
    core->ForegroundDelete(2, 3, 4, 3);
    EXPECT_EQ(fg.pixelRgb(159, 127), kInit);
    EXPECT_EQ(fg.pixelRgb(160, 127), kRed);
    EXPECT_EQ(fg.pixelRgb(100, 128), kRed);
    paintRed();
    // In pixel mode the rectangle (10, 10)..(10, 10) is exactly one pixel.
    core->ForegroundDelete(10, 10, 10, 10, true);
    EXPECT_EQ(fg.pixelRgb(10, 10), kInit);
    EXPECT_EQ(fg.pixelRgb(11, 10), kRed);
    EXPECT_EQ(fg.pixelRgb(10, 11), kRed);
    EXPECT_EQ(fg.pixelRgb(9, 9), kRed);
    EXPECT_TRUE(rec.boxes.size() == 1);
    // X2 = 0 is less than X1 = 5.
    core->ForegroundDelete(5, 0, 0);
    EXPECT_EQ(lastText(),
              "ForegroundDelete() was called with X2 < X1.\r\nThe method therefore will not be executed.");
    // Y2 = 4 is less than Y1 = 5; this refusal is expected although X2 is -1.
    core->ForegroundDelete(0, 5, -1, 4);
    EXPECT_EQ(lastText(),
              "ForegroundDelete() was called with Y2 < Y1.\r\nThe method therefore will not be executed.");
    generate(640, 480, 32, 10, false);
    // Without a foreground, ForegroundDelete refuses and names the place in its text.
    core->ForegroundDelete(1, 2);
    EXPECT_EQ(lastTitle(),
              "Error in Pelvane.ForegroundDelete(ByVal X1 As Long, ByVal Y1 As Long, Optional ByVal X2 "
              "As Long = -1, Optional ByVal Y2 As Long = -1, Optional ByVal bmPixel As Boolean = False):");
    EXPECT_EQ(lastText(),
              "One tried to delete within the foreground at the place (1,2),\r\nthough no foreground is "
              "used\r\n[ because of lVordergrung=False in the call of Generate() ].\r\nThe method "
              "therefore will not be executed.");
}

TEST_F(Output, ViewPropertiesCheckTheirValues) {
    place(800, 300);
    struct Case {
        std::function<void()> set;
        QString title;
        QString text;
    };
    // Each case sets one out-of-range value and expects exactly one box with that setter's own
    // title and text.
    const std::vector<Case> cases = {
        {[&] { core->setLPosX(-1); }, "Error in Pelvane.lPosX [PropertyLet]",
         "The top left corner of the output area must not be negative.\r\nThe position was stated with -1."},
        {[&] { core->setLPosY(-2); }, "Error in Pelvane.lPosY [PropertyLet]",
         "The top left corner of the output area must not be negative.\r\nThe position was stated with -2."},
        {[&] { core->setLSizePerCent(10001); }, "Error in Pelvane.lSizePerCent[PropertyLet]:",
         "The value of lSizePerCent of 10001 does lie beyond the valid area."},
        {[&] { core->setLSizePerCent(0); }, "Error in Pelvane.lSizePerCent[PropertyLet]:",
         "The value of lSizePerCent of 0 does lie beyond the valid area."},
        {[&] { core->setLNavBarPixelWidth(101); }, "Error in Pelvane.lNavBarPixelWidth [Property Let]:",
         "The width of the navigation border of 101 pixel does lie beyond the valid area (from 0 to 100)."},
        {[&] { core->setLModus(3); }, "Error in Pelvane.Public Property Let lModus(ByVal vData As enumModus)",
         "One stated an invalid value for lModus.\r\nlModus only can receive the values 0 (display fore- and "
         "background),\r\n1 (display only the background),\r\n2 (display only the foreground)."},
        {[&] { core->setLInterval(-1); }, "Error in Public Property Let lInterval(ByVal vData As Long)",
         "lInterval cannot be a negative value.\r\nThe value will not be changed."},
        {[&] { core->setLSpeed(301); }, "Error in Pelvane.lSpeed [PropertyLet]",
         "The scrolling speed lies beyond the valid area from 1 to 300."},
    };
    for (const auto& c : cases) {
        const size_t n = rec.boxes.size();
        c.set();
        ASSERT_EQ(rec.boxes.size(), n + 1) << c.title.toStdString();
        EXPECT_EQ(lastTitle(), c.title);
        EXPECT_EQ(lastText(), c.text);
    }
    // The refused values left every property at its default: 0, 100, 15, 0, 200 and 40.
    EXPECT_EQ(core->lPosX(), 0);
    EXPECT_EQ(core->lSizePerCent(), 100);
    EXPECT_EQ(core->lNavBarPixelWidth(), 15);
    EXPECT_EQ(core->lModus(), 0);
    EXPECT_EQ(core->lInterval(), 200);
    EXPECT_EQ(core->lSpeed(), 40);
    const size_t n = rec.boxes.size();
    // 10000, 1 and 300 are the inclusive ends of their ranges and pass without a box.
    core->setLSizePerCent(10000);
    core->setLSizePerCent(1);
    core->setLSpeed(300);
    core->setBRaster(true); // before Generate it is only stored
    EXPECT_EQ(rec.boxes.size(), n);
    core->setLSizePerCent(100);
    // The upper clamp: a 2000-pixel map in an 800-pixel view scrolls to 1225 at most.
    core->setBRaster(false);
    generate(2000, 480, 0);
    // A far too large offset is clamped to the largest scroll rather than refused.
    core->setLPosX(100000);
    EXPECT_EQ(core->lPosX(), 1225);
    // Without fields no raster.
    core->setBRaster(true);
    EXPECT_EQ(lastTitle(), "Error in:Public Property Let bRaster(ByVal vData As Boolean)");
    EXPECT_FALSE(core->bRaster());
    // An interval of 0 stops the timer; a positive one becomes its interval in milliseconds.
    core->setLInterval(0);
    EXPECT_FALSE(core->timer()->timer().isActive());
    core->setLInterval(100);
    EXPECT_EQ(core->timer()->timer().interval(), 100);
}

TEST_F(Output, RasterAtGenerateWithoutFieldsIsRefusedAndCleared) {
    place(400, 300);
    // Before Generate the flag is only stored. Generate then finds no fields and refuses it.
    core->setBRaster(true);
    generate(640, 480, 0);
    EXPECT_EQ(lastTitle(), kGenerateTitle);
    EXPECT_EQ(lastText(),
              "One tried to display a raster, though the raster distance is unknown.\r\nbRaster stays "
              "False. If this should be changed,\r\nGenerate() has to be called with the parameter "
              "lMap<>0 before.");
    EXPECT_FALSE(core->bRaster());
}

TEST_F(Output, RepaintSwitchAndPaintHandler) {
    place(400, 300);
    // Nav bar colour RGB(9, 9, 9); the other colours keep their defaults.
    core->Generate(640, 480, 10, 4711, 32, true, 9, 9, 9);
    const Long k = load(makePicture(dir, "q.bmp", 32, 32, kBlue));
    core->setBRepaint(false);
    core->Blit(0, 0, k);
    // With bRepaint false the blit changes the background but not the view.
    EXPECT_EQ(view(0, 0), kInit) << "no refresh while bRepaint is False";
    // Turning bRepaint back on shows the pending change without an explicit Refresh.
    core->setBRepaint(true);
    EXPECT_EQ(view(0, 0), kBlue);
    // The paint handler draws the navigation bars in their colour.
    core->Paint();
    // Face coordinates include the 15-pixel bars on each side, so x 0..14 is bar, the map starts
    // at (15, 15) and the face's far corner is (429, 329).
    EXPECT_EQ(face(0, 0), RGB(9, 9, 9));
    EXPECT_EQ(face(14, 100), RGB(9, 9, 9));
    EXPECT_EQ(face(429, 329), RGB(9, 9, 9));
    EXPECT_EQ(face(15, 15), kBlue);
}
