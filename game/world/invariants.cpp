/*
 * Checks the world for consistency and reports the first broken rule as an InvariantFault, which
 * text() renders as a message. CheckInvariants passes each of the 2 * planetCount locations to
 * checkLocation, which follows every field's object chain and checks the links, positions, types,
 * colours and the city and station collections. On the way it adds each owned object's worth to a
 * per-colour sum. That sum is then compared with the economy's running points, and after that the
 * company shares and the colour relations are checked. The checks stop at the first fault, so a
 * later rule is tested only when all earlier ones hold.
 */
#include "game/world/invariants.h"

#include "game/rules/modAI.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsPlanet.h"

#include <cmath>
#include <vector>

namespace world {

using namespace modMain;

namespace {

// A location fault carries the location number as index and the object index as record, with 0
// when the fault concerns the whole location.
InvariantFault locationFault(int location, int record, const QString& reason) {
    return {InvariantFault::Where::Location, location, record, reason};
}

// The chains, counts and collections of one location; the worth of its objects is
// added to worth (by colour 1 to 7).
std::optional<InvariantFault> checkLocation(const clsPlanet& p, int location, std::vector<double>& worth) {
    const int s = p.iPlanetgroesse();
    const int capacity = p.iPlanetobjekteCounterMax();
    // Indexed by object number 1 to capacity; slot 0 stays unused. It marks every object reached
    // from a field chain.
    std::vector<bool> seen(static_cast<size_t>(capacity) + 1, false);
    int used = 0, cities = 0, stations = 0;
    for (int x = 1; x <= s; ++x)
        for (int y = 1; y <= s; ++y) {
            int prev = 0;
            // Each field heads a chain that starts at iPlanetReferenz and follows Nacher until 0;
            // prev holds the object before k, and is 0 at the head.
            for (int k = p.iPlanetReferenz(x, y); k != 0;) {
                if (k < 1 || k > capacity)
                    return locationFault(location, prev,
                                         QStringLiteral("field (%1, %2) links to object %3 beyond the table")
                                             .arg(x)
                                             .arg(y)
                                             .arg(k));
                // Each object may be reached only once, so a chain that loops back on itself, or
                // two chains that share an object, stop here; this also keeps the walk finite.
                if (seen[static_cast<size_t>(k)])
                    return locationFault(location, k, QStringLiteral("the object is reached twice"));
                seen[static_cast<size_t>(k)] = true;
                ++used;
                const MoImobil m = p.mmPlanetobjekte(k);
                if (m.iPosX != x || m.iPosY != y)
                    return locationFault(location, k,
                                         QStringLiteral("the object lies on field (%1, %2), not on (%3, %4)")
                                             .arg(m.iPosX.value())
                                             .arg(m.iPosY.value())
                                             .arg(x)
                                             .arg(y));
                // The head of a chain links back to its field coded as x * 1000 + y, so field (3,
                // 7) gives 3007; any later object links back to the object before it.
                if (m.Vorher != (prev == 0 ? x * 1000 + y : prev))
                    return locationFault(location, k, QStringLiteral("the link back is broken"));
                if (m.byteTyp == 0)
                    return locationFault(location, k, QStringLiteral("the object has no type"));
                const int colour = m.byteFarbe;
                // Objects of colour 0 are skipped here: they add no worth and are not counted
                // among the cities and stations.
                if (colour != 0) {
                    const bool city = m.byteTyp == otCity;
                    const bool station = m.byteTyp == otTradeStation;
                    if (colour < 1 || colour > 7)
                        return locationFault(location, k,
                                             QStringLiteral("the colour %1 is no player").arg(colour));
                    // A city or trade station is worth 50 points; any other owned object is worth
                    // what modAI::iAuCrossSum returns for its type and 127.
                    worth[static_cast<size_t>(colour)] +=
                        city || station ? 50.0 : static_cast<double>(modAI::iAuCrossSum(m.byteTyp, 127));
                    // The collections key their entries by the decimal text of the object index,
                    // the same text the city and station classes keep as iIndex.
                    const QString key = QString::number(k);
                    if (city && !p.cllCities.Contains(key))
                        return locationFault(location, k,
                                             QStringLiteral("the city is not in the planet's cities"));
                    if (station && !p.cllTradeStations.Contains(key))
                        return locationFault(
                            location, k, QStringLiteral("the trade station is not in the planet's stations"));
                    if (!city && !station && !(m.iFlags & iFlagMovable))
                        return locationFault(location, k, QStringLiteral("the unit cannot move"));
                    cities += city ? 1 : 0;
                    stations += station ? 1 : 0;
                }
                prev = k;
                k = m.Nacher;
            }
        }
    // Every table slot is either on a chain or free, so the two counts must add up to the
    // capacity: with a capacity of 200 and 150 used, iFreeIndexCount must be 50.
    if (used + p.iFreeIndexCount() != capacity)
        return locationFault(location, 0,
                             QStringLiteral("%1 objects in use and %2 free do not make the capacity %3")
                                 .arg(used)
                                 .arg(p.iFreeIndexCount().value())
                                 .arg(capacity));
    // A slot that no chain reaches must have been cleared to type 0.
    for (int k = 1; k <= capacity; ++k)
        if (!seen[static_cast<size_t>(k)] && p.mmPlanetobjekte(k).byteTyp != 0)
            return locationFault(location, k, QStringLiteral("the free object has a type"));
    // Only owned cities were counted, so both the collection and iNumberOfCities must match the
    // number of owned cities on the map.
    if (p.cllCities.Count() != cities || p.iNumberOfCities != cities)
        return locationFault(location, 0,
                             QStringLiteral("%1 cities are listed, %2 counted, %3 on the map")
                                 .arg(p.cllCities.Count())
                                 .arg(p.iNumberOfCities.value())
                                 .arg(cities));
    if (p.cllTradeStations.Count() != stations)
        return locationFault(location, 0,
                             QStringLiteral("%1 trade stations are listed, %2 on the map")
                                 .arg(p.cllTradeStations.Count())
                                 .arg(stations));
    return std::nullopt;
}

} // namespace

QString InvariantFault::text() const {
    switch (where) {
    case Where::Location:
        // Record 0 means the fault concerns the whole location, so the object part of the message
        // is left out.
        return record != 0 ? QStringLiteral("location %1, object %2: %3").arg(index).arg(record).arg(reason)
                           : QStringLiteral("location %1: %2").arg(index).arg(reason);
    case Where::Shares:
        return QStringLiteral("company %1: %2").arg(index).arg(reason);
    case Where::Points:
        return QStringLiteral("colour %1: %2").arg(index).arg(reason);
    case Where::Relation:
        // Relation faults carry their full text in reason.
        return reason;
    }
    return reason;
}

std::optional<InvariantFault> CheckRelations(const vb::Array2<vb::Integer>& relations) {
    // Every change of a relation writes both of its entries alike, and a fight, the
    // drift and a bought point each stop at an end of the range.
    for (int i = 1; i <= iColourCount; ++i)
        for (int j = 1; j <= iColourCount; ++j) {
            const int v = relations(i, j);
            if (v < iRelationLowest || v > iNoRelation)
                return InvariantFault{InvariantFault::Where::Relation, i, j,
                                      QStringLiteral("the relation %1 of colour %2 to colour %3 lies outside "
                                                     "%4 to %5")
                                          .arg(v)
                                          .arg(i)
                                          .arg(j)
                                          .arg(iRelationLowest)
                                          .arg(iNoRelation)};
            const int mirror = relations(j, i);
            // The mirror is compared only for j < i, so each pair of colours is compared once and
            // the diagonal never is.
            if (j < i && v != mirror)
                return InvariantFault{InvariantFault::Where::Relation, i, j,
                                      QStringLiteral("the relation %1 of colour %2 to colour %3 differs from "
                                                     "the relation %4 of colour %3 to colour %2")
                                          .arg(v)
                                          .arg(i)
                                          .arg(j)
                                          .arg(mirror)};
        }
    return std::nullopt;
}

std::optional<InvariantFault> CheckShares(const clsEconomy& economy) {
    // Companies 1 to 7 each have owners 1 to 8; every holding must be at least 0, and all of them
    // together exactly 100.
    for (int company = 1; company <= 7; ++company) {
        int sum = 0;
        for (int owner = 1; owner <= 8; ++owner) {
            const int held = economy.iSharesOwner(company, owner);
            if (held < 0)
                return InvariantFault{InvariantFault::Where::Shares, company, 0,
                                      QStringLiteral("owner %1 holds %2 shares").arg(owner).arg(held)};
            sum += held;
        }
        if (sum != 100)
            return InvariantFault{InvariantFault::Where::Shares, company, 0,
                                  QStringLiteral("the shares add up to %1, not 100").arg(sum)};
    }
    return std::nullopt;
}

std::optional<InvariantFault> CheckInvariants(const vb::Array<std::shared_ptr<clsPlanet>>& planets,
                                              int planetCount, const clsEconomy& economy) {
    // Checks the relations against the global iRelation table.
    return CheckInvariants(planets, planetCount, economy, iRelation);
}

std::optional<InvariantFault> CheckInvariants(const vb::Array<std::shared_ptr<clsPlanet>>& planets,
                                              int planetCount, const clsEconomy& economy,
                                              const vb::Array2<vb::Integer>& relations) {
    // Sized 8 so that colours 1 to 7 index it directly.
    std::vector<double> worth(8, 0.0);
    for (int location = 1; location <= 2 * planetCount; ++location) {
        // A slot that is out of range or empty is a fault, not skipped.
        if (!planets.inBounds(location) || !planets(location))
            return locationFault(location, 0, QStringLiteral("the location is missing"));
        if (auto fault = checkLocation(*planets(location), location, worth))
            return fault;
    }
    for (int colour = 1; colour <= 7; ++colour) {
        const double points = economy.dRunningTotalPoints(colour);
        // Written as a negated <= so that a NaN points value also fails; the 1e-6 tolerance
        // absorbs rounding in the running total.
        if (!(std::fabs(points - worth[static_cast<size_t>(colour)]) <= 1e-6))
            return InvariantFault{InvariantFault::Where::Points, colour, 0,
                                  QStringLiteral("the running points %1 are not the worth %2 of the objects")
                                      .arg(points)
                                      .arg(worth[static_cast<size_t>(colour)])};
    }
    if (auto fault = CheckShares(economy))
        return fault;
    return CheckRelations(relations);
}

} // namespace world
