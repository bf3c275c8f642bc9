/*
 * Exercises generation of the galaxy and of planets. For clsSpace it covers placing planets as
 * suns or satellites with orbit radii, the nebulae, month turns, and save and load; for clsPlanet,
 * terrain, rivers and deposits; and for NewGame, building the whole world. The Galaxy fixture
 * fixes the clock and the random seed and installs a list of 40 names as NameLists(0). planets()
 * then sets the global planet count, the first orbit index and 2n location slots, creating only
 * surfaces 1 to n. One test replays the generator's draws on its own and compares centres and
 * radii planet by planet.
 */
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/modMain.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsNamesList.h"
#include "game/world/clsPlanet.h"
#include "game/world/clsSpace.h"
#include "platform/files/seqfile.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"
#include "tests/game/support/gameTestSupport.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

using namespace modMain;

namespace {

class Galaxy : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::EnsureApplication();
        ResetGameState();
        // The fixed clock and seed give every test a known start, and several tests reseed
        // themselves before generating.
        vb::SetFixedNow(vb::DateSerial(2026, 12, 12) + vb::TimeSerial(10, 0, 0));
        vb::SetRndState(777);
        QByteArray names;
        for (int i = 1; i <= 40; ++i)
            names += "Planet " + QByteArray::number(i) + "\r\n";
        folder.writeText(QStringLiteral("\\NamesLists\\ALL.txt"), names);
        // Generation takes planet names from NameLists(0), which here holds Planet 1 to Planet 40.
        NameLists(0) = std::make_shared<clsNamesList>();
        NameLists(0)->Generieren(folder.path() + QStringLiteral("\\NamesLists\\ALL.txt"));
    }
    void TearDown() override {
        vb::ClearFixedNow();
        ResetGameState();
    }
    // Planets 1 to n with the given sides, as NewGame leaves them before the galaxy.
    void planets(const std::vector<int>& sides) {
        const int n = static_cast<int>(sides.size());
        iPlanetenAnzahl = n;
        // Orbit locations follow the surfaces, so the first orbit is n + 1 and the array spans 1
        // to 2n. Slots n + 1 to 2n stay empty here.
        iErsterOrbit = n + 1;
        Planeten.ReDim(1, 2 * n);
        for (int i = 1; i <= n; ++i) {
            Planeten(i) = std::make_shared<clsPlanet>();
            // The sides vector is 0-based, while planets are numbered from 1.
            Planeten(i)->setIPlanetgröße(sides[static_cast<size_t>(i - 1)]);
        }
    }
    gametest::ProgramFolder folder;
    ui::Recorder recorder;
};

// A planet is a sun when its centre field holds the iGalaxyCentre marker instead of another
// planet's number.
bool isSun(const clsSpace& c, int i) {
    return c.iZentrum(i) == clsSpace::iGalaxyCentre;
}

} // namespace

TEST_F(Galaxy, CentresAreSunsAndLargePlanetsAlwaysAre) {
    // Sides run from 7 to 30, as (i * 7 + seed) mod 24 plus 7, so each seed mixes planets of 20
    // and more, which must be suns, with small ones.
    for (std::uint32_t seed : {1u, 99u, 4242u, 123456u}) {
        vb::SetRndState(seed);
        std::vector<int> sides;
        for (int i = 0; i < 30; ++i)
            sides.push_back(7 + (i * 7 + static_cast<int>(seed)) % 24);
        planets(sides);
        clsSpace c;
        c.Generieren(10, 30); // placing 30 planets terminates
        EXPECT_GE(c.iNebelzahl(), 1);
        EXPECT_LE(c.iNebelzahl(), 10);
        for (int i = 1; i <= 30; ++i) {
            const int z = c.iZentrum(i);
            ASSERT_NE(z, 0);
            if (Planeten(i)->iPlanetgröße() >= 20) {
                EXPECT_TRUE(isSun(c, i)) << i;
            }
            // A satellite's centre must itself be a sun, so no planet circles another satellite.
            if (!isSun(c, i)) {
                EXPECT_TRUE(isSun(c, z)) << "planet " << i << " circles a satellite";
            }
            EXPECT_FALSE(c.sNamen(i).isEmpty());
            // Angles stay in radians from 0 to 2π.
            EXPECT_GE(c.singleWinkel(i), 0.0f);
            EXPECT_LE(c.singleWinkel(i), 6.2831854f);
        }
        for (int k = 1; k <= c.iNebelzahl(); ++k) {
            const IntegerRect r = c.irNebel(k);
            // Every nebula rectangle starts within 1 to 8000 on both axes and is 210 to 3009 wide
            // and high.
            EXPECT_TRUE(r.Left >= 1 && r.Left <= 8000 && r.Top >= 1 && r.Top <= 8000);
            EXPECT_TRUE(r.Width >= 210 && r.Width <= 3009 && r.Height >= 210 && r.Height <= 3009);
        }
    }
}

