/*
 * Implements the trade station. CalculateInterestRate sums the trade worth of the up to nine map
 * fields round the station into a per-cent rate, and PlusMonthTurn grows every goods and unit
 * stock by that rate once a month. Each grown stock then passes through iCutTurn999, which caps it
 * at 999 and pays the excess to the owner colour: goods at the price goodsPrice gives, units at 1
 * a point. The rate getter turns a stored 0 into 5, so a station whose rate was never computed, or
 * came out 0, still grows at 5 per cent. Each method but the constructor traces its call when
 * bDebug is set.
 */
#include "game/world/clssTradeStations.h"

#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "game/world/monthTurn.h"

#include <cmath>

using namespace modMain;

namespace {

const QString kOwner = QStringLiteral("clssTradeStations");

// The text is built by the lambda only when bDebug is set, so the string formatting is skipped
// whenever tracing is off.
template <typename F> inline void traceCall(F&& text) {
    if (bDebug)
        Trace(kOwner, text());
}

// Price per point of the part of a goods stock above 999.
int goodsPrice(int code) {
    switch (code) {
    case gcCacao:
    case gcCoffeeBeans:
    case gcTobacco:
        return 2;
    case gcChocolate:
    case gcCoffee:
    case gcCigars:
        return 4;
    default:
        return 1;
    }
}

} // namespace

clssTradeStations::clssTradeStations() = default;

void clssTradeStations::CalculateInterestRate() {
    traceCall([] { return QStringLiteral("CalculateInterestRate()"); });
    // Reset first, so a missing planet leaves 0, which the getter then reads as 5.
    m_iInterestRatePerCent = 0;
    clsPlanet* planet = Planeten.inBounds(iPlanet) ? Planeten(iPlanet).get() : nullptr;
    if (!planet)
        return;
    const int side = planet->iPlanetgroesse();
    int sum = 0;
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            // i and j run 1 to 3, so the offsets are -1 to +1 round the station's field; fields
            // beyond the map edge are skipped, so a station at an edge sums fewer than nine
            // fields.
            const int x = iX + j - 2;
            const int y = iY + i - 2;
            if (x < 1 || y < 1 || x > side || y > side)
                continue;
            const int surface = planet->iPlanet(x, y, 1);
            const int t = surface & byteTerrainMask;
            // The river code has no row in the terrain table: it adds no trade.
            if (t >= 1 && t <= iTerrainTableCount)
                sum += byteTerrainTable(t - 1, 2);
            if (surface & byteRiverBit)
                sum += 2;
            if (planet->bIsStreet(x, y))
                sum += 2;
        }
    }
    // The sum over 5, rounded to nearest: a sum of 13 gives 2.6, so 3 per cent; sums of 0 to 2
    // give 0, which iInterestRatePerCent turns into 5.
    m_iInterestRatePerCent = vb::Integer(std::nearbyint(sum / 5.0));
}

vb::Integer clssTradeStations::iInterestRatePerCent() {
    traceCall([] { return QStringLiteral("Get iInterestRatePerCent() As Integer"); });
    if (m_iInterestRatePerCent == 0)
        m_iInterestRatePerCent = 5;
    return m_iInterestRatePerCent;
}

void clssTradeStations::iInterestRatePerCent(vb::Integer vData) {
    traceCall([&] { return QStringLiteral("Let iInterestRatePerCent(%1)").arg(vData.value()); });
    m_iInterestRatePerCent = vData;
}

vb::Integer clssTradeStations::iImmo(int imIndex) const {
    traceCall([&] { return QStringLiteral("Get iImmo(%1) As Integer").arg(imIndex); });
    return m_iImmo(imIndex);
}

void clssTradeStations::iImmo(int imIndex, vb::Integer vData) {
    traceCall([&] { return QStringLiteral("Let iImmo(%1, %2)").arg(imIndex).arg(vData.value()); });
    m_iImmo(imIndex) = vData;
}

vb::Integer clssTradeStations::iMobil(int imIndex) const {
    traceCall([&] { return QStringLiteral("Get iMobil(%1) As Integer").arg(imIndex); });
    return m_iMobil(imIndex);
}

void clssTradeStations::iMobil(int imIndex, vb::Integer vData) {
    traceCall([&] { return QStringLiteral("Let iMobil(%1, %2)").arg(imIndex).arg(vData.value()); });
    m_iMobil(imIndex) = vData;
}

vb::Integer clssTradeStations::iCutTurn999(vb::Long iTemp, vb::Integer iIncrease) {
    traceCall([&] {
        return QStringLiteral("iCutTurn999(ByVal %1, Optional %2) As Integer")
            .arg(iTemp.value())
            .arg(iIncrease.value());
    });
    if (iTemp > 999) {
        // The excess is widened to 64 bits before it is multiplied by the price, so the product of
        // a large stock and a price cannot overflow.
        world::AddMoney(imFarbe, (static_cast<long long>(iTemp) - 999) * iIncrease);
        return 999;
    }
    return world::ClampInteger(iTemp);
}

namespace {
// One month's growth of a stock, formed in double precision and rounded half to even;
// kept inside the Long range before the cap.
vb::Long grown(int rate, int stock) {
    double v = std::nearbyint((rate / 100.0 + 1.0) * stock);
    // Clamping to the 32-bit range keeps the cast below defined for a huge stock or rate.
    if (v > 2147483647.0)
        v = 2147483647.0;
    if (v < -2147483648.0)
        v = -2147483648.0;
    return static_cast<std::int32_t>(v);
}
} // namespace

void clssTradeStations::PlusMonthTurn() {
    traceCall([] { return QStringLiteral("PlusMonthTurn()"); });
    for (int i = 1; i <= 19; ++i) {
        // The rate is read through the getter for each stock, which also stores 5 in place of a 0.
        const int r = iInterestRatePerCent();
        // Example: a goods code priced 4 by goodsPrice, at rate 5 with stock 980, grows to 1029,
        // is stored as 999 and pays 30 x 4 = 120 to the owner.
        m_iImmo(i) = iCutTurn999(grown(r, m_iImmo(i)), goodsPrice(i));
    }
    for (int i = 1; i <= 29; ++i) {
        const int r = iInterestRatePerCent();
        // Units are sold at 1 a point.
        m_iMobil(i) = iCutTurn999(grown(r, m_iMobil(i)), 1);
    }
}
