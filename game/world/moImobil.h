#pragma once
// MoImobil: the record of one object on a map field: a unit, a city, a trade
// station or an ownerless object of the land (deposit, castle, street). Records are
// copied by value between a planet's table, the orders and the screens, so the whole
// record, its cargo slots too, lives in place: a copy allocates nothing.
#include "platform/vb/array.h"
#include "platform/vb/types.h"

struct MoImobil {
    vb::Integer iReserve1;   // always 0
    vb::Integer iReserve2;   // always 0
    bool bPlaced = false;    // stored on a field at least once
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
