#pragma once
// Conversions between pixels, a container's scale units and twips, and the word
// helpers the pointer help uses on mouse messages. The screen has 15 twips per
// pixel in both directions.
#include <QString>
#include <cstdint>

namespace brimlet {

constexpr int kTwipsPerPixel = 15;

// Scale modes as a container numbers them.
enum ScaleMode : int {
    vbUser = 0,
    vbTwips = 1,
    vbPoints = 2,
    vbPixels = 3,
    vbCharacters = 4,
    vbInches = 5,
    vbMillimeters = 6,
    vbCentimeters = 7
};

// The argument And &HFFFF, 0 to 65535.
std::int32_t lLoWord(std::int32_t value);
// The signed high word, -32768 to 32767.
std::int32_t lHiWord(std::int32_t value);
// The scale mode of a container's scale-unit name (German or English, exact case);
// a name not known counts as pixels.
std::int32_t lScaleModeFromName(const QString& name);
// A pixel count in units of a scale mode (horizontal or vertical); -1 for a user scale.
double dPixelToScale(std::int32_t pixels, int scaleMode, bool horizontal);
// A value in units of a scale mode in twips, rounded halves to even; -1 for a user
// scale. A result beyond the Long range raises the overflow error.
std::int32_t lScaleToTwips(double value, int scaleMode, bool horizontal);

} // namespace brimlet
