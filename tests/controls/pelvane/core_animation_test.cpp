// Pelvane's core: picture combinations, placed animations and moving animations,
// driven by hand-made timer ticks.
#include "fixture.h"

using namespace pelvane_test;

namespace {

using V = std::vector<QVariant>;
// The exact box title every refused lPictureCompose shows.
const QString kComposeTitle =
    "Error in Pelvane.lPictureCompose(lTime As Long, ParamArray vData() As Variant) As Long:";
// The box title of most AnimationGo refusals. The vData count checks use it without its final
// colon.
const QString kGoB =
    "Error in Pelvane.AnimationGo(lTime As Long, lStep As Long, lKey As Long, lKeyGo As Long, "
    "bForeground As Boolean, bPixel As Boolean, ParamArray vData() As Variant):";

// A map of 1280 x 960 with fields of 32 in a 400 x 300 view, with pictures:
// 3 red, 4 green, 5 blue (all 32 x 32), 6 a small 8 x 8 yellow, 7 transparent grey
// with a black centre.
class Anim : public PelvaneFixture {
protected:
    // The view is placed before the map is generated, and the pictures are loaded into the new map
    // in a fixed order. The dot must get key 7, as the other tests rely on it.
    void SetUp() override {
        PelvaneFixture::SetUp();
        place(400, 300);
        generate(1280, 960, 32, 10);
        red = load(makePicture(dir, "r.bmp", 32, 32, kRed));
        green = load(makePicture(dir, "g.bmp", 32, 32, kGreen));
        blue = load(makePicture(dir, "b.bmp", 32, 32, kBlue));
        // The sizes are passed in variables, as lPictureFileLoad takes them as Longs.
        Long w = 8, h = 8;
        small = core->lPictureFileLoad(makePicture(dir, "s.bmp", 8, 8, RGB(255, 255, 0)), w, h);
        dot = load(makePicture(dir, "d.bmp", 32, 32, kInit, 0, 12));
        ASSERT_EQ(dot, 7);
    }
    // Pixel colours of the background and foreground layers, in map pixels rather than view
    // pixels.
    Long bg(int x, int y) { return core->background()->pixelRgb(x, y); }
    Long fg(int x, int y) { return core->foreground()->pixelRgb(x, y); }
    // Position of record r in table 3, the movers started by AnimationGo. Table 1 holds background
    // placements and table 2 foreground placements.
    std::pair<Long, Long> pos(Long r = 1) { return {core->record(3, r).lX, core->record(3, r).lY}; }
    Long red = 0, green = 0, blue = 0, small = 0, dot = 0;
};

} // namespace

TEST_F(Anim, CombinationKeysAreHandedOutAndReused) {
    // With 85 in this Generate the combination keys start at 88. A deleted key is handed out again
    // before the count goes on, giving 88, 89, 88, 90.
    core->Generate(1280, 960, 85, 4711, 32, true);
    const Long p = load(makePicture(dir, "p.bmp", 32, 32, kRed));
    EXPECT_EQ(core->lPictureCompose(1, V{p}), 88);
    EXPECT_EQ(core->lPictureCompose(1, V{p}), 89);
    core->PictureCombiDelete(88);
    EXPECT_EQ(core->lPictureCompose(1, V{p}), 88);
    EXPECT_EQ(core->lPictureCompose(1, V{p}), 90);
    core->PictureCombiDelete(89);
    // Deleting 89 a second time, an unknown combination, and deleting 50, a real picture, each
    // only raise a box.
    core->PictureCombiDelete(89);
    EXPECT_EQ(lastTitle(), "Error in Pelvane.PictureCombiDelete(lKey As Long):");
    EXPECT_EQ(lastText(),
              "The picture combination with the number lKey = 89 was not defined so far,\r\nand therefore "
              "cannot be deleted.");
    core->PictureCombiDelete(50);
    EXPECT_EQ(lastText(),
              "The picture combination with the number lKey = 50 is a real picture and not a picture "
              "combination,\r\nand therefore cannot be deleted.");
    // A second Generate starts the combination keys again; the table grows to cover them.
    core->Generate(1280, 960, 300, 4711, 32, true);
    const Long q = load(makePicture(dir, "q.bmp", 32, 32, kRed));
    // After a Generate with 300 the keys restart at 303, and the combination table is large enough
    // to hold it.
    EXPECT_EQ(core->lPictureCompose(1, V{q}), 303);
    ASSERT_NE(core->combination(303), nullptr);
    EXPECT_EQ(core->combination(303)->picture(1, 1), q);
}

