// Surface generation of a new planet: terrain, rivers and natural deposits.
#include "game/startup/codes.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "platform/vb/runtime.h"

using namespace modMain;

namespace {

// A whole number from 0 to n - 1, drawn as Int(Rnd * n).
int draw(double n) {
    return static_cast<int>(vb::Int(static_cast<double>(vb::Rnd()) * n));
}

bool isWaterCode(int t) {
    return t == tcWater || t == tcDeepSea || t == tcWater2;
}

// How often a river source is drawn before the planet gets no further rivers (a
// planet of water only has no place for one).
constexpr int kSourceTries = 10000;

} // namespace

void clsPlanet::Generieren() {
    Trace(QStringLiteral("clsPlanet"), QStringLiteral("Generieren()"));
    vb::Randomize();
    iNumberOfTSs = 0;
    const int s = iPlanetgroesse_;

    // Typical land: at least half of all planets are mostly water.
    const int c = draw(4) + 1;
    if (c <= 2)
        setITypischesLand(draw(15) + 1);
    else
        setITypischesLand(c == 3 ? tcWater2 : tcDeepSea);
    setITypischeWahrscheinlichkeit(draw(50) + 1);
    const int typical = iTypischesLand_;
    const int chance = iTypischeWahrscheinlichkeit_;

    auto land = [&](int x, int y) { return static_cast<int>(iPlanet(x, y, 1)); };
    auto setLand = [&](int x, int y, int v) { setIPlanet(x, y, 1, v); };
    // A neighbour's code, one step up or down (wrapping within 1 to 15), or the
    // typical land.
    auto drift = [&](int b) {
        int v = draw(3) + b - 1;
        if (v == 16)
            v = 1;
        if (v == 0)
            v = 15;
        const int q = draw(100) + 1;
        return q < chance ? typical : v;
    };

    setLand(1, 1, draw(15) + 1);
    for (int x = 2; x <= s; ++x) {
        const int r = draw(8) + 1;
        setLand(x, 1, r <= 3 ? land(x - 1, 1) : drift(land(x - 1, 1)));
    }
    for (int y = 2; y <= s; ++y) {
        const int r = draw(8) + 1;
        setLand(1, y, r <= 3 ? land(1, y - 1) : drift(land(1, y - 1)));
    }
    for (int x = 2; x <= s; ++x)
        for (int y = 2; y <= s; ++y) {
            const int r = draw(10) + 1;
            if (r <= 2)
                setLand(x, y, land(x - 1, y - 1));
            else if (r <= 4)
                setLand(x, y, land(x - 1, y));
            else if (r <= 6)
                setLand(x, y, land(x, y - 1));
            else
                setLand(x, y, drift(land(x - 1, y)));
        }

    // Rivers: per river its bend points, its end point and (255, 255); after the last
    // river (0, 0). A river (and the planet's rivers) stop early when the list has no
    // room left for the entries that must follow.
    const int last = iFlussfeld_.UBound();
    auto put = [&](int at, int x, int y) { setIFlußfeld(at, BytePunkt{vb::Byte(x), vb::Byte(y)}); };
    int counter = 1;
    const int rivers = static_cast<int>(vb::Int(vb::Rnd() * static_cast<float>(s) / 3.0f)) + 2;
    for (int river = 1; river <= rivers && counter + 3 <= last; ++river) {
        int x = 0, y = 0, dx = 0, dy = 0;
        bool found = false;
        for (int tries = 0; tries < kSourceTries && !found; ++tries) {
            x = draw(s) + 1;
            y = draw(s) + 1;
            dx = draw(3) - 1;
            dy = draw(3) - 1;
            found = !isWaterCode(land(x, y) & 31);
        }
        if (!found)
            break;
        bool source = true;
        for (;;) {
            setLand(x, y, land(x, y) | 32);
            const int r = draw(3) + 1;
            if (r == 1 || source) {
                if (counter + 3 > last)
                    break;
                put(counter++, x, y);
                dx = draw(3) - 1;
                dy = draw(3) - 1;
                source = false;
            }
            x += dx;
            y += dy;
            const bool canGo = x >= 1 && x <= s && y >= 1 && y <= s && !isWaterCode(land(x, y) & 31);
            const int e = draw(5);
            if (e == 1 && canGo) {
                setLand(x, y, tcWater); // a lake at the river's end
                break;
            }
            if (!canGo)
                break;
        }
        put(counter++, x, y);
        put(counter++, 255, 255);
    }
    put(counter, 0, 0);

    // Produce deposits, by the terrain they fall on.
    MoImobil deposit;
    const double area = static_cast<double>(s) * s;
    const int produceTries = static_cast<int>(vb::Int(vb::Rnd() * area / 25.0)) + 1;
    for (int i = 1; i <= produceTries; ++i) {
        const int x = draw(s) + 1;
        const int y = draw(s) + 1;
        int g = 0;
        switch (land(x, y) & 31) {
        case tcGreeneryLand:
            g = gcBestCoffeeBeans;
            break;
        case tcGreeneryForest:
            g = draw(2) + 1 == 1 ? gcBestCoffeeBeans : gcBestWood;
            break;
        case tcConiferForest:
            g = draw(2) + 1 == 1 ? gcBestTobacco : gcBestWood;
            break;
        case tcConiferLand:
            g = gcBestTobacco;
            break;
        case tcMountain:
        case tcHill:
            g = gcOilSpring;
            break;
        case tcMixedForest:
            g = draw(2) + 1 == 1 ? gcBestCocoa : gcBestWood;
            break;
        case tcMixedLand:
            g = gcCacao;
            break;
        case tcLawn:
            g = gcBestWheat;
            break;
        case tcWater:
        case tcWater2:
            g = gcBestFish;
            break;
        default:
            break;
        }
        if (g != 0) {
            deposit.byteTyp = g;
            AddMm(deposit, x, y);
        }
    }

    // Metal deposits on any terrain; the first stands twice on its field.
    const int metals = static_cast<int>(vb::Int(vb::Rnd() * area / 70.0)) + 1;
    for (int i = 1; i <= metals; ++i) {
        const int x = draw(s) + 1;
        const int y = draw(s) + 1;
        static constexpr int kinds[] = {gcAluminum, gcIron, gcUranium, gcGold};
        deposit.byteTyp = kinds[draw(4)];
        deposit.iCargoAmount(1) = draw(255) + 1;
        AddMm(deposit, x, y);
        if (i == 1)
            AddMm(deposit, x, y);
    }
    deposit.iCargoAmount(1) = 0;
}
