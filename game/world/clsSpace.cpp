/*
 * Creates, moves, saves and loads the galaxy: nebula rectangles and, for each planet, its place,
 * name, orbit centre, radius, angle and monthly step. Generieren draws the nebulae and lets
 * placePlanets spread the planets. It then makes each planet of size 20 or more a sun, gives the
 * others a centre, and derives radius, angle and step before moving every planet onto its orbit.
 * The planets' sizes are read from Planeten, so those must be set first. PlusMonthTurn advances
 * the angles and recomputes the places. Save writes the fields in the order that load reads them
 * back, and load checks every value before it replaces the galaxy.
 */
#include "game/world/clsSpace.h"
#include "game/startup/globals.h"
#include "game/startup/serialise.h"
#include "game/startup/savedGame.h"
#include "game/startup/trace.h"
#include "game/world/clsNamesList.h"
#include "game/world/clsPlanet.h"
#include "platform/files/seqfile.h"
#include "platform/vb/runtime.h"

#include <cmath>
#include <cstdlib>

using namespace modMain;

namespace {
const QString kOwner = QStringLiteral("clsSpace");
constexpr double kPi = 3.1415927;
// Single-precision full turn: the wrap limit of PlusMonthTurn and the largest angle load accepts.
constexpr float kFullTurn = 6.2831854f;
// Planets lie within 0 to 7000 in both directions: no orbit is wider than the map's
// diagonal, 9900.
constexpr int kLargestOrbit = 12000;
// The largest step Generieren can make is 500 pi. The added 1 keeps that step within load's bound
// after it is computed in double and stored as float.
constexpr float kLargestStep = static_cast<float>(500 * kPi) + 1.0f;

// Distance of two points, converted to Integer with halves to even.
vb::Integer roundedDistance(double dx, double dy) {
    return vb::CInt(std::pow(dx * dx + dy * dy, 0.5));
}

// The point at angle a on the circle of radius r round (cx, cy), each coordinate rounded by CInt.
// Example: r = 100 and a = 0 round (3500, 3500) give (3600, 3500).
IntegerPunkt orbitPosition(double r, double a, double cx, double cy) {
    return {vb::CInt(r * std::cos(a) + cx), vb::CInt(r * std::sin(a) + cy)};
}
} // namespace

QString clsSpace::sNamen(vb::Integer imIndex) const {
    if (Tracing())
        Trace(kOwner, QStringLiteral("sNamen(%1) As String").arg(imIndex));
    return sNamen_(imIndex);
}

void clsSpace::setIPlanetenzahl(vb::Integer vData) {
    Trace(kOwner, QStringLiteral("Let iPlanetenzahl(%1)").arg(vData));
    iPlanetenzahl_ = vData;
}

vb::Integer clsSpace::iPlanetenzahl() const {
    Trace(kOwner, QStringLiteral("Get iPlanetenzahl() As Integer"));
    return iPlanetenzahl_;
}

vb::Integer clsSpace::iNebelzahl() const {
    Trace(kOwner, QStringLiteral("Get iNebelzahl() As Integer"));
    return iNebelzahl_;
}

IntegerRect clsSpace::irNebel(vb::Integer i) const {
    if (Tracing())
        Trace(kOwner, QStringLiteral("Get irNebel(%1) As IntegerRect").arg(i));
    return irNebel_(i);
}

IntegerPunkt clsSpace::ipAllOrt(vb::Integer i) const {
    if (Tracing())
        Trace(kOwner, QStringLiteral("Get ipAllOrt(%1) As IntegerPunkt").arg(i));
    return ipAllOrt_(i);
}

