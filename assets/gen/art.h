// Single pictures that other generators reuse (the About frames, the rules document).
#pragma once

#include <QImage>

namespace assetgen {

// The keyed 32 x 32 figure of an object type (1 to 30, 38), on the transparent key colour.
QImage unitPicture(int code);

// The opaque 32 x 32 picture of a terrain code (1 to 23).
QImage terrainPicture(int code);

} // namespace assetgen
