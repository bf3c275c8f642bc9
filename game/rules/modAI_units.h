#pragma once
// modAI: the computer player's unit orders on one location, in the order the turn
// runs them: terraforming, landing and launching, founding, the enemy list, enemy
// targets, resource targets, ranged attacks and movement. Each phase walks the
// colour's entries of the colour summary (modAI_summaries.h), selects the unit in
// iIndexAktuell and gives it the order a human gives on the planet screen, shown
// when bDisplay is True.
//
// A unit's target lives in its record: iReserve1 target x, iReserve2 target y,
// bPlaced target reached (False while the unit travels).
#include "platform/vb/types.h"

#include <memory>
#include <vector>

class clsRadar;

namespace modAI {

// What the phases of one turn share: the colour, the enemy list of the current
// location and the radar, made on first use and kept for the whole turn.
struct AITurn {
    vb::Integer colour;
    std::vector<int> enemies; // colours, ascending
    std::shared_ptr<clsRadar> radar;
};

// Tools build fortresses (1 in 3), settlers streets (2 in 10) or work their field
// (3 in 10). Uses the summary as it stands.
void AITerraforming(AITurn& turn);
// Units that may fly land (1 in 10) or launch (4 in 10); the screens come back to
// the location being played when an order changed it. Uses the summary as it stands.
void AILandAndLaunch(AITurn& turn);
// On a planet, persons found a city (1 in 10) or a trade station (1 in 10).
void AIFounding(AITurn& turn);
// The colours in the game with a relation below 0 from the colour.
void AIEnemyList(AITurn& turn);
// Vehicles pick the field of a random enemy unit of the location.
void AIEnemyTargets(AITurn& turn);
// Arrived units (persons; vehicles while there is no enemy) pick the nearest of three
// random deposits, 1 in 10.
void AIResourceTargets(AITurn& turn);
// Every unit fires at an enemy its radar finds.
void AIRangedAttacks(AITurn& turn);
// Travelling units step toward their target until next to it, out of points or
// blocked.
void AIMovement(AITurn& turn);

} // namespace modAI
