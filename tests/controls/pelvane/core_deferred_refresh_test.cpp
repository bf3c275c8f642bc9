// A refresh that a change asks for is owed and drawn later. Two maps run the same
// calls side by side, one drawing every refresh at once: whatever is read of their
// faces, painted or left in their state must be the same after every call.
#include "fixture.h"

#include <QPixmap>
#include <random>

namespace pelvane_test {
namespace {

// Where two faces differ: empty when they are the same.
std::string difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height())
            .toStdString();
    int count = 0;
    QString first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = QStringLiteral("(%1, %2): %3 and %4")
                            .arg(x)
                            .arg(y)
                            .arg(a.pixel(x, y), 0, 16)
                            .arg(b.pixel(x, y), 0, 16);
    return count == 0 ? std::string()
                      : QStringLiteral("%1 pixels, first at %2").arg(count).arg(first).toStdString();
}

struct Pair {
    explicit Pair(QWidget* host) : deferred(host), immediate(host) {
        immediate.setImmediateRefresh(true);
        for (pelvane::PelvaneCore* c : both()) {
            c->InitProperties();
            c->widget()->setGeometry(60, 40, 250, 190);
        }
    }
    std::array<pelvane::PelvaneCore*, 2> both() { return {&deferred, &immediate}; }
    template <typename F> void apply(F f) {
        for (pelvane::PelvaneCore* c : both())
            f(*c);
    }
    pelvane::PelvaneCore deferred;
    pelvane::PelvaneCore immediate;
};

class DeferredRefresh : public PelvaneFixture {
protected:
    // What the map's members and the primary surface's colours hold, without reading
    // its face.
    static std::vector<Long> state(pelvane::PelvaneCore& c) {
        const ddraw::Rect in = c.rcInner(), w = c.rcWindow();
        ddraw::Surface* p = c.primary();
        return {c.lRestWidth(),
                c.lRestHeight(),
                c.lViewWidth(),
                c.lViewHeight(),
                in.left,
                in.top,
                in.right,
                in.bottom,
                w.left,
                w.top,
                w.right,
                w.bottom,
                c.lOffsetX(),
                c.lOffsetY(),
                p ? p->GetFillColor() : -1,
                p ? p->GetForeColor() : -1};
    }

    void expectSameFaces(Pair& m, const char* how, int step) {
        const QImage a = m.deferred.widget()->backing(), b = m.immediate.widget()->backing();
        ASSERT_EQ(difference(a, b), std::string()) << how << " after step " << step;
    }

