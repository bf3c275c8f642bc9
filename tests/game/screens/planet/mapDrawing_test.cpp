// What the planet map shows, read back from the map control's face: the pictures the
// map keys name, the objects of the planet, the stack marker, single-field redraws and
// the river lines.
#include "planetScreenFixture.h"

#include "game/rules/mapDrawing.h"
#include "game/startup/pictureFiles.h"
#include "platform/ddraw/ddraw.h"

namespace planetscreentest {
namespace {

constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kMarker = qRgb(20, 20, 0);

// A map too large to be fitted into the control, so that the face shows it at its
// own scale from (0, 0); and a stack marker that covers only the field's top-left
// corner, so that what lies under it shows too.
class MapDrawing : public PlanetScreenTest {
protected:
    void SetUp() override {
        PlanetScreenTest::SetUp();
        planet->setIPlanetgröße(kSide);
        for (int x = 1; x <= kSide; ++x)
            for (int y = 1; y <= kSide; ++y)
                planet->setIPlanet(x, y, 1, tcGreeneryLand);
        planet->setIFlußfeld(1, BytePunkt{0, 0});
        QImage marker = gametest::ProgramFolder::Plain(gametest::kTransparent);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                marker.setPixel(x, y, kMarker);
        folder->writeImage(ResourcePictureFile(gcBlackMarker), marker);
    }
    void show() {
        frmPlanet->Show();
        ASSERT_FALSE(frmPlanet->pvnPlanet().bFit());
        ASSERT_EQ(frmPlanet->pvnPlanet().lSizePerCent(), 100);
        ASSERT_EQ(frmPlanet->pvnPlanet().lPosX(), 0);
        ASSERT_EQ(frmPlanet->pvnPlanet().lPosY(), 0);
    }
    // A pixel of the map as the control shows it, (0, 0) at the map's top left.
    QRgb map(int x, int y) {
        auto* face = dynamic_cast<ddraw::SurfaceWidget*>(frmPlanet->control("pvnPlanet"));
        EXPECT_NE(face, nullptr);
        if (!face)
            return 0;
        const int w = frmPlanet->pvnPlanet().lNavBarPixelWidth();
        EXPECT_LT(w + x, face->width());
        EXPECT_LT(w + y, face->height());
        return face->backing().pixel(w + x, w + y);
    }
    // Pixel (px, py) of the field in column x and row y of the planet.
    QRgb field(int x, int y, int px, int py) { return map(32 * (x - 1) + px, 32 * (y - 1) + py); }
    static QRgb file(const gametest::ProgramFolder& f, const QString& name, int px, int py) {
        return QImage(f.file(name)).pixel(px, py);
    }