void clsSpace::Generieren(vb::Integer imNebelZahlMax, vb::Integer imPlanetenzahl) {
    Trace(kOwner, QStringLiteral("Generieren(ByVal %1, ByVal %2)").arg(imNebelZahlMax).arg(imPlanetenzahl));
    vb::Randomize();
    setIPlanetenzahl(imPlanetenzahl);
    const int n = imPlanetenzahl;
    // Rnd lies in [0, 1), so this gives 1 to imNebelZahlMax. Example: with a maximum of 5, Rnd =
    // 0.99 gives Int(5.95) = 5.
    iNebelzahl_ = vb::Int(vb::Rnd() * static_cast<float>(imNebelZahlMax.value()) + 1.0f);

    // Every per-planet array is sized before placePlanets fills ipAllOrt_ and sNamen_ and before
    // the orbit loops index them.
    irNebel_.ReDim(1, iNebelzahl_);
    ipAllOrt_.ReDim(1, n);
    sNamen_.ReDim(1, n);
    iZentrum_.ReDim(1, n);
    singleWinkel_.ReDim(1, n);
    iBahnradius_.ReDim(1, n);
    singleWinkelschritt_.ReDim(1, n);

    for (int i = 1; i <= iNebelzahl_; ++i) {
        IntegerRect& r = irNebel_(i);
        // Corners fall within 1 to 8000 and sides within 210 to 3009.
        r.Left = vb::Int(vb::Rnd() * 8000.0f + 1.0f);
        r.Top = vb::Int(vb::Rnd() * 8000.0f + 1.0f);
        r.Width = vb::Int(vb::Rnd() * 2800.0f + 210.0f);
        r.Height = vb::Int(vb::Rnd() * 2800.0f + 210.0f);
    }

    placePlanets();

    // An empty slot of Planeten gets a new clsPlanet, so reading a size never meets a null
    // pointer.
    auto planet = [](int i) -> clsPlanet& {
        if (!Planeten(i))
            Planeten(i) = std::make_shared<clsPlanet>();
        return *Planeten(i);
    };
    for (int i = 1; i <= n; ++i)
        iZentrum_(i) = planet(i).iPlanetgröße() > 19 ? iGalaxyCentre : 0;

    // The bound and the result share one variable: after a sun has been taken, later
    // suns are compared against that sun's number.
    for (int i = 1; i <= n; ++i) {
        if (iZentrum_(i) != 0)
            continue;
        // b starts at iGalaxyCentre, so the first sun closer than 1000 is taken. If none is, b
        // stays iGalaxyCentre and the planet becomes a sun itself. It is then a candidate for the
        // planets handled after it, while unassigned planets (0) never are. Example: sun 3 at
        // distance 800 sets b = 3, and a later sun then counts only at a distance below 3.
        vb::Integer b = iGalaxyCentre;
        for (int j = 1; j <= n; ++j) {
            if (j == i)
                continue;
            const vb::Integer dist =
                roundedDistance(ipAllOrt_(i).X - ipAllOrt_(j).X, ipAllOrt_(i).Y - ipAllOrt_(j).Y);
            if (iZentrum_(j) == iGalaxyCentre && dist < b)
                b = j;
        }
        iZentrum_(i) = b;
    }

    for (int i = 1; i <= n; ++i) {
        const IntegerPunkt p = ipAllOrt_(i);
        if (iZentrum_(i) == iGalaxyCentre) {
            // A sun's radius is measured from (4000, 4000) and a satellite's from its sun's placed
            // point.
            iBahnradius_(i) = roundedDistance(p.Y - 4000, p.X - 4000);
        } else {
            const IntegerPunkt c = ipAllOrt_(iZentrum_(i));
            iBahnradius_(i) = roundedDistance(p.X - c.X, p.Y - c.Y);
        }
        // The angle, in radians from 0 to below 2 pi, is cut to thousandths. Example: Rnd = 0.5
        // gives Int(3141.59) / 1000 = 3.141.
        singleWinkel_(i) = static_cast<float>(vb::Int(2.0 * vb::Rnd() * kPi * 1000.0) / 1000.0);
        // A planet on its centre has no orbit to travel: it keeps its place.
        const vb::Integer size100 = vb::Integer(planet(i).iPlanetgröße()) * 100;
        // The step is size * 100 / radius * pi / 6 per month. Example: size 10 on radius 500 gives
        // 2 * pi / 6, about 1.047.
        singleWinkelschritt_(i) = iBahnradius_(i) == 0
                                      ? 0.0f
                                      : static_cast<float>((size100 / double(iBahnradius_(i))) * (kPi / 6.0));
    }

    // A satellite circles its sun's point as it stands at that moment in this loop. That point has
    // already moved when the sun's index is lower, and is still the placed point when it is
    // higher.
    for (int i = 1; i <= n; ++i) {
        const double r = iBahnradius_(i);
        const double a = singleWinkel_(i);
        if (iZentrum_(i) == iGalaxyCentre) {
            ipAllOrt_(i) = orbitPosition(r, a, 3500, 3500);
        } else {
            const IntegerPunkt c = ipAllOrt_(iZentrum_(i));
            ipAllOrt_(i) = orbitPosition(r, a, c.X, c.Y);
        }
    }
}

