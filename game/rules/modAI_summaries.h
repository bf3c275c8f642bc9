#pragma once
// modAI: the summaries the computer player walks. MakePlanetColorStructure lists
// every colour's units on a location, MakePlanetNaturalStructure the location's
// natural deposits. The tables are snapshots of the last call: records added, moved
// or removed afterwards are seen only after the next call. Entries beyond the counts
// are stale.
#include "platform/vb/array.h"
#include "platform/vb/types.h"

namespace modAI {

struct StructureEntry {
    vb::Integer iX; // the object's field
    vb::Integer iY;
    vb::Integer iIndex; // its index in the location's object table
};

constexpr int iMaxColorStructure = 900;   // units listed per colour
constexpr int iMaxNaturalStructure = 400; // natural objects listed per location

// seColorStructure(j, colour): the j-th unit of that colour, j = 1 to
// iColorStructureCount(colour).
extern vb::Array2<StructureEntry> seColorStructure;
extern vb::Array<vb::Integer> iColorStructureCount;
// seNaturalStructure(j), j = 1 to iNaturalStructureCount.
extern vb::Array<StructureEntry> seNaturalStructure;
extern vb::Integer iNaturalStructureCount;

// Lists, in ascending object index, every owned record of location ort that is
// neither a city nor a trade station (persons, vehicles, tools). A colour's units
// beyond iMaxColorStructure are not listed.
void MakePlanetColorStructure(vb::Integer ort);
// Lists the ownerless deposits (goods 1 to 12) of location ort; beyond
// iMaxNaturalStructure none are listed.
void MakePlanetNaturalStructure(vb::Integer ort);

} // namespace modAI
