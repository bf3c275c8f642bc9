#pragma once
// Redraws of one field of the current location on the planet screen's map control:
// the terrain with the rivers (background), and the shown object of the field with
// the stack marker when the field holds more than one object (foreground). Field
// coordinates count from 1, as in the world model.
#include "platform/vb/types.h"

namespace modAnalysis {

// The terrain picture of field (iX, iY) and, when a river crosses it, every river of
// the planet. A field beyond the surface is refused with a message.
void Hintergrund(vb::Integer iX, vb::Integer iY);
// The shown object of field (iX, iY) and the stack marker; nothing for an empty field.
void Vordergrund(vb::Integer iX, vb::Integer iY);
// Clears the foreground of field (iX, iY) and, unless bDeleteOnly, draws it again as
// Vordergrund does.
void ForegroundDisplayAtPosition(vb::Integer iX, vb::Integer iY, bool bDeleteOnly);

// Every river of the planet of the location ort as lines from field centre to field
// centre on the background (the planet screen's load handler draws them too).
void DrawRivers(vb::Integer ort);

} // namespace modAnalysis