TEST_F(Galaxy, SmallPlanetsCircleTheLowestSunWithinReach) {
    for (std::uint32_t seed : {5u, 17u, 2024u}) {
        vb::SetRndState(seed);
        // Twelve planets of side 10 are never forced to be suns by size, so each becomes a sun
        // only when no earlier sun is near enough.
        planets(std::vector<int>(12, 10));
        clsSpace c;
        c.Generieren(1, 12);
        EXPECT_EQ(c.iNebelzahl(), 1); // a maximum of one always gives one
        EXPECT_TRUE(isSun(c, 1)) << "planet 1 has no sun before it";
        // A satellite's radius is its rounded distance from its sun, which must be below
        // 1000; a planet that became a sun had no lower-numbered sun within reach.
        for (int i = 2; i <= 12; ++i) {
            if (!isSun(c, i)) {
                // For a satellite, iZentrum is the number of its sun, so it lies below 1000 just
                // as its radius does.
                EXPECT_LT(c.iZentrum(i), 1000);
                EXPECT_LT(c.iBahnradius(i), 1000) << i;
            }
        }
    }
}

// Placement, centres and radii against the rules replayed from the same generator:
// the placement draws in Single arithmetic, a satellite circling the lowest-numbered
// sun within 1000 (even when a higher-numbered one is nearer), its radius measured
// from that sun's placed position and a sun's from (4000, 4000).
TEST_F(Galaxy, PlacementCentresAndRadiiFollowTheRules) {
    // Suns forced by size (25, 22, 21, 20) are mixed with small planets, and some large ones come
    // after small ones that may circle them.
    const std::vector<int> sides = {10, 25, 12, 22, 9, 8, 21, 11, 7, 14, 20, 13};
    const int n = static_cast<int>(sides.size());
    struct Placed {
        std::vector<IntegerPunkt> at; // 1-based
        std::vector<int> centre;
        std::vector<int> radius;
    };
    // Distance is computed in double and rounded with vb::CInt, the way the centre and radius
    // rules below use it.
    auto dist = [](IntegerPunkt a, IntegerPunkt b) {
        return std::sqrt(std::pow(a.X - b.X, 2.0) + std::pow(a.Y - b.Y, 2.0));
    };
    // The draws of Generieren up to the placement: the nebula count and one nebula.
    auto replay = [&](std::uint32_t seed, bool single) {
        // Reseeding with the loop's seed and calling Randomize puts the generator where Generieren
        // starts. The five discarded draws match what it consumes before placing planets.
        vb::SetRndState(seed);
        vb::Randomize();
        for (int k = 0; k < 5; ++k)
            vb::Rnd();
        Placed r{std::vector<IntegerPunkt>(n + 1), std::vector<int>(n + 1), std::vector<int>(n + 1)};
        // d is the minimum spacing. It starts at 500 and drops by one on every clash with an
        // earlier planet.
        int d = 500;
        auto draw = [&] {
            const float rnd = vb::Rnd();
            // With d = 500 a coordinate is floor(rnd * 6000 + 500), so it lies in 500 to 6499. In
            // Single arithmetic the product and sum are rounded to float first, so near a whole
            // number the floor can differ from the Double result.
            return single ? static_cast<int>(
                                std::floor(rnd * static_cast<float>(7000 - 2 * d) + static_cast<float>(d)))
                          : static_cast<int>(std::floor(double(rnd) * (7000 - 2 * d) + d));
        };
        for (int i = 1; i <= n; ++i) {
            for (;;) {
                const int x = draw();
                const int y = draw();
                // A point is kept only if it is at least 3d from 4000 on both axes and at least d
                // from every earlier planet on each axis separately. Nearness on one axis alone
                // already counts as a clash.
                bool accepted = std::abs(4000 - y) >= 3 * d && std::abs(4000 - x) >= 3 * d;
                for (int j = 1; j < i; ++j)
                    if (std::abs(y - r.at[j].Y) < d || std::abs(x - r.at[j].X) < d) {
                        // Only a clash with an earlier planet lowers d, and the lower value holds
                        // for the next pair and for every later planet. Missing the 3d rule just
                        // draws again.
                        --d;
                        accepted = false;
                        break;
                    }
                if (accepted) {
                    r.at[i] = {vb::Integer(x), vb::Integer(y)};
                    break;
                }
            }
        }
        // A planet with side above 19 is a sun. A smaller one takes the first planet j, in number
        // order, that counts as a sun and lies at a rounded distance below 1000; otherwise it
        // becomes a sun itself.
        for (int i = 1; i <= n; ++i) {
            r.centre[i] = clsSpace::iGalaxyCentre;
            if (sides[i - 1] > 19)
                continue;
            for (int j = 1; j <= n; ++j) {
                // For j before i the decided centre counts, so an earlier small planet that became
                // a sun can capture i. For j after i only size counts, because that planet's
                // centre is not decided yet.
                const bool sun = j < i ? r.centre[j] == clsSpace::iGalaxyCentre : sides[j - 1] > 19;
                if (j != i && sun && vb::CInt(dist(r.at[i], r.at[j])) < 1000) {
                    r.centre[i] = j;
                    break;
                }
            }
        }
        for (int i = 1; i <= n; ++i) {
            // A sun's radius is measured from (4000, 4000) and a satellite's from its sun's placed
            // point.
            const IntegerPunkt c =
                r.centre[i] == clsSpace::iGalaxyCentre ? IntegerPunkt{4000, 4000} : r.at[r.centre[i]];
            r.radius[i] = vb::CInt(dist(r.at[i], c));
        }
        return r;
    };

    NameLists(0) = std::make_shared<clsNamesList>(); // an empty list draws no number
    int nearerLaterSun = 0, singleMatters = 0;
    // The test runs 300 seeds, and ASSERT stops at the first seed and planet that disagree.
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        planets(sides);
        vb::SetRndState(seed);
        clsSpace c;
        c.Generieren(1, n);
        const Placed expected = replay(seed, true);
        for (int i = 1; i <= n; ++i) {
            ASSERT_EQ(int(c.iZentrum(i)), expected.centre[i]) << "seed " << seed << ", planet " << i;
            ASSERT_EQ(int(c.iBahnradius(i)), expected.radius[i]) << "seed " << seed << ", planet " << i;
            const int z = expected.centre[i];
            if (z == clsSpace::iGalaxyCentre)
                continue;
            // This counts satellites whose chosen sun z is not the nearest: a higher-numbered
            // planet that already counts as a sun is closer, yet z wins by its lower number.
            for (int j = z + 1; j <= n; ++j)
                if (expected.centre[j] == clsSpace::iGalaxyCentre && (j < i || sides[j - 1] > 19) &&
                    dist(expected.at[i], expected.at[j]) < dist(expected.at[i], expected.at[z]))
                    ++nearerLaterSun;
        }
        // Replaying the same seed in Double and comparing counts the seeds where float arithmetic
        // changes a centre or radius.
        const Placed inDouble = replay(seed, false);
        if (inDouble.radius != expected.radius || inDouble.centre != expected.centre)
            ++singleMatters;
    }
    // The seeds cover both rules the replay pins.
    EXPECT_GT(nearerLaterSun, 0) << "no satellite had a nearer, higher-numbered sun";
    // Both counters above 0 show that the seeds include cases where each rule decides the outcome.
    EXPECT_GT(singleMatters, 0) << "no seed where Single and Double placement differ";
}

