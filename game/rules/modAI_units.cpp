/*
 * Gives the unit orders of one computer colour on the current location. Each step walks the
 * colour's snapshot in seColorStructure and acts on one unit at a time by selecting it through
 * iIndexAktuell. AI calls the steps in the order of terraforming, land and launch, founding, enemy
 * list, enemy targets, resource targets, ranged attacks, and movement. AITurn carries the enemy
 * colours and one radar between the steps. Targets live in the unit record: iReserve1 and
 * iReserve2 hold the target field, and bPlaced False marks a unit still on its way. Some steps
 * rebuild the snapshot first, since earlier orders move, launch or remove units.
 */
#include "game/rules/modAI_units.h"

#include "game/rules/aiScreen.h"
#include "game/rules/buildOrder.h"
#include "game/rules/launchLanding.h"
#include "game/rules/modAI_summaries.h"
#include "game/rules/movement.h"
#include "game/rules/rangedAttack.h"
#include "game/rules/terraforming.h"
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/world/clsPlanet.h"
#include "game/world/clsRadar.h"
#include "platform/vb/runtime.h"

#include <cstdlib>

namespace modAI {

namespace {

using namespace modMain;

// The current location is read on every call, because orders such as StartCmd may change
// iAktuellerOrt.
clsPlanet& here() {
    return *Planeten(iAktuellerOrt);
}

int drawUpTo(int n) {
    return static_cast<int>(vb::Int(vb::Rnd() * static_cast<float>(n))) + 1;
}

bool drawHalf() {
    // Round(Rnd) gives 1 for draws above the middle, so this is true about half the time.
    return vb::Round(vb::Rnd()) == 1;
}

int count(int colour) {
    return iColorStructureCount(colour);
}

int entryIndex(int j, int colour) {
    return seColorStructure(j, colour).iIndex;
}

bool isPerson(int type) {
    return type >= 1 && type <= byteLastPerson;
}

// Selects unit u for its next order; what the moves so far changed is shown first.
void select(int u) {
    // The screen is refreshed before the selection changes, so the previous unit's order is shown.
    if (bDisplay)
        aiScreen().Refresh();
    iIndexAktuell = u;
}

} // namespace

void AITerraforming(AITurn& turn) {
    const int colour = turn.colour;
    for (int j = 1; j <= count(colour); ++j) {
        const int u = entryIndex(j, colour);
        const int type = here().mmPlanetobjekte(u).byteTyp;
        // A tools unit builds a fortress in 1 of 3 turns.
        if (type == otTools) {
            if (drawUpTo(3) == 1) {
                select(u);
                modAnalysis::PerformTerraforming(modAnalysis::iKeyFortress);
            }
        } else if (type == otSettler) {
            const int r = drawUpTo(10);
            // A settler builds a street on draws 1 and 2 (20%) and terraforms on draws 8 to 10
            // (30%). Draws 3 to 7 leave it idle.
            if (r == 1 || r == 2) {
                select(u);
                modAnalysis::PerformTerraforming(modAnalysis::iKeyStreet);
            } else if (r >= 8) {
                select(u);
                modAnalysis::PerformTerraforming(modAnalysis::iKeyTerraform);
            }
        }
    }
}

void AILandAndLaunch(AITurn& turn) {
    const int colour = turn.colour;
    const int ort = iAktuellerOrt;
    for (int j = 1; j <= count(colour); ++j) {
        const int u = entryIndex(j, colour);
        const int type = Planeten(ort)->mmPlanetobjekte(u).byteTyp;
        // Only kinds with the space ability in column 5 land or launch.
        if (type == 0 || (byteUnitTable(type - 1, 5) & byteAbilitySpace) == 0)
            continue;
        const int r = drawUpTo(10);
        // The unit lands on draw 1 (10%) and starts on draws 7 to 10 (40%).
        if (r == 1) {
            select(u);
            modAnalysis::LandCmd();
        } else if (r >= 7) {
            select(u);
            modAnalysis::StartCmd();
        }
        // A voyage can make the destination the current location. The location is set back so the
        // rest of this location's snapshot is read against the right object table.
        if (iAktuellerOrt != ort) {
            iAktuellerOrt = ort;
            // A screen loads with its map repainting.
            aiScreen().ReloadScreens();
            if (bDisplay)
                aiScreen().setBRepaint(true);
        }
    }
}

void AIFounding(AITurn& turn) {
    const int colour = turn.colour;
    // The snapshot is rebuilt, because launches and voyages have moved units off this location.
    MakePlanetColorStructure(iAktuellerOrt);
    // Founding happens only on planet surfaces.
    if (iAktuellerOrt >= iErsterOrbit)
        return;
    for (int j = 1; j <= count(colour); ++j) {
        const int u = entryIndex(j, colour);
        if (!isPerson(here().mmPlanetobjekte(u).byteTyp))
            continue;
        const int r = drawUpTo(10);
        // Each person has a 10% chance of each of the two BuildCmd calls.
        if (r == 1) {
            select(u);
            modAnalysis::BuildCmd(bDisplay, true, false);
        } else if (r == 2) {
            select(u);
            modAnalysis::BuildCmd(bDisplay, false, false);
        }
    }
}

void AIEnemyList(AITurn& turn) {
    const int colour = turn.colour;
    MakePlanetColorStructure(iAktuellerOrt);
    turn.enemies.clear();
    for (int c = 1; c <= iColourCount; ++c) {
        // Enemies are the other colours in the game whose relation with this colour is below 0.
        if (c != colour && bytePlayerKind(c - 1) != byteNotIncluded && iRelation(colour, c) < 0)
            turn.enemies.push_back(c);
    }
}

void AIEnemyTargets(AITurn& turn) {
    const int colour = turn.colour;
    const int n = static_cast<int>(turn.enemies.size());
    if (n == 0)
        return;
    clsPlanet& p = here();
    for (int j = 1; j <= count(colour); ++j) {
        const int u = entryIndex(j, colour);
        if (!drawHalf())
            continue;
        // k runs from 0 to n - 1 and indexes the enemy list directly.
        const int k = static_cast<int>(vb::Int(vb::Rnd() * static_cast<float>(n)));
        const int e = turn.enemies[static_cast<size_t>(k)];
        MoImobil m = p.mmPlanetobjekte(u);
        // Persons never get enemy targets, though the enemy colour has already been drawn for
        // them.
        if (m.byteTyp <= byteLastPerson)
            continue;
        const bool again = drawHalf();
        // A unit that has arrived (bPlaced) always gets a new target. One still on its way is
        // retargeted only when the second coin falls.
        if (!again && !m.bPlaced)
            continue;
        if (count(e) == 0)
            continue;
        const int t = drawUpTo(count(e));
        const MoImobil target = p.mmPlanetobjekte(entryIndex(t, e));
        if (target.byteTyp == 0)
            continue;
        // The enemy unit's current field becomes the target, and bPlaced False sends the unit
        // there in AIMovement.
        m.iReserve1 = target.iPosX;
        m.iReserve2 = target.iPosY;
        m.bPlaced = false;
        p.setMmPlanetobjekte(u, m);
    }
}

void AIResourceTargets(AITurn& turn) {
    const int colour = turn.colour;
    const int n = static_cast<int>(turn.enemies.size());
    MakePlanetNaturalStructure(iAktuellerOrt);
    clsPlanet& p = here();
    for (int j = 1; j <= count(colour); ++j) {
        const int u = entryIndex(j, colour);
        MoImobil m = p.mmPlanetobjekte(u);
        // Vehicles seek deposits only while the colour has no enemies here, and persons always do.
        if (m.byteTyp > byteLastPerson && n > 0)
            continue;
        const int r = drawUpTo(10);
        // The draws have a 1 in 10 chance, only for units that have arrived, and only when there
        // are deposits to pick from.
        if (r != 1 || !m.bPlaced || iNaturalStructureCount <= 0)
            continue;
        int best = 1000;
        int choice = 0;
        // This is the best of three random deposits by the sum of the axis distances. From (5, 5),
        // a deposit at (8, 9) is 7 away and one at (2, 4) is 4 away, so the second wins. On a tie
        // the earlier pick stays.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int pick = drawUpTo(iNaturalStructureCount);
            const StructureEntry& e = seNaturalStructure(pick);
            const int d = std::abs(m.iPosY - e.iY) + std::abs(m.iPosX - e.iX);
            if (d < best) {
                best = d;
                choice = e.iIndex;
            }
        }
        const MoImobil deposit = p.mmPlanetobjekte(choice);
        m.iReserve1 = deposit.iPosX;
        m.iReserve2 = deposit.iPosY;
        m.bPlaced = false;
        p.setMmPlanetobjekte(u, m);
    }
}