    // Plays `steps` calls drawn from seed on both maps and compares after each.
    void play(unsigned seed, int steps) {
        Pair m(host.get());
        // A transparency other than the layers' own key: pictures may then carry pixels
        // that clear the foreground where they land.
        m.apply([](pelvane::PelvaneCore& c) { c.setRgbTransparency(RGB(255, 0, 255)); });
        const QString pics[] = {
            makePicture(dir, "red.bmp", 32, 32, kRed, kGreen, 8),
            makePicture(dir, "hole.bmp", 32, 32, kBlue, kInit, 10),
            makePicture(dir, "keyed.bmp", 32, 32, RGB(255, 0, 255), RGB(10, 20, 30), 12),
        };
        std::vector<Long> keys;
        // A map generated again (as a host that builds its screen anew does) takes
        // its pictures again; they get the same keys.
        auto generate = [&](Long width, Long height) {
            m.apply([&](pelvane::PelvaneCore& c) { c.Generate(width, height, 10, 4711, 32, true); });
            keys.clear();
            for (const QString& p : pics) {
                Long k = 0;
                m.apply([&](pelvane::PelvaneCore& c) { k = c.lPictureFileLoad(p); });
                keys.push_back(k);
            }
            Long combi = 0;
            m.apply([&](pelvane::PelvaneCore& c) {
                combi = c.lPictureCompose(2, {keys[0], -9, keys[1], keys[2]});
            });
            keys.push_back(combi);
        };
        generate(320, 256);

        std::mt19937 rng(seed);
        auto pick = [&](int n) { return static_cast<Long>(rng() % static_cast<unsigned>(n)); };
        int owedSeen = 0;
        for (int step = 0; step < steps; ++step) {
            const Long op = pick(41), a = pick(10), b = pick(8), k = keys[static_cast<std::size_t>(pick(4))];
            const Long c2 = pick(10), d2 = pick(8);
            const bool fg = pick(3) != 0;
            if (op < 14) {
                m.apply([&](pelvane::PelvaneCore& c) { c.Blit(a, b, k, fg); });
            } else if (op < 18) {
                m.apply([&](pelvane::PelvaneCore& c) { c.ForegroundDelete(a, b, a + c2 % 2, b); });
            } else if (op < 20) {
                const Long x = a * 32, y = b * 32, x2 = c2 * 37, y2 = d2 * 33, key = fg ? 2 : 1;
                m.apply([&](pelvane::PelvaneCore& c) {
                    c.SetForeColor(fg ? kInit : kBlue, key);
                    c.DrawLine(x, y, x2, y2, key);
                });
            } else if (op < 21) {
                m.apply([&](pelvane::PelvaneCore& c) { c.AnimationMove(a, b, c2, d2, fg); });
            } else if (op < 22) {
                m.apply([&](pelvane::PelvaneCore& c) { c.DrawText(a * 30, b * 30, "Zarnith", fg ? 2 : 1); });
            } else if (op == 22) {
                m.apply([&](pelvane::PelvaneCore& c) { c.setLPosX(a * 15); });
            } else if (op == 23) {
                m.apply([&](pelvane::PelvaneCore& c) { c.setLPosY(b * 15); });
            } else if (op == 24) {
                m.apply([&](pelvane::PelvaneCore& c) { c.setLModus(a % 3); });
            } else if (op == 25) {
                m.apply([&](pelvane::PelvaneCore& c) { c.setBRaster(!c.bRaster()); });
            } else if (op == 26) {
                const Long z = std::array<Long, 4>{50, 100, 130, 200}[static_cast<std::size_t>(a % 4)];
                m.apply([&](pelvane::PelvaneCore& c) { c.setLSizePerCent(z); });
            } else if (op == 27) {
                m.apply([&](pelvane::PelvaneCore& c) { c.setBFit(a == 0); });
            } else if (op == 28) {
                // A resize without the map hearing of it first (the host is not shown).
                const int w = 150 + 40 * static_cast<int>(a), h = 120 + 30 * static_cast<int>(b);
                m.apply([&](pelvane::PelvaneCore& c) { c.widget()->resize(w, h); });
            } else if (op == 29) {
                m.apply([&](pelvane::PelvaneCore& c) { c.widget()->move(10 * a, 10 * b); });
            } else if (op == 30) {
                m.apply([&](pelvane::PelvaneCore& c) { c.Refresh(a % 3); });
            } else if (op == 31) {
                m.apply([&](pelvane::PelvaneCore& c) { c.setBRepaint(a < 3 ? false : true); });
            } else if (op == 32) {
                m.apply([&](pelvane::PelvaneCore& c) { c.TimerTick(); });
            } else if (op == 33) {
                m.apply([&](pelvane::PelvaneCore& c) { c.setLNavBarPixelWidth(a * 3); });
            } else if (op < 36) {
                const QImage ga = m.deferred.widget()->grab().toImage(),
                             gb = m.immediate.widget()->grab().toImage();
                ASSERT_EQ(difference(ga, gb), std::string()) << "painted, step " << step;
            } else if (op < 38) {
                const int x = static_cast<int>(m.deferred.rcWindow().left) + 3 * static_cast<int>(a) * 8,
                          y = static_cast<int>(m.deferred.rcWindow().top) + 3 * static_cast<int>(b) * 8;
                ASSERT_EQ(m.deferred.primary()->pixelRgb(x, y), m.immediate.primary()->pixelRgb(x, y))
                    << "pixel read, step " << step;
            } else if (op == 38) {
                // Straight onto a layer, past the map's own calls.
                m.apply([&](pelvane::PelvaneCore& c) {
                    (fg ? c.foreground() : c.background())->DrawLine(a * 30, 0, c2 * 30, 250);
                });
            } else if (op == 40) {
                if (a < 7)
                    generate(320, 256);
                else
                    generate(384, 224);
            } else {
                expectSameFaces(m, "read", step);
            }
            ASSERT_FALSE(m.immediate.refreshOwed());
            owedSeen += m.deferred.refreshOwed() ? 1 : 0;
            ASSERT_EQ(state(m.deferred), state(m.immediate)) << "state after step " << step;
        }
        expectSameFaces(m, "end", steps);
        // The comparison is worth something only if refreshes were really owed.
        EXPECT_GT(owedSeen, steps / 4);
    }
};

