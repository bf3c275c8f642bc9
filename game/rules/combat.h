#pragma once
// Combat: one fight between a unit and the strongest enemy unit on a field.
//
// The unit orders (fight, move, ranged attack, terraforming) show what they did on
// the planet screen and play sounds through UnitOrderScreen: the redraw of one map
// field, the sound of an event, the unit information panel, the action picture and
// the location view. The installed screen does nothing: it is the place where the
// planet screen hooks in (it derives from UnitOrderScreen and installs itself with
// SetUnitOrderScreen). The orders call it only when their display flag is True.
#include "platform/vb/types.h"

namespace modAnalysis {

class UnitOrderScreen {
public:
    virtual ~UnitOrderScreen() = default;
    // Map drawing of field (iX, iY) of the current location: the terrain and rivers
    // (Hintergrund), the shown object and the stack marker (Vordergrund), the cleared
    // foreground drawn again unless bDeleteOnly (ForegroundDisplayAtPosition).
    virtual void Hintergrund(vb::Integer /*iX*/, vb::Integer /*iY*/) {}
    virtual void Vordergrund(vb::Integer /*iX*/, vb::Integer /*iY*/) {}
    virtual void ForegroundDisplayAtPosition(vb::Integer /*iX*/, vb::Integer /*iY*/, bool /*bDeleteOnly*/) {}
    // The sound of object iIndex of location iOrt (1000: the current location), or of
    // a sound code (iSoundExplosion, iSoundFerry, iSoundFrigate). Plays it through
    // the program's sound object (modAnalysis::Sound, soundChoice.h).
    virtual void Sound(vb::Integer iIndex, vb::Integer iOrt);
    // The planet screen's unit information panel for iIndexAktuell.
    virtual void mInfoDarstellen() {}
    // The planet screen's action picture: 0 direct fight, 1 distance fight,
    // 2 terraforming.
    virtual void SetActionPicture(int /*iPicture*/) {}
    // The location view: the objects of field (iX, iY) of location xPlanet.
    virtual void OrtElementeDarstellen(vb::Integer /*iX*/, vb::Integer /*iY*/, vb::Integer /*xPlanet*/,
                                       vb::Integer /*Anzahl*/) {}
};

// The screen the unit orders talk to; nullptr puts the do-nothing one back.
void SetUnitOrderScreen(UnitOrderScreen* screen);
UnitOrderScreen& unitOrderScreen();

// Picture numbers of SetActionPicture.
constexpr int iActionDirectFight = 0;
constexpr int iActionDistanceFight = 1;
constexpr int iActionTerraforming = 2;

// Unit iIndex of location iOrt (1000: the current location) attacks field (iX, iY),
// in melee or, with vFernkampf, at range. The defender is the enemy unit of the
// field with the highest defence (the first in the chain among equals). The loser's
// record is removed (a ranged attacker is never removed); a melee attacker that
// loses also clears the selection. Every fight lowers the relation of the two
// colours by one each way while the attacker's side of it is above -5.
// Returns byteFightNone (no enemy unit on the field), byteFightWon or byteFightLost.
vb::Byte Kampf(vb::Integer iX, vb::Integer iY, vb::Integer iIndex, vb::Integer iOrt, bool bAnzeigen,
               bool vFernkampf);

} // namespace modAnalysis