TEST_F(Anim, ComposeRefusals) {
    struct Case {
        Long time;
        V data;
        QString text;
    };
    // Each case is refused with -1 and the same title. -9 separates frames, so it cannot start
    // vData. 9 names no defined display, and the 8 x 8 picture cannot join 32 x 32 ones.
    const std::vector<Case> cases = {
        {0, V{red},
         "lPictureCompose() was called with lTime < 1.\r\nThe method therefore will not be executed."},
        {1, V{-9, red},
         "You stated the first value of vData() in the call of\r\nlPictureCompose() as -9 or as non "
         "numeric."},
        {1, V{QString("x")},
         "You stated the first value of vData() in the call of\r\nlPictureCompose() as -9 or as "
         "non numeric."},
        {1, V{red, QString("y")},
         "You stated at least one non numeric value in the array vData().\r\nThe method therefore will not "
         "be "
         "executed."},
        {1, V{red, 2},
         "Only real pictures can be combined with each other.\r\nThe picture combination 2 must not be "
         "used as a source value for a picture combination."},
        {1, V{red, 13},
         "Only real pictures can be combined with each other.\r\nThe picture combination 13 must not "
         "be used as a source value for a picture combination."},
        {1, V{red, 9},
         "The graphical display with the number lmKey = 9 was not defined yet,\r\nand therefore cannot "
         "be used as a source for lPictureCompose()."},
        {1, V{red, small},
         "Only real pictures with a uniform size\r\nare allowed to be composed with each "
         "other.\r\nThe source picture with the key 6 has the wrong size."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core->lPictureCompose(c.time, c.data), -1);
        EXPECT_EQ(lastTitle(), kComposeTitle);
        EXPECT_EQ(lastText(), c.text);
    }
    // Eleven pictures in one frame exceed the limit of ten. The prompt names 13, the key the
    // combination would have had.
    V eleven(11, QVariant(red));
    EXPECT_EQ(core->lPictureCompose(1, eleven), -1);
    EXPECT_EQ(lastText(),
              "One tried to define a picture combination,\r\nthat would have contained more than 10 "
              "pictures for a picture composition.\r\nMaximally 10 pictures are allowed to form a single "
              "picture by composition.\r\nThe key number of the according picture "
              "combination\r\nwould have been 13.");
    // One hundred separators make 101 frames, one more than the limit of 100.
    V frames{red};
    for (int i = 0; i < 100; ++i)
        frames.push_back(-9);
    frames.push_back(red);
    EXPECT_EQ(core->lPictureCompose(1, frames), -1);
    EXPECT_EQ(lastText(),
              "One tried to define a picture combination,\r\nthat would have contained more than 100 "
              "pictures for an animation.\r\nMaximally 100 pictures, that alternate mutually,\r\nare "
              "allowed for an animation.\r\nThe key number of this picture combination\r\nwould have been "
              "13.");
    // None of the refusals used up a key, so the first successful compose still gets 13.
    EXPECT_EQ(core->lLastCombinationKey(), 0) << "refusals change no counter";
    EXPECT_EQ(core->lPictureCompose(1, V{red}), 13);
    // Without fields there are no combinations.
    generate(640, 480, 0);
    EXPECT_EQ(core->lPictureCompose(1, V{3}), -1);
    EXPECT_EQ(lastText(), "lMap was stated with 0 in the call of Generate().\r\nA call of the function "
                          "lPictureCompose()\r\ntherefore is not possible.");
}

TEST_F(Anim, ComposedFramesFollowTheTickHalfWayBetweenMultiples) {
    // Two frames of two layers: red under the dot, then green under the dot.
    const Long k = core->lPictureCompose(3, V{red, dot, -9, green, dot});
    ASSERT_EQ(k, 13);
    // The frame is CLng(tick / 3) modulo 2. Ticks 0 and 1 round to 0 (red), 2 and 4 round to 1
    // (green), and 5 rounds to 2, which is red again.
    const std::vector<std::pair<Long, Long>> dueAt = {
        {0, kRed}, {1, kRed}, {2, kGreen}, {4, kGreen}, {5, kRed}};
    for (auto [tick, colour] : dueAt) {
        core->setLTick(tick);
        // Each tick places the combination one field further right, so every sample reads a fresh
        // field at 32 * tick.
        core->Blit(tick, 0, k);
        EXPECT_EQ(bg(32 * tick, 0), colour) << "tick " << tick;
        EXPECT_EQ(bg(32 * tick + 16, 16), 0) << "the upper layer lies over the lower";
    }
    // An empty trailing frame blinks: picture, then nothing.
    const Long blink = core->lPictureCompose(1, V{blue, -9});
    core->setLTick(1);
    core->Blit(10, 0, blink);
    EXPECT_EQ(bg(320, 0), kInit);
    EXPECT_EQ(core->combination(blink)->lFrameCount, 2);
}