void AIRangedAttacks(AITurn& turn) {
    const int colour = turn.colour;
    const int n = static_cast<int>(turn.enemies.size());
    for (int j = 1; j <= count(colour); ++j) {
        const int u = entryIndex(j, colour);
        if (here().mmPlanetobjekte(u).byteTyp == 0)
            continue;
        // The unit is selected before the radar reads it, so GetFromIIndexAktuell sees this unit.
        select(u);
        // One radar serves every location for the whole turn, and it is made on first use.
        if (!turn.radar)
            turn.radar = std::make_shared<clsRadar>();
        turn.radar->GetFromIIndexAktuell();
        // The radar is loaded even when there are no enemies, but no attack follows.
        if (n == 0)
            continue;
        vb::Integer iX = 0, iY = 0;
        for (int q = 0; q < n; ++q) {
            turn.radar->FindDistanceEnemy(turn.enemies[static_cast<size_t>(q)], iX, iY);
            // A find on both axes ends the search on a coin flip. Otherwise the next enemy colour
            // is tried.
            if (iX != 0 && iY != 0 && drawHalf())
                break;
        }
        if (iX != 0 && iY != 0) {
            const MoImobil m = here().mmPlanetobjekte(u);
            // Radar coordinates have the unit at 5. A find at iX 7 from column 10 attacks column
            // 12.
            modAnalysis::BewegungFernkampf(m.iPosX + iX - 5, m.iPosY + iY - 5, bDisplay);
        }
    }
}