// Each point is drawn within d to 6999 - d on both axes. A draw within 3d of 4000 on either axis
// is redrawn, and a draw within d of an earlier planet on either axis also lowers d. With d = 500,
// only 500 to 2500 and 5500 to 6499 remain on each axis. d never drops below 0, since a clash
// needs a distance under d, and at 0 every draw is accepted, so the loop ends.
void clsSpace::placePlanets() {
    if (!NameLists(0))
        NameLists(0) = std::make_shared<clsNamesList>();
    vb::Integer d = 500; // spacing: each clash lowers it, so many planets still fit
    for (int i = 1; i <= iPlanetenzahl_; ++i) {
        for (;;) {
            // Single arithmetic, as for the nebulae: Rnd times an Integer is a Single.
            const float span = static_cast<float>(7000 - 2 * d);
            const float low = static_cast<float>(d.value());
            const int x = static_cast<int>(vb::Int(vb::Rnd() * span + low));
            const int y = static_cast<int>(vb::Int(vb::Rnd() * span + low));
            bool accepted = !(std::abs(4000 - y) < 3 * d || std::abs(4000 - x) < 3 * d);
            for (int j = 1; j < i; ++j) {
                if (std::abs(y - ipAllOrt_(j).Y) < d || std::abs(x - ipAllOrt_(j).X) < d) {
                    --d;
                    accepted = false;
                    break;
                }
            }
            if (accepted) {
                ipAllOrt_(i) = {vb::Integer(x), vb::Integer(y)};
                // A name is taken only for an accepted point, so redrawn points use up no names.
                sNamen_(i) = NameLists(0)->NamenHolen();
                break;
            }
        }
    }
}

void clsSpace::PlusMonthTurn() {
    Trace(kOwner, QStringLiteral("PlusMonthTurn()"));
    const int n = iPlanetenzahl_;
    for (int i = 1; i <= n; ++i) {
        singleWinkel_(i) = singleWinkel_(i) + singleWinkelschritt_(i);
        // Subtracting full turns keeps each angle at most 2 pi. load accepts only steps within 0
        // to kLargestStep, so this loop ends for a loaded galaxy.
        while (singleWinkel_(i) > kFullTurn)
            singleWinkel_(i) = singleWinkel_(i) - kFullTurn;
    }
    // Suns move before satellites, so each satellite circles its sun's new point.
    for (int i = 1; i <= n; ++i)
        if (iZentrum_(i) == iGalaxyCentre)
            ipAllOrt_(i) = orbitPosition(iBahnradius_(i), singleWinkel_(i), 3500, 3500);
    for (int i = 1; i <= n; ++i)
        if (iZentrum_(i) != iGalaxyCentre) {
            const IntegerPunkt c = ipAllOrt_(iZentrum_(i));
            ipAllOrt_(i) = orbitPosition(iBahnradius_(i), singleWinkel_(i), c.X, c.Y);
        }
}

// Values are written in the order load reads them. On an exception the file is discarded and the
// error passed on; it is closed only after a full write.
void clsSpace::Save(const QString& smFile) const {
    Trace(kOwner, QStringLiteral("Save(") + smFile + QStringLiteral(" As String)"));
    const int f = vb::FreeFile();
    vb::Open(modMain::SavedFilePath(smFile), vb::OpenMode::Output, f);
    try {
        vb::Print(f, iNebelzahl_);
        vb::Print(f, iPlanetenzahl_);
        for (int i = 1; i <= iNebelzahl_; ++i)
            irPrint(f, irNebel_(i));
        for (int i = 1; i <= iPlanetenzahl_; ++i)
            ipPrint(f, ipAllOrt_(i));
        for (int i = 1; i <= iPlanetenzahl_; ++i)
            vb::Print(f, sNamen_(i));
        for (int i = 1; i <= iPlanetenzahl_; ++i)
            vb::Print(f, iZentrum_(i));
        for (int i = 1; i <= iPlanetenzahl_; ++i)
            vb::Print(f, iBahnradius_(i));
        for (int i = 1; i <= iPlanetenzahl_; ++i)
            vb::Print(f, singleWinkel_(i));
        for (int i = 1; i <= iPlanetenzahl_; ++i)
            vb::Print(f, singleWinkelschritt_(i));
    } catch (...) {
        vb::Discard(f);
        throw;
    }
    vb::Close(f);
}