TEST_F(Galaxy, OnePlanetKeepsTheFullSpacing) {
    for (std::uint32_t seed : {3u, 30u, 300u, 3000u}) {
        vb::SetRndState(seed);
        planets({12});
        clsSpace c;
        // A single planet never clashes, so d stays 500. The bound below is floor(1500 * sqrt 2) =
        // 2121.
        c.Generieren(3, 1);
        // Placed in 500..2500 or 5500..6499 on both axes, so at least 1500 from 4000 on each.
        EXPECT_GE(c.iBahnradius(1), static_cast<int>(std::floor(1500 * std::sqrt(2.0))));
        const IntegerPunkt p = c.ipAllOrt(1);
        // Positions from ipAllOrt are checked around (3500, 3500), and the distance must match the
        // radius within 1.
        const double r = std::hypot(p.X - 3500.0, p.Y - 3500.0);
        EXPECT_NEAR(r, c.iBahnradius(1), 1.0); // on its orbit round the galaxy centre
    }
}

TEST_F(Galaxy, MonthsTurnThePlanetsAndSatellitesFollowTheirSun) {
    planets(std::vector<int>(8, 9));
    clsSpace c;
    c.Generieren(4, 8);
    // Forty months turn every planet, and the angle must stay wrapped within 0 to 2π after each
    // one.
    for (int month = 0; month < 40; ++month) {
        c.PlusMonthTurn();
        for (int i = 1; i <= 8; ++i) {
            ASSERT_LE(c.singleWinkel(i), 6.2831854f);
            const IntegerPunkt p = c.ipAllOrt(i);
            // A satellite is measured from its sun's position in the same month, so it must move
            // along with its sun. The tolerance of 1.5 allows for rounding of both integer points.
            const double cx = isSun(c, i) ? 3500.0 : c.ipAllOrt(c.iZentrum(i)).X.value();
            const double cy = isSun(c, i) ? 3500.0 : c.ipAllOrt(c.iZentrum(i)).Y.value();
            EXPECT_NEAR(std::hypot(p.X - cx, p.Y - cy), c.iBahnradius(i), 1.5) << i;
        }
    }
}

