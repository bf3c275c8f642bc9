#pragma once
// Launch and landing: the planet screen's Start and Land orders for the selected
// unit. A ferry or a rocket lifts from a planet surface into its own orbit; from an
// orbit (and the space cruiser straight from a surface) a unit travels to another
// planet within its space range; Land takes any unit in an orbit down to the planet
// below. Every refusal is silent.
#include "platform/vb/types.h"

namespace modAnalysis {

// The Start button: in an orbit view LandingDifferent (a ferry to another planet's
// surface, every other unit to another planet's orbit); on a surface a ferry or a
// rocket lifts into its own orbit, every other unit travels to another planet's orbit.
void StartCmd();
// The Land button: a unit in an orbit view lands on the planet below.
void LandCmd();
// bLift True: the selected unit of a planet surface goes to the orbit view's free or
// own-headed field of smallest column, then row (only kinds that may enter space);
// the current location stays the surface. bLift False: the unit in an orbit view
// lands on a random field of its planet; with display the planet becomes the current
// location and the screens are shown.
void LandingSame(bool bLift, bool display);
// The voyage to another planet within the unit's space range (column 4 of its kind x
// 100 on both axes): iVoyageTargets receives the planets in reach in planet order. A
// human who watches picks among several in the "Planet Voyage" list; otherwise the
// first is taken: its orbit view when bToOrbit, else its surface. On arrival the
// destination becomes the current location.
void LandingDifferent(bool bToOrbit, bool display);

} // namespace modAnalysis