TEST_F(DeferredRefresh, EveryReadPaintAndStateMatchesImmediateRefreshes) {
    for (unsigned seed : {1u, 2u, 3u, 5u, 16u, 17u, 39u, 122u, 4711u}) {
        SCOPED_TRACE(seed);
        const std::size_t boxes = rec.boxes.size();
        play(seed, 600);
        if (HasFatalFailure())
            return;
        // Both maps raise the same messages: an even count of each run's boxes.
        EXPECT_EQ((rec.boxes.size() - boxes) % 2, 0u);
    }
}

// A host setting the view's properties one by one asks for a refresh with each: while
// the layers stay as they are, none is drawn before the view is read, and then all
// are, as at once. (A map smaller than its view stands off its edge, so no refresh
// covers what an earlier one drew.)
TEST_F(DeferredRefresh, ViewsSetOneByOneWaitTogether) {
    Pair m(host.get());
    const QString solid = makePicture(dir, "solid.bmp", 32, 32, kRed);
    Long s = 0;
    m.apply([&](pelvane::PelvaneCore& c) {
        c.setLSizePerCent(50);
        c.Generate(320, 256, 10, 4711, 32, true);
        s = c.lPictureFileLoad(solid);
        c.Blit(1, 1, s, false);
    });
    const QImage before = m.deferred.widget()->backing().copy();
    m.apply([&](pelvane::PelvaneCore& c) {
        c.Blit(2, 2, s, false);
        c.setBRaster(true);
        c.setBRaster(false);
    });
    EXPECT_TRUE(m.deferred.refreshOwed());
    EXPECT_EQ(m.deferred.widget()->rawBacking(), before) << "nothing drawn yet";
    EXPECT_EQ(difference(m.deferred.widget()->backing(), m.immediate.widget()->backing()), std::string());
    EXPECT_NE(m.deferred.widget()->backing(), before);
}

// A picture that clears the foreground where it lands: the overlay owed before it
// must be drawn first, or the pixels it kept are lost.
TEST_F(DeferredRefresh, ClearingPictureDrawsTheOwedOverlayFirst) {
    Pair m(host.get());
    m.apply([](pelvane::PelvaneCore& c) {
        c.setRgbTransparency(RGB(255, 0, 255));
        c.Generate(320, 256, 10, 4711, 32, true);
    });
    const QString solid = makePicture(dir, "solid.bmp", 32, 32, kRed);
    const QString hole = makePicture(dir, "hole.bmp", 32, 32, kBlue, kInit, 4);
    m.apply([&](pelvane::PelvaneCore& c) {
        const Long s = c.lPictureFileLoad(solid), h = c.lPictureFileLoad(hole);
        c.Blit(1, 1, s, true);
        c.Blit(1, 1, h, true);
    });
    EXPECT_EQ(difference(m.deferred.widget()->backing(), m.immediate.widget()->backing()), std::string());
    // The red of the first picture still shows through the hole the second made.
    EXPECT_EQ(ddraw::rgbFromPixel(m.deferred.widget()->backing().pixel(15 + 32 + 16, 15 + 32 + 16)), kRed);
}