TEST_F(Anim, PlacedAnimationsAdvanceWithTheTimer) {
    const Long k = core->lPictureCompose(2, V{red, -9, green});
    const Long still = core->lPictureCompose(1, V{blue, dot});
    // Each placement of an animated combination takes its own record. The one-frame combination is
    // drawn once and takes none.
    core->Blit(1, 1, k);
    core->Blit(1, 1, k);
    core->Blit(3, 1, still);
    EXPECT_EQ(core->recordsUsed(1), 2)
        << "one record per call of an animated combination, none for a still one";
    core->setLTick(0);
    std::vector<Long> seen;
    // Each TimerTick advances the tick from 0 and redraws field (1, 1), whose centre is sampled at
    // 40, 40.
    for (int i = 0; i < 6; ++i) {
        core->TimerTick();
        seen.push_back(bg(40, 40));
    }
    // CLng(tick / 2) rounds halves to even: 0, 1, 2, 2, 2, 3 for ticks 1 to 6.
    EXPECT_EQ(seen, (std::vector<Long>{kRed, kGreen, kRed, kRed, kRed, kGreen}));
    // The timer pass copies the new frame into the view as well.
    EXPECT_EQ(view(40, 40), kGreen) << "the pass refreshes the view";
}

TEST_F(Anim, DeletingACombinationEndsTheAnimationsShowingIt) {
    const Long k = core->lPictureCompose(1, V{red, -9, green});
    core->Blit(1, 1, k);
    core->Blit(2, 2, k, true);
    // The third argument is the moving picture and the fourth the picture left at the end; 0
    // leaves none. Coordinates are in fields here.
    core->AnimationGo(1, 4, k, 0, false, V{3, 3, 6, 3});
    ASSERT_EQ(core->lGoes(), 1);
    // Deleting the combination clears its records in all three tables, stops the mover and raises
    // the no-movers event once.
    core->PictureCombiDelete(k);
    EXPECT_EQ(core->record(1, 1).lKey, 0);
    EXPECT_EQ(core->record(2, 1).lKey, 0);
    EXPECT_EQ(core->record(3, 1).lKey, 0);
    EXPECT_EQ(core->lGoes(), 0);
    EXPECT_EQ(noGoes, 1);
    const size_t n = rec.boxes.size();
    // Later ticks find no stale records and raise no boxes.
    for (int i = 0; i < 5; ++i)
        core->TimerTick();
    EXPECT_EQ(rec.boxes.size(), n);
    // The freed records are handed out again, last freed first.
    const Long k2 = core->lPictureCompose(1, V{blue, -9, red});
    core->Blit(5, 5, k2);
    EXPECT_EQ(core->recordsUsed(1), 1);
    EXPECT_EQ(core->record(1, 1).lKey, k2);
}

