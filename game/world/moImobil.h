#pragma once
// MoImobil: the record of one object on a map field: a unit, a city, a trade
// station or an ownerless object of the land (deposit, castle, street). Records are
// copied by value between a planet's table, the orders and the screens, so the whole
// record, its cargo slots too, lives in place: a copy allocates nothing.
#include "platform/vb/array.h"
#include "platform/vb/types.h"

struct MoImobil {
    // The computer's movement target for the unit: the field (x, y) it heads for
    // while bPlaced is false. Placing a record (a step too) sets bPlaced and so drops
    // the target; the computer sets it again after each step, and sets bPlaced once
    // the unit stands on or next to its target.
    vb::Integer iReserve1;
    vb::Integer iReserve2;
    bool bPlaced = false;
    vb::Integer iPosX;       // field x, 1 to the map side
    vb::Integer iPosY;       // field y
    vb::Integer Vorher;      // previous object of the field; in the first, x * 1000 + y
    vb::Byte byteSpaceRange; // the type's space range, copied when a movable object is placed
    vb::Integer iFlags;      // iFlagMovable, iFlagShown, fuel x 4 in iFuelMask
    vb::Byte byteTyp;        // object-type code when owned, goods code when ownerless
    vb::Byte byteFarbe;      // owner colour 1 to 7, 0 = no owner
    vb::Integer iCrew;       // person type manning it, + 100 for the type's specialist
    vb::Integer Nacher;      // next object of the field, 0 = last
    vb::FixedArray<vb::Integer, 1, 8> iCargo;       // 0 empty, goods code, or 100 + object type
    vb::FixedArray<vb::Integer, 1, 8> iCargoAmount; // 100 = one whole unit

    bool operator==(const MoImobil&) const = default;
};
