/*
 * Builds the summary tables the computer player walks on one location. They list the colours'
 * units per colour, and the ownerless deposits, as field and object index in ascending index. Each
 * call first resets the counts, then scans the object table from 1 to iPlanetobjekteCounterMax.
 * The tables are global and shared by every caller until the next call.
 */
#include "game/rules/modAI_summaries.h"

#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"

#include <memory>

namespace modAI {

vb::Array2<StructureEntry> seColorStructure{1, iMaxColorStructure, 1, modMain::iColourCount};
vb::Array<vb::Integer> iColorStructureCount{1, modMain::iColourCount};
vb::Array<StructureEntry> seNaturalStructure{1, iMaxNaturalStructure};
vb::Integer iNaturalStructureCount;

namespace {

// The location's planet; an empty slot gets a new, empty planet as the global array
// gives one.
clsPlanet& planetAt(int ort) {
    auto& slot = modMain::Planeten(ort);
    if (!slot)
        slot = std::make_shared<clsPlanet>();
    return *slot;
}

} // namespace

void MakePlanetColorStructure(vb::Integer ort) {
    if (Tracing())
        Trace(QStringLiteral("modAI"),
              QStringLiteral("MakePlanetColorStructure(") + QString::number(ort) + ')');
    // Every colour's count is reset, so colours without units on this location list nothing.
    for (int c = 1; c <= modMain::iColourCount; ++c)
        iColorStructureCount(c) = 0;
    const clsPlanet& p = planetAt(ort);
    const int last = p.iPlanetobjekteCounterMax();
    for (int i = 1; i <= last; ++i) {
        const MoImobil m = p.mmPlanetobjekte(i);
        const int typ = m.byteTyp;
        const int colour = m.byteFarbe;
        // Skips free slots, cities, trade stations, ownerless records, and colour codes beyond the
        // table's columns.
        if (typ == 0 || typ == modMain::otCity || typ == modMain::otTradeStation || colour == 0 ||
            colour > modMain::iColourCount)
            continue;
        // A full colour skips the rest of its units, while the scan goes on for the other colours.
        if (iColorStructureCount(colour) >= iMaxColorStructure)
            continue;
        iColorStructureCount(colour) += 1;
        StructureEntry& e = seColorStructure(iColorStructureCount(colour), colour);
        e.iX = m.iPosX;
        e.iY = m.iPosY;
        e.iIndex = i;
    }
}

void MakePlanetNaturalStructure(vb::Integer ort) {
    if (Tracing())
        Trace(QStringLiteral("modAI"),
              QStringLiteral("MakePlanetNaturalStructure(") + QString::number(ort) + ')');
    iNaturalStructureCount = 0;
    const clsPlanet& p = planetAt(ort);
    const int last = p.iPlanetobjekteCounterMax();
    // The scan stops once iMaxNaturalStructure deposits are listed, so deposits with higher
    // indices are left out.
    for (int i = 1; i <= last && iNaturalStructureCount < iMaxNaturalStructure; ++i) {
        const MoImobil m = p.mmPlanetobjekte(i);
        // Only ownerless records whose type lies from 1 to byteLastMetal count as deposits.
        if (m.byteFarbe != 0 || m.byteTyp < 1 || m.byteTyp > modMain::byteLastMetal)
            continue;
        iNaturalStructureCount += 1;
        StructureEntry& e = seNaturalStructure(iNaturalStructureCount);
        e.iX = m.iPosX;
        e.iY = m.iPosY;
        e.iIndex = i;
    }
}

} // namespace modAI