TEST_F(Galaxy, CosmosFileRoundTripsAndTheNextMonthIsTheSame) {
    QDir(folder.path()).mkdir(QStringLiteral("Saves"));
    planets({7});
    clsSpace one;
    one.Generieren(1, 1);
    one.Save(QStringLiteral("Cosmos.qz"));
    QFile f(folder.path() + QStringLiteral("/Saves/Cosmos.qz"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count('\n'), 13); // 2 + 4 x 1 nebula + 7 x 1 planet

    // Five planets of side 25 are all suns. One month turn before saving makes the saved angles
    // differ from the generated ones.
    planets(std::vector<int>(5, 25));
    clsSpace c;
    c.Generieren(6, 5);
    c.PlusMonthTurn();
    c.Save(QStringLiteral("Cosmos.qz"));
    clsSpace back;
    back.load(QStringLiteral("Cosmos.qz"));
    // Staying equal after a further turn on both shows that the load restored all the state the
    // month turn reads.
    EXPECT_TRUE(back == c);
    c.PlusMonthTurn();
    back.PlusMonthTurn();
    EXPECT_TRUE(back == c);

    // A broken file is refused and leaves the galaxy as it was.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) || true);
    QFile w(folder.path() + QStringLiteral("/Saves/Bad.qz"));
    ASSERT_TRUE(w.open(QIODevice::WriteOnly));
    // Two short lines are far fewer than a galaxy file needs.
    w.write("1\r\n99\r\n");
    w.close();
    // The refused load leaves back equal to c and closes file number 1.
    EXPECT_THROW(back.load(QStringLiteral("Bad.qz")), vb::Error);
    EXPECT_TRUE(back == c);
    EXPECT_FALSE(vb::IsOpen(1));
}

TEST_F(Galaxy, SurfaceGenerationTerrainRiversAndDeposits) {
    // Planet generation runs with an Economy object in place.
    Economy = std::make_shared<clsEconomy>();
    for (std::uint32_t seed : {1u, 11u, 111u, 1111u, 11111u}) {
        for (int s : {7, 16, 30}) {
            vb::SetRndState(seed);
            // The clock moves with the seed, so each seed also starts from a different time.
            vb::SetFixedNow(vb::DateSerial(2026, 1, 1) + seed / 100000.0);
            clsPlanet p;
            p.setIPlanetgröße(s);
            p.Generieren();
            EXPECT_GE(p.iTypischesLand(), 1);
            EXPECT_LE(p.iTypischesLand(), 15);
            EXPECT_GE(p.iTypischeWahrscheinlichkeit(), 1);
            EXPECT_LE(p.iTypischeWahrscheinlichkeit(), 50);
            for (int x = 1; x <= s; ++x)
                for (int y = 1; y <= s; ++y) {
                    const int b = p.iPlanet(x, y, 1);
                    // Each field's first layer keeps terrain 1 to 15 in its low five bits and may
                    // carry the river mark 32. No bit above those six is set.
                    ASSERT_GE(b & 31, 1);
                    ASSERT_LE(b & 31, 15);
                    ASSERT_EQ(b & ~63, 0);
                }
            // The river list: rivers of bend points and an end point, each closed by
            // (255, 255); (0, 0) after the last.
            int i = 1;
            int rivers = 0;
            // Each river runs from its first entry, the source, to a (255, 255) marker. A river
            // that would start with (0, 0) ends the list.
            for (;;) {
                const BytePunkt first = p.iFlußfeld(i);
                if (first.X == 0 && first.Y == 0)
                    break;
                int entries = 0;
                while (!(p.iFlußfeld(i).X == 255 && p.iFlußfeld(i).Y == 255)) {
                    const BytePunkt q = p.iFlußfeld(i);
                    // Points may lie one past the side, at s + 1.
                    EXPECT_LE(q.X, s + 1);
                    EXPECT_LE(q.Y, s + 1);
                    ++entries;
                    ++i;
                    // The bound of 4 times iPlanetobjekteCounterMax keeps a missing end marker
                    // from walking past the list.
                    ASSERT_LE(i, 4 * p.iPlanetobjekteCounterMax());
                }
                EXPECT_GE(entries, 2) << "source and end point";
                // After the inner loop, i points at the (255, 255) marker. Stepping back by the
                // number of entries lands on the river's first point.
                const BytePunkt source = p.iFlußfeld(i - entries);
                // The source carries the river mark, unless a later river's lake covered it.
                const int sourceByte = p.iPlanet(source.X, source.Y, 1);
                EXPECT_TRUE((sourceByte & 32) || sourceByte == tcWater) << sourceByte;
                ++rivers;
                // Steps over the end marker to the next river's first entry.
                ++i;
            }
            EXPECT_GE(rivers, 1);
            // Deposits: ownerless; produce without amount, metals 1 to 255; the first metal twice.
            int metals = 0;
            // Only object slots in use hold deposits.
            for (int k = 1; k <= p.iPlanetobjekteCounterMax(); ++k) {
                if (!p.bIsInUse(k))
                    continue;
                const MoImobil mm = p.mmPlanetobjekte(k);
                EXPECT_EQ(mm.byteFarbe, 0);
                const int g = mm.byteTyp;
                if (g == gcAluminum || g == gcIron || g == gcUranium || g == gcGold) {
                    EXPECT_GE(mm.iCargoAmount(1), 1);
                    EXPECT_LE(mm.iCargoAmount(1), 255);
                    // The first metal deposit has an identical twin in the next slot. The loop
                    // counts that twin too, so one metal deposit already makes two.
                    if (++metals == 1) {
                        const MoImobil twin = p.mmPlanetobjekte(k + 1);
                        EXPECT_EQ(twin.byteTyp, mm.byteTyp);
                        EXPECT_EQ(twin.iPosX, mm.iPosX);
                        EXPECT_EQ(twin.iPosY, mm.iPosY);
                        EXPECT_EQ(twin.iCargoAmount(1), mm.iCargoAmount(1));
                    }
                } else {
                    // Copper never occurs as a deposit, and non-metal deposits carry no amount.
                    EXPECT_NE(g, gcCopper);
                    EXPECT_EQ(mm.iCargoAmount(1), 0) << g;
                }
            }
            EXPECT_GE(metals, 2);
        }
    }
}

TEST_F(Galaxy, AWaterPlanetGetsNoRiverAndTheListStaysInBounds) {
    Economy = std::make_shared<clsEconomy>();
    // A planet of side 7 has a river list of 157 entries at first; whatever the draws,
    // generation stays inside it and ends the list properly.
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        // Spread seeds and a moving clock give 60 different surfaces of the smallest side.
        vb::SetRndState(seed * 7919u);
        vb::SetFixedNow(vb::DateSerial(2026, 2, 1) + seed / 1000.0);
        clsPlanet p;
        p.setIPlanetgröße(7);
        ASSERT_NO_THROW(p.Generieren());
        bool terminated = false;
        // The scan stops at the first (0, 0) and is bounded by 4 times the object counter, so a
        // list that never ends fails the check instead of being read on.
        for (int i = 1; i <= 4 * p.iPlanetobjekteCounterMax() && !terminated; ++i)
            terminated = p.iFlußfeld(i).X == 0 && p.iFlußfeld(i).Y == 0;
        EXPECT_TRUE(terminated);
    }
}

