#pragma once
// The map pictures of the planet screen: every terrain, goods, unit and colour picture
// registered with the planet map control, and one picture combination per unit type
// and colour (the colour picture with the unit figure over it). The keys the control
// returns are kept in lPvnPictureSource, lPvnResourceSource, lPvnUnitSource and
// lPvnUnitColoredSource; they are valid only in the control that returned them.
class PelvaneProxy;

namespace modMain {

// Registers the pictures with the planet screen's map control (loading the screen
// when it is not loaded) and overwrites the four key arrays.
void LoadPVNPictureSources();
// The same on a given map control (the planet screen's load handler passes its own).
void LoadPVNPictureSources(const PelvaneProxy& pvn);

} // namespace modMain
