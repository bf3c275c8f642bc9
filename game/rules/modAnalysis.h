#pragma once
// modAnalysis: unit orders, movement and combat. Here: the object record's
// constructor, the specialist rule and the cargo filler.
#include "game/world/moImobil.h"

namespace modAnalysis {

// A new record of owner colour and type, manned by crew. For an owned record the crew
// is the person type, + 100 when that person is the type's specialist.
MoImobil mmFill(vb::Byte colour, vb::Byte type, vb::Integer crew);
// True when person is the specialist of object type type.
bool istSpezialist(vb::Integer person, vb::Byte type);
// Fills the eight cargo slots of MM (content c, amount q of slot 1 to 8). A record
// without cargo or an amount beyond the type's slots is reported by message box and
// then left unchanged.
void mmCargoFill(MoImobil& MM, vb::Byte c1, vb::Byte q1, vb::Byte c2, vb::Byte q2, vb::Byte c3, vb::Byte q3,
                 vb::Byte c4, vb::Byte q4, vb::Byte c5, vb::Byte q5, vb::Byte c6, vb::Byte q6, vb::Byte c7,
                 vb::Byte q7, vb::Byte c8, vb::Byte q8);

} // namespace modAnalysis