void clsSpace::load(const QString& smFile) {
    Trace(kOwner, QStringLiteral("load(") + smFile + QStringLiteral(" As String)"));
    const int f = vb::FreeFile();
    vb::Open(modMain::SavedFilePath(smFile), vb::OpenMode::Input, f, modMain::kLargestSavedFile);
    // Values are read into a separate object and moved into this one only at the end, so a failed
    // read leaves this galaxy unchanged.
    clsSpace read;
    int badLine = 0; // a value found wrong after later lines were read
    try {
        vb::Input(f, read.iNebelzahl_);
        vb::Input(f, read.iPlanetenzahl_);
        const int m = read.iNebelzahl_;
        const int n = read.iPlanetenzahl_;
        // The counts are checked before any array is sized from them.
        if (m < 1 || m > 1000 || n < 1 || n > 30)
            vb::raise(vb::errInvalidPropertyValue);
        read.irNebel_.ReDim(1, m);
        read.ipAllOrt_.ReDim(1, n);
        read.sNamen_.ReDim(1, n);
        read.iZentrum_.ReDim(1, n);
        read.iBahnradius_.ReDim(1, n);
        read.singleWinkel_.ReDim(1, n);
        read.singleWinkelschritt_.ReDim(1, n);
        for (int i = 1; i <= m; ++i)
            irInput(f, read.irNebel_(i));
        for (int i = 1; i <= n; ++i)
            ipInput(f, read.ipAllOrt_(i));
        for (int i = 1; i <= n; ++i)
            vb::Input(f, read.sNamen_(i));
        for (int i = 1; i <= n; ++i) {
            vb::Input(f, read.iZentrum_(i));
            const int c = read.iZentrum_(i);
            if (c != iGalaxyCentre && (c < 1 || c > n))
                vb::raise(vb::errInvalidPropertyValue);
        }
        for (int i = 1; i <= n; ++i) {
            const int c = read.iZentrum_(i);
            // A satellite's centre must be a sun. This is checked after all centres are read, so
            // the failing line is worked back, one value per line. Example: with n = 5 and the
            // reader on the fifth centre line L, planet 2's centre stands on L - 3.
            if (c != iGalaxyCentre && read.iZentrum_(c) != iGalaxyCentre) {
                badLine = vb::LineNumber(f) - n + i;
                vb::raise(vb::errInvalidPropertyValue);
            }
        }
        // The orbits as generation makes them and the months keep them: an angle of
        // one turn at most, a step of at most 500 pi (a side of 30 on a radius of 1),
        // a radius within the map, moons around suns. Anything else would make the
        // month's turn run without end or leave the map's numbers.
        for (int i = 1; i <= n; ++i) {
            vb::Input(f, read.iBahnradius_(i));
            if (read.iBahnradius_(i) < 0 || read.iBahnradius_(i) > kLargestOrbit)
                vb::raise(vb::errInvalidPropertyValue);
        }
        for (int i = 1; i <= n; ++i) {
            vb::Input(f, read.singleWinkel_(i));
            if (!(read.singleWinkel_(i) >= 0.0f && read.singleWinkel_(i) <= kFullTurn))
                vb::raise(vb::errInvalidPropertyValue);
        }
        for (int i = 1; i <= n; ++i) {
            vb::Input(f, read.singleWinkelschritt_(i));
            if (!(read.singleWinkelschritt_(i) >= 0.0f && read.singleWinkelschritt_(i) <= kLargestStep))
                vb::raise(vb::errInvalidPropertyValue);
        }
        // Reading the surplus line moves the line count onto it, so the error names that line.
        if (!vb::Eof(f)) {
            vb::LineInput(f);
            vb::raise(vb::errInvalidPropertyValue, QStringLiteral("The file goes on after its last value"));
        }
    } catch (const vb::Error& e) {
        const int line = badLine ? badLine : vb::LineNumber(f);
        vb::Discard(f);
        // A read past the end with no line read yet means an empty file, which is reported with
        // its own text.
        if (e.number() == vb::errInputPastEndOfFile && line == 0)
            throw vb::Error(e.number(), QLatin1String(modMain::kEmptySavedFile),
                            vb::NativePath(modMain::SavedFilePath(smFile)));
        throw vb::Error(
            e.number(), e.description(),
            QStringLiteral("%1, line %2").arg(vb::NativePath(modMain::SavedFilePath(smFile))).arg(line));
    }
    vb::Close(f);
    *this = std::move(read);
}