TEST_F(Anim, AnimationGoRefusals) {
    struct Case {
        Long time, step, keyGo, key;
        V data;
        QString title, text;
    };
    const QString A = kGoB.left(kGoB.size() - 1);
    // The messages name the third argument lKeyGo and the fourth lKey. The last case fails because
    // a 32-pixel picture at field 40 would start at 1280, the map's right edge.
    const std::vector<Case> cases = {
        {1, 1, red, 0, V{1, 1}, A,
         "In vData() at least four arguments have to be stated,\r\nfor at least a start- (X1,Y1) and a "
         "target "
         "position (X2,Y2) have to be available."},
        {1, 1, red, 0, V{1, 1, 2}, A,
         "In vData() an even number of arguments has to be stated,\r\nfor number pairs of coordinate "
         "position "
         "statments are concerned."},
        {1, 1, red, 0, V{1, 1, 2, QString("z")}, kGoB,
         "AnimationGo() was called with a non numeric value in vData().\r\nThe method therefore will not be "
         "executed."},
        {0, 1, red, 0, V{1, 1, 2, 2}, kGoB,
         "lTime has to be >=1.\r\nThe method therefore will not be executed."},
        {1, 0, red, 0, V{1, 1, 2, 2}, kGoB,
         "lStep has to be >=1.\r\nThe method therefore will not be executed."},
        {1, 1, red, 2, V{1, 1, 2, 2}, kGoB,
         "One tried to move an invalid real picture\r\nor an invalid picture combination\r\nwith the number "
         "lKey = 2."},
        {1, 1, red, 20, V{1, 1, 2, 2}, kGoB,
         "The picture combination with the number lKey = 20 was not defined before,\r\nand therefore cannot "
         "be "
         "executed."},
        {1, 1, red, 9, V{1, 1, 2, 2}, kGoB,
         "The graphical display with the number lKey = 9 was not defined before,\r\nand therefore cannot be "
         "executed."},
        {1, 1, 1, 0, V{1, 1, 2, 2}, kGoB,
         "One tried to move an invalid real picture or an invalid picture combination\r\nwith the number "
         "lKeyGo = 1."},
        {1, 1, 9, 0, V{1, 1, 2, 2}, kGoB,
         "The graphical display with the number lKeyGo = 9 was not defined before,\r\nand therefore cannot "
         "be used."},
        {1, 1, red, 0, V{1, 1, 40, 2}, kGoB,
         "One tried to to position the graphical display with the number lKeyGo = 3\r\n on the way stated "
         "(partly) "
         "beyond the map area.\r\nThe method therefore will not be executed."},
    };
    for (const auto& c : cases) {
        const size_t n = rec.boxes.size();
        core->AnimationGo(c.time, c.step, c.keyGo, c.key, false, c.data);
        ASSERT_EQ(rec.boxes.size(), n + 1) << c.text.toStdString();
        EXPECT_EQ(lastTitle(), c.title) << c.text.toStdString();
        EXPECT_EQ(lastText(), c.text);
    }
    // The final picture must fit at the end of the way (pixels here).
    core->AnimationGo(1, 1, small, red, true, V{1, 1, 1250, 10});
    EXPECT_EQ(lastText(),
              "One tried to position the graphical display with the number lKey = 3\r\n on the end of "
              "the way stated (partly) beyond the map area.\r\nThe method therefore will not be executed.");
    EXPECT_EQ(core->lGoes(), 0);
    // A map generated without a foreground cannot take movers, as the message explains.
    generate(1280, 960, 32, 10, false);
    load(makePicture(dir, "x.bmp", 32, 32, kRed));
    core->AnimationGo(1, 1, 3, 0, false, V{1, 1, 2, 2});
    EXPECT_EQ(lastText(),
              "One tried to move an animation with the key 3 within the foreground,\r\nthough no "
              "foreground is used\r\n[because of bForeground = False in the call of Generate()].\r\nThe "
              "method therefore will not be executed.");
}

TEST_F(Anim, AMoverFollowsItsWayRestsAndLeavesItsFinalPicture) {
    core->setBSimultaneousGo(true);
    // The small picture goes in 4-pixel steps to (20, 0), then to (20, 12), and blue is left where
    // the way ends.
    core->AnimationGo(1, 4, small, blue, true, V{0, 0, 20, 0, 20, 12});
    EXPECT_EQ(core->lGoes(), 1);
    EXPECT_EQ(fg(0, 0), RGB(255, 255, 0)) << "drawn at its start at once";
    std::vector<std::pair<Long, Long>> path;
    // The loop stops once the mover's record is cleared, at most after nine ticks.
    for (int i = 0; i < 9 && core->record(3, 1).lKey != 0; ++i) {
        core->TimerTick();
        path.push_back(pos());
    }
    const std::vector<std::pair<Long, Long>> expected = {{4, 0},  {8, 0},  {12, 0},  {16, 0}, {20, 0},
                                                         {20, 4}, {20, 8}, {20, 12}, {0, 0}};
    EXPECT_EQ(path, expected);
    EXPECT_EQ(core->lGoes(), 0);
    EXPECT_EQ(noGoes, 1);
    EXPECT_EQ(fg(20, 12), kBlue) << "the final picture where the way ends";
    EXPECT_EQ(fg(0, 0), kInit) << "the mover is erased from its old places";
    EXPECT_EQ(core->freeRecordCount(3), 1);
}

