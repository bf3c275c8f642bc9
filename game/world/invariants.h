#pragma once
// The invariants of a running world. Every rule of the game keeps them, and a loaded
// game must keep them too before it may replace the running one:
// - on every location each field's chain reaches every record in use exactly once,
//   on its own field inside the map, linked back to the field or to the record before
//   it; a record in use has a type; a coloured unit can move;
// - the records in use and the free ones make the table's capacity, and a free record
//   has no type;
// - each city and trade station record is in its planet's collection, and the
//   collections and the city count hold no more than those;
// - each colour's running points are the worth of its objects (50 for a city or a
//   trade station, the type's cross sum for a unit);
// - every company's shares add up to 100, none negative;
// - the relations are symmetric, each from iRelationLowest to iNoRelation (codes.h).
#include "platform/vb/array.h"
#include "platform/vb/types.h"

#include <QString>
#include <memory>
#include <optional>

class clsPlanet;
class clsEconomy;

namespace world {

// A broken invariant and where it lies.
struct InvariantFault {
    enum class Where {
        Location, // index: the location; record: the object record, 0 for the map as a whole
        Shares,   // index: the company
        Points,   // index: the colour
        Relation, // index: the colour that holds the relation; record: the other colour
    };
    Where where = Where::Location;
    int index = 0;
    int record = 0;
    QString reason;

    // "location 3, object 17: " & reason, "company 2: " & reason, "colour 4: " & reason;
    // a relation's reason names its colours itself.
    QString text() const;
};

// Checks locations 1 to 2 x planetCount of planets, the economy and the relations
// (those of the running game, modMain::iRelation, unless given); the first broken
// invariant found, or nothing.
std::optional<InvariantFault> CheckInvariants(const vb::Array<std::shared_ptr<clsPlanet>>& planets,
                                              int planetCount, const clsEconomy& economy);
std::optional<InvariantFault> CheckInvariants(const vb::Array<std::shared_ptr<clsPlanet>>& planets,
                                              int planetCount, const clsEconomy& economy,
                                              const vb::Array2<vb::Integer>& relations);
// Only the relations (1 To 7, 1 To 7).
std::optional<InvariantFault> CheckRelations(const vb::Array2<vb::Integer>& relations);
// Only the share register.
std::optional<InvariantFault> CheckShares(const clsEconomy& economy);

} // namespace world
