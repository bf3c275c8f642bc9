/*
 * Keeps one city's stores, factories and twelve worker slots. Slots 0 to 8 are the 3 x 3 fields
 * round (iX, iY), with slot 4 on the city itself. Slots 9 to 11 hold the three factories' workers.
 * Placing a worker runs HumansPositioning to match workers to fields and deposits, then
 * CalculateWork to sum the fields' yields into monthly results capped at 255. PlusMonthTurn books
 * those results into the stores and runs the factories. Every store is capped at 999, and the
 * excess is paid out as money to the city's colour.
 */
#include "game/world/clssCities.h"

#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "game/world/monthTurn.h"

#include <algorithm>
#include <array>
#include <utility>

using namespace modMain;

namespace {

const QString kOwner = QStringLiteral("clssCities");

// The trace text is only built while the trace is on: the monthly turn reads these
// accessors thousands of times.
template <typename F> inline void traceCall(F&& text) {
    if (bDebug)
        Trace(kOwner, text());
}

QString letText(const char* name, int i, int v) {
    return QStringLiteral("Let %1(%2, %3)").arg(QLatin1String(name)).arg(i).arg(v);
}
QString getText(const char* name, int i, const char* type) {
    return QStringLiteral("Get %1(%2) As %3").arg(QLatin1String(name)).arg(i).arg(QLatin1String(type));
}

bool isWater(int t) {
    return t == tcWater || t == tcDeepSea || t == tcWater2;
}
bool isMine(int t) {
    return t == tcMountainMine || t == tcHillMine;
}
// Raw and farmed land codes both count as farm land.
bool isFarmLand(int t) {
    switch (t) {
    case tcGreeneryLand:
    case tcConiferLand:
    case tcMixedLand:
    case tcGreeneryLandFarmed:
    case tcMixedLandFarmed:
    case tcConiferLandFarmed:
    case tcTundraFarmed:
    case tcLawnFarmed:
        return true;
    default:
        return false;
    }
}

} // namespace

clssCities::clssCities() = default;

// ---- Indexed storage ----