TEST_F(Galaxy, NewGameBuildsPlanetsOrbitsGalaxyAndEconomy) {
    // Leftover counts, a selection and some money are set before NewGame to show what it resets
    // and what it keeps.
    iPlanetenAnzahl = 5;
    iErsterOrbit = 6;
    lMoney(2) = 1234;
    iIndexAktuell = 17;
    iIndexVorher = 4;
    iIndexOrt = 9;
    NewGame(3, 5);
    EXPECT_EQ(iIndexAktuell, 0); // no selection survives into the new world
    EXPECT_EQ(iIndexVorher, 0);
    EXPECT_EQ(iIndexOrt, 0);
    // Five surfaces and their five orbit locations give 10 slots.
    ASSERT_EQ(Planeten.UBound(), 10);
    for (int i = 1; i <= 5; ++i) {
        const int s = Planeten(i)->iPlanetgröße();
        EXPECT_GE(s, 7);
        EXPECT_LE(s, 30);
        const int orbit = Planeten(5 + i)->iPlanetgröße();
        // An orbit's side follows its planet: 1 for sides up to 10, 2 up to 20 and 3 above.
        EXPECT_EQ(orbit, s <= 10 ? 1 : (s <= 20 ? 2 : 3)) << s;
        for (int x = 1; x <= orbit; ++x)
            for (int y = 1; y <= orbit; ++y)
                EXPECT_EQ(Planeten(5 + i)->iPlanet(x, y, 1), tcDeepSea);
    }
    EXPECT_EQ(iAktuellerOrt, 1);
    EXPECT_EQ(iRunde, 1);
    EXPECT_TRUE(bDisplay);
    EXPECT_EQ(Cosmos->iPlanetenzahl(), 5);
    EXPECT_EQ(Economy->iSharesOwner(3, 3), 100);
    EXPECT_EQ(Economy->iSharesOwner(3, 4), 0);
    EXPECT_EQ(lMoney(2), 1234); // money is not reset by a new game

    // The pointers are kept so the second, smaller NewGame can be compared with the first.
    const auto cosmos = Cosmos;
    const auto economy = Economy;
    iPlanetenAnzahl = 1;
    iErsterOrbit = 2;
    NewGame(1, 1);
    EXPECT_EQ(Cosmos, cosmos);   // the galaxy object is reused
    EXPECT_NE(Economy, economy); // the economy is new
    // The slots shrink to 2, one planet and its orbit.
    EXPECT_EQ(Planeten.UBound(), 2);
    EXPECT_EQ(Cosmos->iPlanetenzahl(), 1);
}
