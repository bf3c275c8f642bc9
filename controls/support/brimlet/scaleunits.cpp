/*
 * Converts between pixels, twips and a container's scale units, maps scale-unit names to mode
 * numbers and splits a 32-bit value into words. Every conversion goes through twips at 15 per
 * pixel.
 */
#include "controls/support/brimlet/scaleunits.h"

#include "platform/vb/types.h"

#include <cmath>

namespace brimlet {

std::int32_t lLoWord(std::int32_t value) {
    return value & 0xFFFF;
}

std::int32_t lHiWord(std::int32_t value) {
    // Floor division keeps the sign: 0x00020003 gives 2 and -1 gives -1, where truncation would
    // give 0.
    return static_cast<std::int32_t>(std::floor(value / 65536.0));
}

std::int32_t lScaleModeFromName(const QString& name) {
    if (name == QLatin1String("Benutzer") || name == QLatin1String("User"))
        return vbUser;
    if (name == QLatin1String("Twip"))
        return vbTwips;
    if (name == QLatin1String("Punkt") || name == QLatin1String("Point"))
        return vbPoints;
    if (name == QLatin1String("Pixel"))
        return vbPixels;
    if (name == QLatin1String("Zeichen") || name == QLatin1String("Character"))
        return vbCharacters;
    if (name == QLatin1String("Zoll") || name == QLatin1String("Inch"))
        return vbInches;
    if (name == QLatin1String("Millimeter"))
        return vbMillimeters;
    if (name == QLatin1String("Zentimeter") || name == QLatin1String("Centimeter"))
        return vbCentimeters;
    return vbPixels;
}

// Pixels become twips, and twips become the unit at 1440 per inch, 72 points per inch, 567 per
// centimetre, 56.7 per millimetre, and 120 per character across or 240 down. Example: 10 pixels in
// centimetres is 150 / 567, about 0.265. An unknown mode gives 0.
double dPixelToScale(std::int32_t pixels, int scaleMode, bool horizontal) {
    const double f = kTwipsPerPixel;
    const double p = pixels;
    switch (scaleMode) {
    case vbUser:
        return -1;
    case vbTwips:
        return p * f;
    case vbPoints:
        return p * f / 1440 * 72;
    case vbPixels:
        return p;
    case vbCharacters:
        return horizontal ? p * f / 120 : p * f / 240;
    case vbInches:
        return p * f / 1440;
    case vbMillimeters:
        return p * f / 56.7;
    case vbCentimeters:
        return p * f / 567;
    default:
        return 0;
    }
}

std::int32_t lScaleToTwips(double value, int scaleMode, bool horizontal) {
    double twips = 0;
    switch (scaleMode) {
    case vbUser:
        return -1;
    case vbTwips:
        twips = value;
        break;
    case vbPoints:
        twips = value / 72 * 1440;
        break;
    case vbPixels:
        twips = kTwipsPerPixel * value;
        break;
    case vbCharacters:
        twips = horizontal ? value * 120 : value * 240;
        break;
    case vbInches:
        twips = value * 1440;
        break;
    case vbMillimeters:
        twips = value * 56.7;
        break;
    case vbCentimeters:
        twips = value * 567;
        break;
    default:
        return 0;
    }
    // This is the inverse of dPixelToScale: 2 centimetres gives 1134, and 0.5 millimetre gives
    // 28.35, stored as 28. An unknown mode returns 0 before this line is reached.
    return vb::CLng(twips);
}

} // namespace brimlet
