#pragma once
// Planet voyages: the selected unit moves to another location (a planet surface or an
// orbit view, of its own planet or of another one), and may be lost in a nebula on
// the way between two planets.
#include "platform/vb/types.h"

class clsPlanet;

namespace modAnalysis {

// Moves iIndexAktuell of iAktuellerOrt to location target. On a surface the arrival
// field is the first of up to 100 random fields held by nobody or by the current
// colour; in an orbit view it is the free or own-headed field of smallest column,
// then smallest row. A route through a nebula is lost with one chance in three
// ("Space craft destroyed in space fog." for a human player who watches). The
// selection is cleared; the current location is left to the callers. With display
// the fields are redrawn and iIndexAfterVoyage names the arrived unit. True when the
// unit arrived; False when no arrival field was found (nothing changes) or the unit
// was lost.
bool MakePlanetVoyage(vb::Integer target, bool display);

// Whether a craft travelling between locations a and b is lost in a nebula: never
// between a planet and its own orbit; otherwise one draw of one chance in three when
// a nebula, moved 500 units up and left, overlaps the box spanned by the two planets.
bool bFogOnRoute(vb::Integer a, vb::Integer b);

// The planet screen's choice of the "Planet Voyage" list: entry iNummer (from 1) of
// iVoyageTargets is the destination planet; a ferry lands on its surface, every other
// unit goes to its orbit view. On arrival with bDisplay the destination becomes the
// current location, and the planet screen and the location view are loaded and shown.
void PlanetVoyageChosen(vb::Integer iNummer);

// Shared by the voyage and the launch: the arrival field of orbit view O, the free
// or own-headed field of smallest column, then smallest row (false when there is
// none)...
bool OrbitArrivalField(const clsPlanet& O, vb::Integer& x, vb::Integer& y);
// ...and the move of the selected unit's record from one map to field (x, y) of
// another: the selection (iIndexAktuell, iIndexVorher) is cleared, the vacated field
// redrawn when display is set, and the arrived record becomes the shown object of
// its field; index receives its new index. When the destination cannot take it (a
// full object table) the unit is put back on its old field and the result is False.
bool MoveSelectedRecord(clsPlanet& from, clsPlanet& to, vb::Integer x, vb::Integer y, bool display,
                        vb::Integer& index);

} // namespace modAnalysis