    static constexpr int kSide = 30;
    const QRgb kLand = qRgb(0, tcGreeneryLand, 0);
};

struct Look {
    QRgb corner, centre; // pixels (2, 2) and (16, 16) of the field
    bool operator==(const Look&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Look& l) {
    return o << std::hex << "corner " << l.corner << ", centre " << l.centre << std::dec;
}

// The whole planet as the screen draws it at load: of each occupied field the shown
// object, a unit in its owner's colour, a goods object by its goods picture, and the
// marker over a field of more than one object; field (1, 1) at the map's (0, 0).
TEST_F(MapDrawing, TheLoadedScreenShowsEachFieldsShownObjectAndMarksStacks) {
    put(3, otSoldier, 1, 1);
    put(0, gcCastle, 3, 1);
    put(0, gcStreet, 5, 1);
    planet->Sichtbarmachen(put(2, otTank, 5, 1));
    put(1, otMan, 7, 1);
    const int second = put(4, otSoldier, 7, 1);
    put(1, otSettler, 7, 1);
    planet->Sichtbarmachen(second);
    put(6, otTank, 9, 1);
    put(5, otTradeStation, 13, 1);
    show();

    auto look = [&](int x, int y) { return Look{field(x, y, 2, 2), field(x, y, 16, 16)}; };
    using gametest::BackgroundColour;
    using gametest::FigureColour;
    EXPECT_EQ(look(1, 1), (Look{BackgroundColour(3), FigureColour(otSoldier)})) << "a unit in its colour";
    EXPECT_EQ(map(0, 0), BackgroundColour(3));
    EXPECT_EQ(map(31, 31), BackgroundColour(3));
    EXPECT_EQ(map(33, 33), kLand) << "field (1, 1) takes the control's field (0, 0) alone";
    EXPECT_EQ(look(3, 1), (Look{qRgb(gcCastle, gcCastle, 0), qRgb(gcCastle, gcCastle, 0)}))
        << "a goods object by its goods picture, no marker";
    EXPECT_EQ(look(5, 1), (Look{kMarker, FigureColour(otTank)}))
        << "the unit on the street, the marker over it";
    EXPECT_EQ(field(5, 1, 28, 28), BackgroundColour(2));
    EXPECT_EQ(look(7, 1), (Look{kMarker, FigureColour(otSoldier)})) << "the second of three is shown";
    EXPECT_EQ(field(7, 1, 28, 28), BackgroundColour(4));
    EXPECT_EQ(look(9, 1), (Look{BackgroundColour(6), FigureColour(otTank)})) << "one object: no marker";
    EXPECT_EQ(look(11, 1), (Look{kLand, kLand})) << "an empty field shows its terrain";
    EXPECT_EQ(look(13, 1), (Look{BackgroundColour(5), FigureColour(otTradeStation)}));
    EXPECT_TRUE(rec.boxes.empty());
}

// A single field's redraw clears its foreground first; with bDeleteOnly it only clears.
TEST_F(MapDrawing, ForegroundRedrawsClearTheFieldAndDeleteOnlyOnlyClears) {
    put(0, gcStreet, 2, 2);
    const int tank = put(1, otTank, 2, 2);
    planet->Sichtbarmachen(tank);
    const int soldier = put(3, otSoldier, 4, 4);
    show();
    ASSERT_EQ(field(2, 2, 2, 2), kMarker);

    // The tank leaves the street's field for an empty one.
    planet->DelMm(tank);
    put(1, otTank, 6, 2);
    modAnalysis::ForegroundDisplayAtPosition(2, 2, false);
    modAnalysis::ForegroundDisplayAtPosition(6, 2, false);
    EXPECT_EQ(field(2, 2, 2, 2), qRgb(gcStreet, gcStreet, 0)) << "the marker went with the cleared field";
    EXPECT_EQ(field(2, 2, 16, 16), qRgb(gcStreet, gcStreet, 0));
    EXPECT_EQ(field(6, 2, 2, 2), gametest::BackgroundColour(1));
    EXPECT_EQ(field(6, 2, 16, 16), gametest::FigureColour(otTank));

    modAnalysis::ForegroundDisplayAtPosition(4, 4, true);
    EXPECT_EQ(field(4, 4, 2, 2), kLand);
    EXPECT_EQ(field(4, 4, 16, 16), kLand) << "nothing is drawn again";
    EXPECT_TRUE(planet->bIsInUse(soldier));
    modAnalysis::Vordergrund(4, 4);
    EXPECT_EQ(field(4, 4, 16, 16), gametest::FigureColour(otSoldier));
    modAnalysis::Vordergrund(8, 8); // an empty field: nothing drawn, nothing cleared
    EXPECT_EQ(field(8, 8, 16, 16), kLand);
    EXPECT_TRUE(rec.boxes.empty());
}

// The background of a field: its terrain, and on a river field the lines of every river
// between field centres; a river of one point draws nothing and the next river starts
// after its end mark.
TEST_F(MapDrawing, TheBackgroundOfARiverFieldRepaintsEveryRiver) {
    show();
    const std::vector<BytePunkt> rivers = {{5, 6}, {255, 255}, {2, 3}, {3, 3}, {3, 4}, {255, 255}, {0, 0}};
    for (int i = 0; i < static_cast<int>(rivers.size()); ++i)
        planet->setIFlußfeld(i + 1, rivers[static_cast<size_t>(i)]);
    planet->setIPlanet(2, 3, 1, tcDesert | byteRiverBit);
    planet->setIPlanet(4, 4, 1, tcLawn);

    const std::vector<std::pair<int, int>> onTheLines = {{48, 80}, {64, 80}, {80, 80}, {80, 96}, {80, 112}};
    const std::vector<std::pair<int, int>> offTheLines = {{144, 176}, {64, 96}, {96, 128}, {112, 80}};
    modAnalysis::Hintergrund(4, 4);
    EXPECT_EQ(field(4, 4, 16, 16), qRgb(0, tcLawn, 0));
    for (const auto& [x, y] : onTheLines)
        EXPECT_EQ(map(x, y), kLand) << "no river lines from a field without the river bit";

    modAnalysis::Hintergrund(2, 3);
    EXPECT_EQ(field(2, 3, 2, 2), qRgb(0, tcDesert, 0)) << "the terrain picture at map field (1, 2)";
    for (const auto& [x, y] : onTheLines)
        EXPECT_EQ(map(x, y), kBlue) << x << ", " << y;
    for (const auto& [x, y] : offTheLines)
        EXPECT_NE(map(x, y), kBlue) << x << ", " << y;
    EXPECT_TRUE(rec.boxes.empty());
}

// Each key of the four arrays names its own picture; a combination lays the unit
// figure over the colour; loading the screen again registers everything anew in the
// new control and replaces the keys.
TEST_F(MapDrawing, EveryMapKeyNamesItsPictureAndAReloadReplacesThem) {
    show();
    const PelvaneProxy& pvn = frmPlanet->pvnPlanet();
    // A picture blitted onto the empty field (1, 1); its transparent colour shows the land.
    auto shows = [&](vb::Long key, const QString& top, const QString& under = {}) {
        pvn.ForegroundDelete(0, 0);
        pvn.Blit(0, 0, key, true);
        for (const auto& [px, py] : {std::pair{2, 2}, std::pair{16, 16}}) {
            QRgb expected = file(*folder, top, px, py);
            if (expected == gametest::kTransparent)
                expected = under.isEmpty() ? kLand : file(*folder, under, px, py);
            if (field(1, 1, px, py) != expected)
                return false;
        }
        return true;
    };
    auto checkAll = [&] {
        for (int t = 1; t <= iTerrainCount; ++t)
            EXPECT_TRUE(shows(lPvnPictureSource(t), TerrainPictureFile(t))) << "terrain " << t;
        for (int g = 1; g <= iGoodsCount; ++g)
            EXPECT_TRUE(shows(lPvnResourceSource(g), ResourcePictureFile(g))) << "goods " << g;
        for (int t = 1; t <= otCity; ++t)
            EXPECT_TRUE(shows(lPvnUnitSource(t), UnitPictureFile(t))) << "unit " << t;
        EXPECT_TRUE(shows(lPvnUnitSource(otTradeStation), UnitPictureFile(otTradeStation)));
        for (int c = 1; c <= iColourCount; ++c) {
            EXPECT_TRUE(shows(lPvnUnitSource(otCity + c), ColourPictureFile(c))) << "colour " << c;
            for (int t = 1; t <= iObjectTypeCount; ++t) {
                if (t > otCity && t < otTradeStation)
                    continue;
                EXPECT_TRUE(shows(lPvnUnitColoredSource(t, c), UnitPictureFile(t), ColourPictureFile(c)))
                    << "unit " << t << " in colour " << c;
            }
        }
    };
    checkAll();
    ASSERT_TRUE(rec.boxes.empty());

    const std::vector<vb::Long> first = {lPvnPictureSource(15), lPvnResourceSource(20), lPvnUnitSource(37),
                                         lPvnUnitColoredSource(38, 7)};
    frmPlanet->Unload();
    for (int t = 1; t <= 23; ++t)
        lPvnPictureSource(t) = lPvnResourceSource(t) = -1;
    for (int t = 1; t <= 38; ++t) {
        lPvnUnitSource(t) = -1;
        for (int c = 1; c <= 7; ++c)
            if (t <= otCity || t == otTradeStation)
                lPvnUnitColoredSource(t, c) = -1;
    }
    show();
    EXPECT_EQ((std::vector<vb::Long>{lPvnPictureSource(15), lPvnResourceSource(20), lPvnUnitSource(37),
                                     lPvnUnitColoredSource(38, 7)}),
              first)
        << "the new control hands out the same keys in the same order";
    checkAll();
    EXPECT_TRUE(rec.boxes.empty());
}

} // namespace
} // namespace planetscreentest