TEST_F(Anim, StepSizesAndTheLeftwardDiagonal) {
    core->setBSimultaneousGo(true);
    // A step of 5 covers the 3-pixel way in one tick. The 10-pixel way reaches 5 after one tick.
    core->AnimationGo(1, 5, small, 0, true, V{0, 0, 3, 1});
    core->AnimationGo(1, 5, small, 0, true, V{0, 20, 10, 20});
    core->TimerTick();
    EXPECT_EQ(pos(1), (std::pair<Long, Long>{3, 1})) << "within one step: lands on the target";
    EXPECT_EQ(pos(2), (std::pair<Long, Long>{5, 20}));
    // Step 1 towards the upper left: both rounded moves are 0; it still gets there.
    generate(1280, 960, 32, 10);
    // The Generate above ended the mover still running and so raised the event. The counter is
    // reset so that only this walk is counted.
    noGoes = 0;
    const Long s = core->lPictureFileLoad(makePicture(dir, "t.bmp", 8, 8, kRed));
    core->setBSimultaneousGo(true);
    // A step of 1 towards the upper left must still reach (50, 50). The bound of 40 ticks allows
    // for the rounding of small diagonal moves.
    core->AnimationGo(1, 1, s, 0, true, V{60, 60, 50, 50});
    int ticks = 0;
    while (core->lGoes() > 0 && ticks < 200) {
        core->TimerTick();
        ++ticks;
    }
    EXPECT_EQ(core->lGoes(), 0);
    EXPECT_LT(ticks, 40);
    EXPECT_EQ(noGoes, 1);
}

TEST_F(Anim, SerialMoversGoOneAfterTheOtherAndTheViewFollows) {
    // Serial movers in field coordinates: the target (2, 0) is pixel 64, reached in 32-pixel
    // steps.
    core->AnimationGo(1, 32, red, 0, false, V{0, 0, 2, 0});
    core->AnimationGo(1, 32, green, 0, false, V{20, 20, 24, 20});
    EXPECT_EQ(fg(0, 0), kRed);
    EXPECT_EQ(fg(640, 640), kGreen) << "both appear at their starts at once";
    core->TimerTick();
    EXPECT_EQ(pos(1), (std::pair<Long, Long>{32, 0}));
    EXPECT_EQ(pos(2), (std::pair<Long, Long>{640, 640}));
    // Only the first mover advances; the second stays at 640, 640 until the first is done.
    while (core->record(3, 1).lKey != 0)
        core->TimerTick();
    EXPECT_EQ(pos(2), (std::pair<Long, Long>{640, 640})) << "the second waits for the first";
    EXPECT_EQ(core->lGoes(), 1);
    EXPECT_EQ(noGoes, 0);
    // The second mover then needs two ticks to go from 640 through 672 to 704.
    core->TimerTick();
    core->TimerTick();
    EXPECT_EQ(pos(2), (std::pair<Long, Long>{704, 640}));
    // The view is centred on the mover: 704 + 16 - 200 and 640 + 16 - 150.
    EXPECT_EQ(core->lPosX(), 520);
    EXPECT_EQ(core->lPosY(), 506);
    while (core->lGoes() > 0)
        core->TimerTick();
    EXPECT_EQ(noGoes, 1);
}

TEST_F(Anim, SimultaneousMoversShareTheTicksAndLeaveTheView) {
    // With time 2 the second mover acts only on even ticks. Simultaneous movers do not move the
    // view.
    core->setBSimultaneousGo(true);
    core->AnimationGo(1, 32, red, 0, false, V{0, 0, 3, 0});
    core->AnimationGo(2, 32, green, 0, false, V{20, 20, 24, 20});
    core->TimerTick(); // tick 1: only the first (every tick)
    core->TimerTick(); // tick 2: both
    EXPECT_EQ(pos(1), (std::pair<Long, Long>{64, 0}));
    EXPECT_EQ(pos(2), (std::pair<Long, Long>{672, 640}));
    EXPECT_EQ(core->lPosX(), 0);
    EXPECT_EQ(core->lPosY(), 0);
}