void AIMovement(AITurn& turn) {
    const int colour = turn.colour;
    // The snapshot is rebuilt after ranged attacks, which may have removed records.
    MakePlanetColorStructure(iAktuellerOrt);
    clsPlanet& p = here();
    for (int j = 1; j <= count(colour); ++j) {
        const int u = entryIndex(j, colour);
        {
            const MoImobil m = p.mmPlanetobjekte(u);
            // Only units still on their way (bPlaced False) move.
            if (m.byteTyp == 0 || m.bPlaced)
                continue;
        }
        for (;;) {
            // Steps continue while the unit has points left.
            const int points = p.GetGetankt(u);
            if (points == 0)
                break;
            MoImobil m = p.mmPlanetobjekte(u);
            const int dx = m.iReserve1 - m.iPosX;
            const int dy = m.iReserve2 - m.iPosY;
            // Within one field of the target on both axes the unit counts as arrived. It stops
            // next to the target field rather than on it.
            if (std::abs(dx) >= 2 || std::abs(dy) >= 2) {
                select(u);
                // The direction code is 5 + sgn(dx) + 3 sgn(dy): dx 1 and dy -1 give 3, and dx -1
                // and dy 1 give 7.
                modAnalysis::Bewegung(5 + vb::Sgn(dx) + 3 * vb::Sgn(dy), bDisplay);
                // A step re-places the record under the same index, which clears
                // its target: the unit keeps travelling to the same field.
                MoImobil moved = p.mmPlanetobjekte(u);
                // The same type and colour at index u show that the record is still this unit,
                // since after a fight it may be gone or replaced.
                if (moved.byteTyp == m.byteTyp && moved.byteFarbe == m.byteFarbe) {
                    moved.iReserve1 = m.iReserve1;
                    moved.iReserve2 = m.iReserve2;
                    moved.bPlaced = false;
                    p.setMmPlanetobjekte(u, moved);
                }
                // A step that used no points made no progress, so the loop ends instead of
                // repeating forever.
                if (p.GetGetankt(u) == points)
                    break;
            } else {
                m.bPlaced = true;
                p.setMmPlanetobjekte(u, m);
                break;
            }
        }
    }
}

} // namespace modAI
