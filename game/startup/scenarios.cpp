/*
 * Sets up the two start scenarios on the current location's planet. Each places the first objects
 * through the shared mmGlobal record, which modAnalysis::mmFill refills before each kind of
 * object, then fills the 7 x 7 relation table. Colours run 1 to 7, while bytePlayerKind is indexed
 * from 0.
 */
#include "game/startup/scenarios.h"

#include "game/rules/buildOrder.h"
#include "game/rules/modAnalysis.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "platform/vb/runtime.h"

#include <cmath>

namespace modMain {

namespace {

bool inGame(int c) {
    return bytePlayerKind(c - 1) != byteNotIncluded;
}

// Relations among the colours in the game: value between two of them, 0 on the
// diagonal, 99 wherever a colour is not in the game.
void setRelations(int value) {
    // Both colours are checked, so a colour out of the game gets 99 in its whole row and column,
    // its diagonal field included.
    for (int i = 1; i <= 7; ++i)
        for (int j = 1; j <= 7; ++j) {
            if (!inGame(i) || !inGame(j))
                iRelation(i, j) = 99;
            else
                iRelation(i, j) = i == j ? 0 : value;
        }
}

// A field of the current location is water or deep sea (the river mark alone is no
// water).
bool isWaterField(clsPlanet& p, int x, int y) {
    const int t = p.iPlanet(x, y, 1) & byteTerrainMask;
    return t == tcWater || t == tcDeepSea || t == tcWater2;
}

int drawCoordinate(clsPlanet& p) {
    return static_cast<int>(std::floor(vb::Rnd() * static_cast<float>(p.iPlanetgroesse()))) + 1;
}

} // namespace

void GameSettler() {
    Trace(QStringLiteral("modMain"), QStringLiteral("GameSettler()"));
    for (int c = 1; c <= 7; ++c) {
        if (!inGame(c))
            continue;
        clsPlanet& p = *Planeten(iAktuellerOrt);
        const int x = drawCoordinate(p);
        const int y = drawCoordinate(p);
        mmGlobal = modAnalysis::mmFill(c, otSettler, 0);
        vb::Integer i1 = 0, i2 = 0;
        // The same record is placed twice on the drawn field, and only the second placement's
        // index goes to iIndexAktuell before BuildCmd runs.
        p.AddMmOnSolidGround(mmGlobal, x, y, i1);
        p.AddMmOnSolidGround(mmGlobal, x, y, i2);
        iIndexAktuell = i2;
        modAnalysis::BuildCmd(true, true, false);
    }
    setRelations(1);
}

void GamebDusk() {
    Trace(QStringLiteral("modMain"), QStringLiteral("GamebDusk()"));
    clsPlanet& p = *Planeten(iAktuellerOrt);
    const int s = p.iPlanetgroesse();
    // nearbyint rounds half to even in the default rounding mode, so sizes 15 and 17 both give 8.
    const int m = static_cast<int>(std::nearbyint(s / 2.0));
    const int d = s >= 16 ? 4 : 0;

    int a = 0, b = 0;
    // With one colour in the game, a and b are that colour. With none, a stays 0 and no units are
    // placed, but the castles still are.
    for (int c = 1; c <= 7 && a == 0; ++c)
        if (inGame(c))
            a = c;
    for (int c = 7; c >= 1 && b == 0; --c)
        if (inGame(c))
            b = c;

    if (a != 0) {
        struct Line {
            int colour;
            int type;
            std::initializer_list<std::pair<int, int>> fields;
        };
        const int ax = m - 3 - d;
        const Line lines[] = {
            {a, otTank, {{ax, m - 3}, {ax, m + 3}}},   {a, otLightPlane, {{ax, m - 2}, {ax, m + 2}}},
            {a, otBomber, {{ax, m - 1}, {ax, m + 1}}}, {a, otMusketry, {{ax, m}}},
            {b, otTank, {{m, m - 2}, {m, m + 2}}},     {b, otBomber, {{m, m - 1}, {m, m + 1}}},
            {b, otLightPlane, {{m + 1, m}}},           {b, otMusketry, {{m + 2, m}, {m + 3, m}}},
        };
        for (const Line& line : lines) {
            mmGlobal = modAnalysis::mmFill(line.colour, line.type, otSoldier);
            for (const auto& [x, y] : line.fields) {
                vb::Integer index = 0;
                p.AddMmOnSolidGround(mmGlobal, x, y, index);
            }
        }
    }

    // For size 30 (m 15), the castles ring x 15 to 18, y 13 to 17, around b's cross. They have
    // colour 0, and water fields are skipped.
    mmGlobal = modAnalysis::mmFill(0, gcCastle, 0);
    auto castle = [&](int x, int y) {
        if (!isWaterField(p, x, y)) {
            vb::Integer index = 0;
            p.AddMm(mmGlobal, x, y, index);
        }
    };
    for (int x = m; x <= m + 3; ++x)
        castle(x, m - 2);
    for (int x = m; x <= m + 3; ++x)
        castle(x, m + 2);
    for (int y = m - 1; y <= m + 1; ++y)
        castle(m, y);
    for (int y = m - 1; y <= m + 1; ++y)
        castle(m + 3, y);

    setRelations(-10);
}

} // namespace modMain
