#pragma once
// The cargo order: a right click on an object in the location view. An own transport
// opens the cargo dialog and is then unloaded (one unit onto the field, or a share
// of the ticked slots into the own trade station on the field); an own trade station
// opens the station dialog and then gives out one unit or loads the selected
// transport; an own city opens the city screen. Anything else does nothing.
namespace modAnalysis {

// The clicked object is iIndexOrt on field (iKlickX, iKlickY) of iAktuellerOrt.
void CheckIfCargo();

} // namespace modAnalysis