// A picture drawn on after it was laid on the foreground once may clear it now.
TEST_F(DeferredRefresh, APictureDrawnOnIsLookedThroughAgain) {
    Pair m(host.get());
    m.apply([](pelvane::PelvaneCore& c) {
        c.setRgbTransparency(RGB(255, 0, 255));
        c.Generate(320, 256, 10, 4711, 32, true);
    });
    const QString solid = makePicture(dir, "solid.bmp", 32, 32, kRed);
    const QString blue = makePicture(dir, "blue.bmp", 32, 32, kBlue);
    m.apply([&](pelvane::PelvaneCore& c) {
        const Long s = c.lPictureFileLoad(solid), b = c.lPictureFileLoad(blue);
        c.Blit(1, 1, b, true); // the blue picture clears nothing
        c.SetForeColor(kInit, b);
        c.SetDrawWidth(8, b);
        c.DrawLine(0, 16, 32, 16, b); // now it does, where the line runs
        c.Blit(2, 1, s, true);
        c.Blit(2, 1, b, true);
    });
    EXPECT_EQ(difference(m.deferred.widget()->backing(), m.immediate.widget()->backing()), std::string());
    EXPECT_EQ(ddraw::rgbFromPixel(m.deferred.widget()->backing().pixel(15 + 64 + 16, 15 + 32 + 16)), kRed);
}

// Drawing straight onto a layer (or the view) while a refresh is owed: that refresh
// shows the layer as it was, as it would have at once.
TEST_F(DeferredRefresh, TakingALayerDrawsTheOwedRefreshFirst) {
    const QString solid = makePicture(dir, "solid.bmp", 32, 32, kRed);
    for (int layer = 0; layer < 3; ++layer) {
        SCOPED_TRACE(layer);
        Pair m(host.get());
        m.apply([&](pelvane::PelvaneCore& c) {
            c.Generate(320, 256, 10, 4711, 32, true);
            const Long s = c.lPictureFileLoad(solid);
            c.Blit(1, 1, s, layer == 1);
            ddraw::Surface* target = layer == 0 ? c.background() : layer == 1 ? c.foreground() : c.view();
            target->SetForeColor(kBlue);
            target->DrawLine(0, 20, 300, 20);
        });
        EXPECT_EQ(difference(m.deferred.widget()->backing(), m.immediate.widget()->backing()), std::string());
    }
}

// The host moves or resizes the map while a refresh is owed, without the map hearing
// of it (the window is not shown): the owed drawing lands where and as it would have.
TEST_F(DeferredRefresh, WindowChangedUnderAnOwedRefresh) {
    const QRect moves[][2] = {
        {{60, 40, 150, 120}, {60, 40, 330, 300}},  // shrunk before the change, grown after
        {{60, 40, 330, 300}, {60, 40, 150, 120}},  // shrunk after the change
        {{60, 40, 250, 190}, {200, 90, 250, 190}}, // moved after the change
        {{10, 10, 250, 190}, {90, 30, 300, 160}},  // moved and resized
    };
    const QString solid = makePicture(dir, "solid.bmp", 32, 32, kRed, kGreen, 6);
    for (const auto& move : moves) {
        SCOPED_TRACE(move[1].x());
        Pair m(host.get());
        m.apply([&](pelvane::PelvaneCore& c) {
            c.Generate(320, 256, 10, 4711, 32, true);
            const Long s = c.lPictureFileLoad(solid);
            c.widget()->setGeometry(move[0]);
            c.Blit(2, 1, s, true);
            c.Blit(3, 2, s, false);
            c.widget()->setGeometry(move[1]);
        });
        EXPECT_TRUE(m.deferred.refreshOwed());
        EXPECT_EQ(difference(m.deferred.widget()->backing(), m.immediate.widget()->backing()), std::string());
    }
}

} // namespace
} // namespace pelvane_test