TEST_F(Anim, ASecondGenerateEndsTheMovers) {
    core->AnimationGo(1, 4, red, 0, false, V{0, 0, 5, 0});
    core->AnimationGo(1, 4, red, 0, false, V{0, 2, 5, 2});
    ASSERT_EQ(core->lGoes(), 2);
    // Generating again ends both movers, frees their records and raises the no-movers event once.
    generate(1280, 960);
    EXPECT_EQ(core->lGoes(), 0);
    EXPECT_EQ(core->recordsUsed(3), 0);
    EXPECT_EQ(noGoes, 1);
    core->TimerTick();
    EXPECT_TRUE(rec.boxes.empty());
    // Nothing moving, nothing to report.
    generate(1280, 960);
    EXPECT_EQ(noGoes, 1);
}

TEST_F(Anim, MoveAndDeletePlacedAnimations) {
    const Long k = core->lPictureCompose(1, V{red, -9, blue});
    // Without the optional flag the delete looks in the background. Nothing is placed at (0, 0),
    // so it only raises a box.
    core->AnimationDelete(0, 0);
    EXPECT_EQ(lastTitle(),
              "Error in:Pelvane.AnimationDelete(lX As Long, lY As Long,Optional bForeground As Boolean = "
              "False, Optional bPixel As Boolean = False):");
    EXPECT_EQ(lastText(), "At the position (lX,lY) = (0,0) no animation is placed\r\n in the background. "
                          "AnimationDelete() therefore will not be executed.");
    core->Blit(1, 1, k, true);
    // Moves the foreground placement from field (1, 1) to field (3, 2), pixels 96, 64, and clears
    // the old place.
    core->AnimationMove(1, 1, 3, 2, true);
    EXPECT_EQ(core->record(2, 1).lX, 96);
    EXPECT_EQ(core->record(2, 1).lY, 64);
    EXPECT_EQ(fg(40, 40), kInit) << "the old place is cleared";
    EXPECT_NE(fg(100, 70), kInit);
    // Nothing is left at (1, 1), so a second move is refused.
    core->AnimationMove(1, 1, 3, 2, true);
    EXPECT_EQ(lastTitle(),
              "Error in:Pelvane.AnimationMove(lX1 As Long, lY1 As Long, lX2 As Long, lY2 As Long, "
              "Optional bForeground As Boolean = False, Optional bPixel As Boolean = False):");
    EXPECT_EQ(lastText(), "At the position (lX1,Yl) = (1,1) no animation is placed\r\n in the foreground. "
                          "AnimationMove() therefore will not be executed.");
    // Field 40 is pixel 1280, outside the map, so the move of combination 13 is refused.
    core->AnimationMove(3, 2, 40, 2, true);
    EXPECT_EQ(lastText(),
              "One tried to position the graphical display with the number 13\r\n (partly) beyond the map "
              "area.\r\nThe method therefore will not be executed.");
    // Deleting erases the foreground picture and returns the record to the free list.
    core->AnimationDelete(3, 2, true);
    EXPECT_EQ(core->record(2, 1).lKey, 0);
    EXPECT_EQ(fg(100, 70), kInit) << "a foreground animation is erased";
    EXPECT_EQ(core->freeRecordCount(2), 1);
}

TEST_F(Anim, DrawExistingAnimationsRedrawsOnceEvenOutOfSight) {
    // Time 5, placed at field (30, 25), pixel 960, 800, outside the 400 x 300 view.
    const Long k = core->lPictureCompose(5, V{red, -9, green});
    core->Blit(30, 25, k); // far outside the 400 x 300 view
    core->setLTick(0);
    // Tick 1 gives frame CLng(1 / 5) = 0 (red). Red is then painted over with a blue line.
    core->TimerTick();
    core->SetForeColor(kBlue, 1);
    core->background()->DrawLine(960, 800, 990, 800);
    // The request sets a redraw mode that makes the next tick redraw every animation, seen or not.
    core->DrawExistingAnimations(pelvane::PVKBack);
    EXPECT_EQ(core->lRedrawMode(), 1);
    core->TimerTick();
    EXPECT_EQ(bg(970, 800), kRed) << "redrawn though not visible";
    EXPECT_EQ(core->lRedrawMode(), -1);
    core->background()->DrawLine(960, 800, 990, 800);
    // The mode is already back to -1, so this tick leaves the blue line over the unseen animation.
    core->TimerTick();
    EXPECT_EQ(bg(970, 800), kBlue) << "the request lasted one tick";
}
