// The water test, and the trace lines the unit rules write.
#include "game/rules/movement.h"
#include "game/rules/rangedAttack.h"
#include "game/rules/terraforming.h"
#include "game/rules/unitSums.h"
#include "platform/files/seqfile.h"
#include "tests/game/rules/units/unitsFixture.h"

#include <QFile>
#include <QTemporaryDir>

using namespace modMain;

namespace unitstest {
namespace {

using UnitSums = UnitRules;

TEST_F(UnitSums, WaterIsTheThreeWaterCodesAndOptionallyARiver) {
    struct Case {
        int surface;
        bool bRiver, water;
    };
    // Water is one of the three water codes. The river bit counts as water only when bRiver is
    // true, and it does so on lawn but not on the tcRiver terrain code.
    const Case cases[] = {
        {tcWater, false, true},
        {tcDeepSea, false, true},
        {tcWater2, false, true},
        {tcRiver, false, false}, // the river terrain picture is land
        {tcRiver, true, false},
        {tcLawn | byteRiverBit, false, false},
        {tcLawn | byteRiverBit, true, true},
        {tcMountain, true, false},
        {tcDeepSea | byteRiverBit, false, true},
    };
    for (const Case& c : cases) {
        planet->setIPlanet(2, 3, 1, c.surface);
        EXPECT_EQ(modAI::bWater(2, 3, c.bRiver), c.water) << c.surface << " river " << c.bRiver;
    }
    // Only the field itself counts, not its neighbours.
    planet->setIPlanet(2, 3, 1, tcLawn);
    planet->setIPlanet(2, 4, 1, tcWater);
    EXPECT_FALSE(modAI::bWater(2, 3, true));
}

TEST_F(UnitSums, TheWaterTestIsOnTheCurrentLocation) {
    // Location 2 is an orbit display of size 7. Its field (1, 1) counts as water, while field (1,
    // 1) of the lawn planet at location 1 does not.
    auto orbit = std::make_shared<clsPlanet>();
    orbit->setIPlanetgröße(7);
    orbit->GenerateAllOrbitsDisplay();
    Planeten(2) = orbit;
    iAktuellerOrt = 2;
    EXPECT_TRUE(modAI::bWater(1, 1, false));
    iAktuellerOrt = 1;
    EXPECT_FALSE(modAI::bWater(1, 1, false));
}

TEST_F(UnitSums, EveryRuleWritesItsCallTextWhileTracing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trace.txt"));
    const int u = select(1, otTank, 4, 4, 3);
    put(2, otMan, 6, 6);
    // File number 1 is opened for output, and bDebug is switched on so that each rule writes its
    // call text there.
    vb::Open(path, vb::OpenMode::Output, 1);
    bDebug = true;
    modAnalysis::Bewegung(6);
    modAnalysis::BewegungFernkampf(6, 6, true);
    iIndexAktuell = select(1, otSettler, 3, 3, 1);
    terrain(3, 3, tcHill);
    modAnalysis::PerformTerraforming(77);
    modAI::bWater(2, 3, true);
    bDebug = false;
    vb::Close(1);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList mine;
    const QStringList names = {
        "Bewegung", "Kampf", "BewegungFernkampf", "PerformTerraforming", "MakeAndDisplayPossibleTerraforming",
        "bWater"};
    // Each kept line's name lies between its first '.' and the following '('. For example,
    // "modAnalysis.Kampf(5, 4, …) As Byte" gives "Kampf".
    for (QString line : QString::fromUtf8(file.readAll()).split('\n')) {
        // Carriage returns are removed so that lines ending in CR LF still compare equal.
        line.remove('\r');
        const QString name = line.section('.', 1).section('(', 0, 0);
        if (names.contains(name))
            mine << line;
    }
    // Each order's trace line is followed by the lines of the rules it calls. The move and the
    // shot each call Kampf, and PerformTerraforming calls MakeAndDisplayPossibleTerraforming.
    EXPECT_EQ(mine, QStringList({
                        "modAnalysis.Bewegung(6, Optional False)",
                        QStringLiteral("modAnalysis.Kampf(5, 4, %1, 1000, False, False) As Byte").arg(u),
                        "modAnalysis.BewegungFernkampf(6, 6, Optional True)",
                        QStringLiteral("modAnalysis.Kampf(6, 6, %1, 1000, True, True) As Byte").arg(u),
                        "modAnalysis.PerformTerraforming(ByVal 77)",
                        "modAnalysis.MakeAndDisplayPossibleTerraforming(17, Optional False)",
                        "modAI.bWater(2, 3) As Boolean",
                    }));
}

} // namespace
} // namespace unitstest