#define CITY_ARRAY(Name, Member, Elem, TypeText)                                                             \
    Elem clssCities::Name(int imIndex) const {                                                               \
        traceCall([&] { return getText(#Name, imIndex, TypeText); });                                        \
        return Member(imIndex);                                                                              \
    }                                                                                                        \
    void clssCities::Name(int imIndex, Elem vData) {                                                         \
        traceCall([&] { return letText(#Name, imIndex, vData); });                                           \
        Member(imIndex) = vData;                                                                             \
    }

// Each line gives a getter and a setter of one element. The indexes used below are 1 to 6 for
// iStorage and byteMobil2Produce, 0 to 2 for the three factory arrays and iFactorySteps, and 0 to
// 11 for byteExpertAndLand.
CITY_ARRAY(iStorage, m_iStorage, vb::Integer, "Integer")
CITY_ARRAY(iFactoryResultStorage, m_iFactoryResultStorage, vb::Integer, "Integer")
CITY_ARRAY(iFactoryInputStorage, m_iFactoryInputStorage, vb::Integer, "Integer")
CITY_ARRAY(iFactoryInput, m_iFactoryInput, vb::Integer, "Integer")
CITY_ARRAY(iFactoryResult, m_iFactoryResult, vb::Integer, "Integer")
CITY_ARRAY(byteExpertAndLand, m_byteExpertAndLand, vb::Byte, "Byte")
CITY_ARRAY(iFactorySteps, m_iFactorySteps, vb::Byte, "Byte")
CITY_ARRAY(byteMobil2Produce, m_byteMobil2Produce, vb::Byte, "Byte")

#undef CITY_ARRAY

// ---- Monthly turn ----

vb::Integer clssCities::iCutTurn999(vb::Long iTemp, vb::Integer iIncrease) {
    traceCall([&] {
        return QStringLiteral("iCutTurn999(ByVal %1, Optional %2) As Integer")
            .arg(iTemp.value())
            .arg(iIncrease.value());
    });
    // Above 999 the excess, times iIncrease, goes to imFarbe's money and the store keeps 999.
    // Example: 1200 with iIncrease 4 pays 804. Lower values go through world::ClampInteger.
    if (iTemp > 999) {
        world::AddMoney(imFarbe, (static_cast<long long>(iTemp) - 999) * iIncrease);
        return 999;
    }
    return world::ClampInteger(iTemp);
}

void clssCities::PlusMonthTurn() {
    traceCall([] { return QStringLiteral("PlusMonthTurn()"); });
    const int o = imFarbe;
    // Every sum is formed in 32 bits and capped before it is stored, so a stock that
    // the screens or the cargo orders left near the Integer limit cannot overflow.
    world::AddMoney(o, iTradeResult);
    // Food is summed before the stores are touched and is written last.
    const vb::Long food = static_cast<int>(iFoodStorage) + iFoodResult;

    static constexpr int order[] = {6, 1, 2, 3, 4, 5};
    std::array<vb::Long, 7> storage{};
    for (int k = 1; k <= 6; ++k)
        storage[k] = m_iStorage(k).value();
    for (int index : order) {
        int yield = 0;
        switch (index) {
        case 1:
            yield = iCopperResult;
            break;
        case 2:
            yield = iAluminumResult;
            break;
        case 3:
            yield = iIronResult;
            break;
        case 4:
            yield = iUraniumResult;
            break;
        case 5:
            yield = iGoldResult;
            break;
        case 6:
            yield = iResourcesResult;
            break;
        }
        // A store whose byteMobil2Produce entry is 255 is sold: its yield goes to money and the
        // store stays as it is.
        if (m_byteMobil2Produce(index) == 255)
            world::AddMoney(o, yield);
        else
            storage[index] = storage[index] + yield;
    }

    std::array<vb::Long, 3> input{}, result{};
    for (int k = 0; k <= 2; ++k) {
        // The factory takes its stock plus the new input and makes at most m_iFactoryResult of it.
        // Example: stock 5, input 10 and capacity 12 give 12 made and 3 left, and the result store
        // grows by 12.
        long long in = static_cast<long long>(m_iFactoryInputStorage(k)) + m_iFactoryInput(k);
        const long long cap = m_iFactoryResult(k);
        const long long p = in < cap ? in : cap;
        in -= p;
        input[k] = static_cast<int>(in);
        result[k] = static_cast<int>(static_cast<long long>(m_iFactoryResultStorage(k)) + p);
    }
    // Input stock above 999 pays 2 per unit and result stock pays 4; raw stores and food pay 1.
    for (int k = 0; k <= 2; ++k) {
        m_iFactoryInputStorage(k) = iCutTurn999(input[k], 2);
        m_iFactoryResultStorage(k) = iCutTurn999(result[k], 4);
    }
    for (int k = 1; k <= 6; ++k)
        m_iStorage(k) = iCutTurn999(storage[k], 1);
    iFoodStorage = iCutTurn999(food, 1);
}

// ---- Work ----

vb::Integer clssCities::iCutWork255(vb::Integer iTemp) {
    traceCall([&] { return QStringLiteral("iCutWork255(ByVal %1) As Integer").arg(iTemp.value()); });
    // Negative values pass unchanged.
    return iTemp < 256 ? iTemp : vb::Integer(255);
}

namespace {
// Stores a sum formed in int through the 255 cap (the Integer range is never reached:
// at most nine fields of bounded yields are summed).
vb::Integer cap255(clssCities& c, int v) {
    // Values above 32767 are cut to 32767 before the conversion to Integer.
    return c.iCutWork255(vb::Integer(std::min(v, 32767)));
}
} // namespace

// Replaces every result with fresh sums from the occupied field slots and the factory slots.
// PlusMonthTurn books them, so this must run after any change of workers.
void clssCities::CalculateWork() {
    traceCall([] { return QStringLiteral("CalculateWork()"); });
    int food = 0, resources = 0, trade = 0;
    int copper = 0, aluminum = 0, iron = 0, uranium = 0, gold = 0;
    int factoryInput[3] = {0, 0, 0};
    int factoryResult[3] = {0, 0, 0};

    clsPlanet* planet = nullptr;
    if (Planeten.inBounds(iPlanet))
        planet = Planeten(iPlanet).get();
    // Without a planet, side is 0 and every field is skipped, so only factory results can be
    // nonzero.
    const int side = planet ? static_cast<int>(planet->iPlanetgroesse()) : 0;
    vb::Array<vb::Byte> list;

    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            const int s = 3 * (i - 1) + (j - 1);
            const int w = m_byteExpertAndLand(s);
            if (w == 0)
                continue;
            const int x = iX + j - 2;
            const int y = iY + i - 2;
            // A worker beyond the surface edge works no field.
            if (x < 1 || y < 1 || x > side || y > side)
                continue;
            const int surface = planet->iPlanet(x, y, 1);
            // The mask keeps the terrain code; the river bit is read separately below.
            const int t = surface & byteTerrainMask;
            // A terrain code without a row in the terrain table (the river code)
            // yields nothing of its own.
            if (t >= 1 && t <= iTerrainTableCount) {
                const int f = byteTerrainTable(t - 1, 0);
                const int r = byteTerrainTable(t - 1, 1);
                const int c = byteTerrainTable(t - 1, 2);
                const bool water = isWater(t);
                // A farmer on land or a fisher on water doubles the field's food.
                const int m = ((!water && w == otFarmer) || (water && w == otFisher)) ? 2 : 1;
                food += m * f;
                resources += r;
                trade += c;
            }
            const int n = planet->iIsNaturalProduceOrMetal(x, y, list);
            // No more entries are read than the list holds, even when the returned count is
            // larger.
            const int listed = std::min(n, list.isDimensioned() ? list.UBound() : 0);
            for (int e = 1; e <= listed; ++e) {
                // A metal gives 8, or 16 on a mine terrain.
                const int mine = isMine(t) ? 8 : 0;
                switch (static_cast<int>(list(e))) {
                case gcBestWood:
                    resources += 5;
                    break;
                case gcBestFish:
                    food += (w == otFisher) ? 10 : 5;
                    break;
                case gcBestWheat:
                    food += (w == otFarmer) ? 20 : 10;
                    break;
                case gcOilSpring:
                    resources += 10;
                    break;
                case gcBestCoffeeBeans:
                    factoryInput[1] += (w == otBeansPlanter) ? 10 : 5;
                    break;
                case gcBestCocoa:
                    factoryInput[0] += (w == otCocoaPlanter) ? 10 : 5;
                    break;
                case gcBestTobacco:
                    factoryInput[2] += (w == otTobaccoPlanter) ? 10 : 5;
                    break;
                case gcCopper:
                    copper += 8 + mine;
                    break;
                case gcAluminum:
                    aluminum += 8 + mine;
                    break;
                case gcIron:
                    iron += 8 + mine;
                    break;
                case gcUranium:
                    uranium += 8 + mine;
                    break;
                case gcGold:
                    gold += 8 + mine;
                    break;
                default:
                    break;
                }
            }
            if (surface & byteRiverBit) {
                food += 2;
                resources += 2;
                trade += 2;
            }
            if (planet->bIsStreet(x, y))
                trade += 2;
        }
    }

    static constexpr int expert[3] = {otChocolateExpert, otCoffeeExpert, otCigarsExpert};
    for (int k = 0; k <= 2; ++k) {
        const int w = m_byteExpertAndLand(9 + k);
        if (w != 0)
            factoryResult[k] = (m_iFactorySteps(k) + 1) * (w == expert[k] ? 2 : 1);
    }

    iFoodResult = cap255(*this, food);
    iResourcesResult = cap255(*this, resources);
    iTradeResult = cap255(*this, trade);
    for (int k = 0; k <= 2; ++k) {
        m_iFactoryInput(k) = cap255(*this, factoryInput[k]);
        m_iFactoryResult(k) = cap255(*this, factoryResult[k]);
        m_iFactorySteps(k) = static_cast<int>(cap255(*this, m_iFactorySteps(k)));
    }
    iCopperResult = cap255(*this, copper);
    iAluminumResult = cap255(*this, aluminum);
    iIronResult = cap255(*this, iron);
    iUraniumResult = cap255(*this, uranium);
    iGoldResult = cap255(*this, gold);
}

// ---- Workers ----

void clssCities::HumansPositioning() {
    traceCall([] { return QStringLiteral("HumansPositioning()"); });
    auto& slot = m_byteExpertAndLand;
    auto swapSlots = [&](int a, int b) {
        const vb::Byte t = slot(a);
        slot(a) = slot(b);
        slot(b) = t;
    };

    // Slots 9, 10 and 11 belong to the chocolate, coffee and cigars experts. An expert found
    // elsewhere trades places with whoever holds its slot, but only when that slot is taken.
    for (int s = 0; s <= 11; ++s) {
        if (slot(s) == otChocolateExpert && slot(9) != 0 && s != 9)
            swapSlots(s, 9);
        if (slot(s) == otCoffeeExpert && slot(10) != 0 && s != 10)
            swapSlots(s, 10);
        if (slot(s) == otCigarsExpert && slot(11) != 0 && s != 11)
            swapSlots(s, 11);
    }

    clsPlanet* planet = Planeten.inBounds(iPlanet) ? Planeten(iPlanet).get() : nullptr;
    const int side = planet ? static_cast<int>(planet->iPlanetgroesse()) : 0;
    vb::Array<vb::Byte> list;
    // Swaps the first later slot holding person into slot s. Earlier slots are never searched, so
    // a worker already matched to an earlier field stays put, while factory slots 9 to 11 can give
    // up a worker.
    auto pull = [&](int s, int person) {
        for (int k = s + 1; k <= 11; ++k) {
            if (slot(k) == person) {
                swapSlots(k, s);
                return;
            }
        }
    };

    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            const int s = 3 * (i - 1) + (j - 1);
            // An empty field gets no worker pulled in.
            if (slot(s) == 0)
                continue;
            const int x = iX + j - 2;
            const int y = iY + i - 2;
            if (x < 1 || y < 1 || x > side || y > side)
                continue;
            const int t = planet->iPlanet(x, y, 1) & byteTerrainMask;
            if (isWater(t))
                pull(s, otFisher);
            if (isFarmLand(t))
                pull(s, otFarmer);
            // Only the first deposit counts, and its pull follows the terrain's. Example: on farm
            // land with coffee beans, the farmer pulled first is swapped out again when a beans
            // planter stands in a later slot.
            const int n = planet->iIsNaturalProduceOrMetal(x, y, list);
            if (n >= 1) {
                switch (static_cast<int>(list(1))) {
                case gcBestFish:
                    pull(s, otFisher);
                    break;
                case gcBestWheat:
                    pull(s, otFarmer);
                    break;
                case gcBestCoffeeBeans:
                    pull(s, otBeansPlanter);
                    break;
                case gcBestCocoa:
                    pull(s, otCocoaPlanter);
                    break;
                case gcBestTobacco:
                    pull(s, otTobaccoPlanter);
                    break;
                default:
                    break;
                }
            }
        }
    }
}

void clssCities::FirstHuman(vb::Byte bytemType) {
    traceCall([&] { return QStringLiteral("FirstHuman(%1)").arg(bytemType.value()); });
    // Overwrites the centre slot 4 and recalculates, without repositioning.
    m_byteExpertAndLand(4) = bytemType;
    CalculateWork();
}

bool clssCities::bAdditionalHuman(vb::Byte bytemType, vb::Integer iDiffX, vb::Integer iDiffY) {
    traceCall([&] {
        return QStringLiteral("bAdditionalHuman(%1, %2, %3) As Boolean")
            .arg(bytemType.value())
            .arg(iDiffX.value())
            .arg(iDiffY.value());
    });
    // An offset of (0, 0) asks for a factory slot: the downward loop leaves s at the lowest empty
    // slot of 9 to 11, e.g. 10 when only 9 is taken. Any other offset names field slot 4 + dx + 3
    // * dy, e.g. (1, -1) gives slot 2.
    int s = -1;
    if (iDiffX == 0 && iDiffY == 0) {
        for (int k = 11; k >= 9; --k)
            if (m_byteExpertAndLand(k) == 0)
                s = k;
        if (s < 0)
            return false;
    } else {
        // Only the eight fields round the city can be worked, and only on the map.
        if (iDiffX < -1 || iDiffX > 1 || iDiffY < -1 || iDiffY > 1)
            return false;
        const int x = iX + iDiffX, y = iY + iDiffY;
        const int side = Planeten.inBounds(iPlanet) && Planeten(iPlanet)
                             ? static_cast<int>(Planeten(iPlanet)->iPlanetgroesse())
                             : 0;
        if (x < 1 || y < 1 || x > side || y > side)
            return false;
        s = 4 + iDiffX + 3 * iDiffY;
        // A taken slot, an offset outside the 3 x 3 block or a field off the map returns false
        // with nothing changed.
        if (m_byteExpertAndLand(s) != 0)
            return false;
    }
    m_byteExpertAndLand(s) = bytemType;
    // Repositioning runs before the sums, so the results match the workers' final slots.
    HumansPositioning();
    CalculateWork();
    return true;
}

void clssCities::CallByName(const QString& sMember, vb::Byte bytemType) {
    // Only FirstHuman, in any letter case, is dispatched; any other name raises
    // errObjectDoesNotSupport.
    if (sMember.compare(QLatin1String("FirstHuman"), Qt::CaseInsensitive) == 0)
        return FirstHuman(bytemType);
    vb::raise(vb::errObjectDoesNotSupport);
}
