// The planet file: one value per line, in this order: side s, capacity c, typical
// land, typical-land chance, free-index count; the chain heads (x outer, y inner);
// the surface bytes (x, y, layer 1 to 2 innermost); the c records of the object
// table; the c entries of the free stack; the river list 0 to 4c (X, Y each); the
// trade stations (count, then 55 values each) and the cities (count, then 54 values
// each), both in collection order.
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/savedGame.h"
#include "game/startup/serialise.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "game/world/clssCities.h"
#include "game/world/clssTradeStations.h"
#include "platform/files/seqfile.h"
#include "platform/vb/error.h"

#include <vector>

using namespace modMain;

namespace {

// Names the owner in the trace lines and in the source that load gives to a raised error.
const QString kOwner = QStringLiteral("clsPlanet");

// A file that is read completely but does not describe a sound planet.
struct BadPlanetFile {
    // Text that follows "Line n:" in the message built by read.
    QString reason;
    // One-based line of the planet file that the message points at.
    int line;
};

// Closes the file number when the scope ends, on every path. A file written in full
// is closed by Close itself first, which reports a failure to write its rest.
struct FileCloser {
    // File number taken from vb::FreeFile.
    int f;
    ~FileCloser() { vb::Discard(f); }
};

// Writes one trade station as 55 lines: interest rate, planet, x, y, colour, name and index (7),
// then 19 immobile and 29 mobile values. read takes them back in exactly this order, so a change
// here needs the same change there.
void printStation(int f, clssTradeStations& ts) {
    vb::Print(f, ts.iInterestRatePerCent());
    vb::Print(f, ts.iPlanet);
    vb::Print(f, ts.iX);
    vb::Print(f, ts.iY);
    vb::Print(f, ts.imFarbe);
    vb::Print(f, ts.sName);
    vb::Print(f, ts.iIndex);
    for (int i = 1; i <= 19; ++i)
        vb::Print(f, ts.iImmo(i));
    for (int i = 1; i <= 29; ++i)
        vb::Print(f, ts.iMobil(i));
}

// Writes one city as 54 lines: 8 results and stores, 6 storage values, the trade result, then
// index, planet, x, y, colour and name (21 so far), 12 worker slots, 6 mobile products and 5
// values for each of the three factories. The order must match the city loop in read.
void printCity(int f, const clssCities& c) {
    vb::Print(f, c.iAluminumResult);
    vb::Print(f, c.iCopperResult);
    vb::Print(f, c.iFoodResult);
    vb::Print(f, c.iFoodStorage);
    vb::Print(f, c.iGoldResult);
    vb::Print(f, c.iIronResult);
    vb::Print(f, c.iResourcesResult);
    vb::Print(f, c.iUraniumResult);
    for (int i = 1; i <= 6; ++i)
        vb::Print(f, c.iStorage(i));
    vb::Print(f, c.iTradeResult);
    vb::Print(f, c.iIndex);
    vb::Print(f, c.iPlanet);
    vb::Print(f, c.iX);
    vb::Print(f, c.iY);
    vb::Print(f, c.imFarbe);
    vb::Print(f, c.sName);
    for (int i = 0; i <= 11; ++i)
        vb::Print(f, c.byteExpertAndLand(i));
    for (int i = 1; i <= 6; ++i)
        vb::Print(f, c.byteMobil2Produce(i));
    // For each factory the order is steps, input, input storage, result, result storage, as read
    // expects.
    for (int k = 0; k <= 2; ++k) {
        vb::Print(f, c.iFactorySteps(k));
        vb::Print(f, c.iFactoryInput(k));
        vb::Print(f, c.iFactoryInputStorage(k));
        vb::Print(f, c.iFactoryResult(k));
        vb::Print(f, c.iFactoryResultStorage(k));
    }
}

} // namespace

// Writes the members in the order the file layout fixes. The counts iNumberOfTSs and
// iNumberOfCities must equal the sizes of their collections, because read takes the count and then
// exactly that many entries.
void clsPlanet::Save(const QString& smFile) const {
    Trace(kOwner, QStringLiteral("Save(") + smFile + ')');
    const int f = vb::FreeFile();
    vb::Open(SavedFilePath(smFile), vb::OpenMode::Output, f);
    // Set up after Open, so a failed Open leaves no file number to discard.
    FileCloser closer{f};
    const int s = iPlanetgroesse_;
    const int c = iPlanetobjekteCounterMax_;
    vb::Print(f, iPlanetgroesse_);
    vb::Print(f, iPlanetobjekteCounterMax_);
    vb::Print(f, iTypischesLand_);
    vb::Print(f, iTypischeWahrscheinlichkeit_);
    vb::Print(f, iFreeIndexCount_);
    for (int x = 1; x <= s; ++x)
        for (int y = 1; y <= s; ++y)
            vb::Print(f, iPlanetReferenz_(x, y));
    // iPlanet_ holds layer 1 and layer 2 of each field next to each other, with x outer, so this
    // loop already writes the 2 * s * s bytes in the file's x, y, layer order.
    for (const vb::Byte b : iPlanet_)
        vb::Print(f, b);
    for (int i = 1; i <= c; ++i)
        mmPrint(f, mmPlanetobjekte_(i));
    for (int i = 1; i <= c; ++i)
        vb::Print(f, iFreeIndexStack_(i));
    // The river list has 4c + 1 entries, 0 to 4c, and bpPrint writes each one as its X and Y.
    for (int i = 0; i <= 4 * c; ++i)
        bpPrint(f, iFlussfeld_(i));
    vb::Print(f, iNumberOfTSs);
    for (auto& ts : const_cast<clsPlanet*>(this)->cllTradeStations)
        printStation(f, *ts);
    vb::Print(f, iNumberOfCities);
    for (auto& city : const_cast<clsPlanet*>(this)->cllCities)
        printCity(f, *city);
    vb::Close(f);
}

// Turns a failed read into a raised run-time error that keeps read's error number; its source
// names clsPlanet.load and the file.
void clsPlanet::load(const QString& smFile) {
    QString sError;
    int number = 0;
    if (!read(smFile, sError, number))
        vb::raise(number, sError, kOwner + QStringLiteral(".load(") + smFile + ')');
}

// The same read, but the error number is dropped and the message is returned through sError.
bool clsPlanet::load(const QString& smFile, QString& sError) {
    int number = 0;
    return read(smFile, sError, number);
}

// Parses the whole file into the local planet n and checks every range, then the chains, the free
// stack and the cities and stations against the records. The planet is replaced only at the end,
// so any throw leaves this object as it was.
bool clsPlanet::read(const QString& smFile, QString& sError, int& number) {
    Trace(kOwner, QStringLiteral("load(") + smFile + ')');
    const QString path = SavedFilePath(smFile);
    clsPlanet n; // read completely into a new planet; swapped in only when sound
    const int f = vb::FreeFile();
    // Declared outside the try block, so the file number is discarded after either catch has built
    // its message. Open sits inside the try, so an open failure reaches the vb::Error handler.
    FileCloser closer{f};
    try {
        vb::Open(path, vb::OpenMode::Input, f, kLargestSavedFile);
        // The line reported is vb::LineNumber(f) at the moment of failure, that is, the line of
        // the value just read.
        auto fail = [&](const QString& reason) { throw BadPlanetFile{reason, vb::LineNumber(f)}; };
        // Reads one Integer and refuses it when it lies outside lo to hi. For example, a side of
        // 31 gives "the side 31 is outside 1 to 30".
        auto readInt = [&](int lo, int hi, const char* what) {
            vb::Integer v;
            vb::Input(f, v);
            const int value = v;
            if (value < lo || value > hi)
                fail(QStringLiteral("%1 %2 is outside %3 to %4")
                         .arg(QLatin1String(what))
                         .arg(value)
                         .arg(lo)
                         .arg(hi));
            return value;
        };

        const int s = readInt(1, 30, "the side");
        // The capacity is capped at iMaxObjects, so record indexes stay below the position codes,
        // which start at 1001.
        const int c = readInt(1, iMaxObjects, "the capacity");
        n.iPlanetgroesse_ = s;
        n.iPlanetobjekteCounterMax_ = c;
        // The typical land and its chance are taken as written, with no range check.
        vb::Input(f, n.iTypischesLand_);
        vb::Input(f, n.iTypischeWahrscheinlichkeit_);
        n.iFreeIndexCount_ = readInt(0, c, "the free-index count");

        // All arrays are sized from the header before their contents are read, so the loops below
        // fill fixed bounds.
        n.iPlanetReferenz_.ReDim(1, s, 1, s);
        n.mmPlanetobjekte_.ReDim(1, c);
        n.iFreeIndexStack_.ReDim(1, c);
        n.iPlanet_.assign(static_cast<size_t>(s) * s * 2, vb::Byte());
        n.iFlussfeld_.ReDim(0, 4 * c);

        for (int x = 1; x <= s; ++x)
            for (int y = 1; y <= s; ++y)
                n.iPlanetReferenz_(x, y) = readInt(0, c, "the first object of a field");
        // Even positions hold layer 1, because layer is innermost. A surface byte must be at most
        // 63 (terrain bits plus river mark 32) and its terrain code at most tcRiver. Layer 2 bytes
        // are not checked.
        for (size_t i = 0; i < n.iPlanet_.size(); ++i) {
            vb::Input(f, n.iPlanet_[i]);
            const int b = n.iPlanet_[i];
            if (i % 2 == 0 && (b > 63 || (b & byteTerrainMask) > tcRiver))
                fail(QStringLiteral("the surface byte %1 is no terrain").arg(b));
        }
        // Indexed 1 to c: the line on which each record begins. Chain and free-record errors point
        // there rather than at the current read position.
        std::vector<int> recordLine(static_cast<size_t>(c) + 1);
        for (int i = 1; i <= c; ++i) {
            // The record begins on the line after the last one read. For k = 1 with s = 10 this is
            // 5 + 300 + 1 = 306, as FileLineOfRecord gives.
            recordLine[static_cast<size_t>(i)] = vb::LineNumber(f) + 1;
            MoImobil& m = n.mmPlanetobjekte_(i);
            mmInput(f, m);
            // Vorher is either a predecessor index from 0 to c, or a position code x * 1000 + y
            // with both coordinates on the map. For example, 12005 is field (12, 5) when s is at
            // least 12.
            const bool vorherOk =
                (m.Vorher >= 0 && m.Vorher <= c) ||
                (m.Vorher > 1000 && m.Vorher / 1000 <= s && m.Vorher % 1000 >= 1 && m.Vorher % 1000 <= s);
            // Positions may be 0, because free records hold zeros.
            if (!vorherOk || m.Nacher < 0 || m.Nacher > c || m.iPosX < 0 || m.iPosX > s || m.iPosY < 0 ||
                m.iPosY > s || m.byteFarbe > iColourCount || m.byteTyp > iObjectTypeCount)
                fail(QStringLiteral("object %1 is no sound record").arg(i));
        }
        // All c entries are read; only the first iFreeIndexCount are checked further below.
        for (int i = 1; i <= c; ++i)
            n.iFreeIndexStack_(i) = readInt(0, c, "a free index");
        // River entries are read without checks.
        for (int i = 0; i <= 4 * c; ++i)
            bpInput(f, n.iFlussfeld_(i));

        const int tsCount = readInt(0, c, "the number of trade stations");
        for (int k = 0; k < tsCount; ++k) {
            auto ts = std::make_shared<clssTradeStations>();
            vb::Integer v;
            vb::Input(f, v);
            ts->iInterestRatePerCent(v);
            vb::Input(f, ts->iPlanet);
            vb::Input(f, ts->iX);
            vb::Input(f, ts->iY);
            vb::Input(f, ts->imFarbe);
            // The name takes a whole line, so it may hold commas.
            ts->sName = vb::LineInput(f);
            // The index becomes the collection key. A duplicate is refused before the rest of the
            // entry is read.
            ts->iIndex = readInt(1, c, "the index of a trade station");
            const QString key = QString::number(ts->iIndex);
            if (n.cllTradeStations.Contains(key))
                fail(QStringLiteral("trade station %1 is listed twice").arg(key));
            for (int i = 1; i <= 19; ++i) {
                vb::Input(f, v);
                ts->iImmo(i, v);
            }
            for (int i = 1; i <= 29; ++i) {
                vb::Input(f, v);
                ts->iMobil(i, v);
            }
            n.cllTradeStations.Add(ts, key);
        }
        n.iNumberOfTSs = tsCount;

        const int cityCount = readInt(0, c, "the number of cities");
        for (int k = 0; k < cityCount; ++k) {
            auto city = std::make_shared<clssCities>();
            vb::Integer v;
            vb::Byte b;
            vb::Input(f, city->iAluminumResult);
            vb::Input(f, city->iCopperResult);
            vb::Input(f, city->iFoodResult);
            vb::Input(f, city->iFoodStorage);
            vb::Input(f, city->iGoldResult);
            vb::Input(f, city->iIronResult);
            vb::Input(f, city->iResourcesResult);
            vb::Input(f, city->iUraniumResult);
            for (int i = 1; i <= 6; ++i) {
                vb::Input(f, v);
                city->iStorage(i, v);
            }
            vb::Input(f, city->iTradeResult);
            city->iIndex = readInt(1, c, "the index of a city");
            vb::Input(f, city->iPlanet);
            vb::Input(f, city->iX);
            vb::Input(f, city->iY);
            vb::Input(f, city->imFarbe);
            city->sName = vb::LineInput(f);
            const QString key = QString::number(city->iIndex);
            if (n.cllCities.Contains(key))
                fail(QStringLiteral("city %1 is listed twice").arg(key));
            for (int i = 0; i <= 11; ++i) {
                vb::Input(f, b);
                // Each worker slot must hold 0 to byteLastPerson.
                if (b > byteLastPerson)
                    fail(QStringLiteral("the worker %1 is no person").arg(int(b)));
                city->byteExpertAndLand(i, b);
            }
            for (int i = 1; i <= 6; ++i) {
                vb::Input(f, b);
                city->byteMobil2Produce(i, b);
            }
            for (int i = 0; i <= 2; ++i) {
                vb::Input(f, b);
                city->iFactorySteps(i, b);
                vb::Input(f, v);
                city->iFactoryInput(i, v);
                vb::Input(f, v);
                city->iFactoryInputStorage(i, v);
                vb::Input(f, v);
                city->iFactoryResult(i, v);
                vb::Input(f, v);
                city->iFactoryResultStorage(i, v);
            }
            n.cllCities.Add(city, key);
        }
        n.iNumberOfCities = cityCount;
        // Trailing data is refused. The line given is the first one after the last city.
        if (!vb::Eof(f))
            throw BadPlanetFile{QStringLiteral("the file goes on after the last city"),
                                vb::LineNumber(f) + 1};

        // The chains: each object of a field reachable once, linked both ways.
        std::vector<bool> inUse(static_cast<size_t>(c) + 1, false);
        // Counts the records reached from the chain heads, for the capacity check below.
        int used = 0;
        for (int x = 1; x <= s; ++x)
            for (int y = 1; y <= s; ++y) {
                // The first object of a field must hold the field's position code as its Vorher.
                int prev = x * 1000 + y;
                // A record that is already marked stops the walk as broken. Each record is
                // therefore visited at most once over all fields, so a cyclic Nacher cannot loop
                // forever.
                for (int k = n.iPlanetReferenz_(x, y); k != 0;) {
                    const MoImobil& m = n.mmPlanetobjekte_(k);
                    if (inUse[static_cast<size_t>(k)] || m.Vorher != prev || m.iPosX != x || m.iPosY != y)
                        throw BadPlanetFile{
                            QStringLiteral("the chain of field (%1, %2) is broken at object %3")
                                .arg(x)
                                .arg(y)
                                .arg(k),
                            recordLine[static_cast<size_t>(k)]};
                    inUse[static_cast<size_t>(k)] = true;
                    ++used;
                    prev = k;
                    k = m.Nacher;
                }
            }
        // The free stack: the records not in use, each once.
        const int stackLine = recordLine[static_cast<size_t>(c)] + 28;
        // The stack starts 28 lines after the last record's first line, because each record takes
        // 28 lines.
        std::vector<bool> onStack(static_cast<size_t>(c) + 1, false);
        // Entry i lies on line stackLine + i - 1.
        for (int i = 1; i <= n.iFreeIndexCount_; ++i) {
            const int k = n.iFreeIndexStack_(i);
            // Index 0 is refused within the count, and so is an index reached by a chain or
            // already seen on the stack.
            if (k < 1 || inUse[static_cast<size_t>(k)] || onStack[static_cast<size_t>(k)])
                throw BadPlanetFile{QStringLiteral("the free index %1 is in use or repeated").arg(k),
                                    stackLine + i - 1};
            onStack[static_cast<size_t>(k)] = true;
        }
        // A free record is empty (a removed one keeps only its placed mark): a new
        // object would inherit its flags.
        for (int k = 1; k <= c; ++k) {
            if (inUse[static_cast<size_t>(k)])
                continue;
            // A copy, so the record in n keeps its bPlaced mark while the test ignores it.
            MoImobil m = n.mmPlanetobjekte_(k);
            m.bPlaced = false;
            if (!(m == MoImobil{}))
                throw BadPlanetFile{QStringLiteral("the free object %1 is not empty").arg(k),
                                    recordLine[static_cast<size_t>(k)]};
        }
        if (used + n.iFreeIndexCount_ != c)
            throw BadPlanetFile{QStringLiteral("%1 objects in use and %2 free do not make the capacity %3")
                                    .arg(used)
                                    .arg(n.iFreeIndexCount_.value())
                                    .arg(c),
                                2};
        // Cities and stations: one entry for each city or station record in use.
        for (int k = 1; k <= c; ++k) {
            // Every city or trade station record in use needs an entry under its index.
            if (!inUse[static_cast<size_t>(k)])
                continue;
            const MoImobil& m = n.mmPlanetobjekte_(k);
            const QString key = QString::number(k);
            const bool isStation = m.byteTyp == otTradeStation;
            const bool isCity = m.byteTyp == otCity;
            if ((isStation && !n.cllTradeStations.Contains(key)) || (isCity && !n.cllCities.Contains(key)))
                throw BadPlanetFile{QStringLiteral("object %1 has no city or trade station").arg(k),
                                    recordLine[static_cast<size_t>(k)]};
        }
        // Conversely, every entry must name a record in use of its type, with the same position
        // and colour and a planet of at least 1. Together with the unique keys, this pairs entries
        // and records one to one.
        for (auto& ts : n.cllTradeStations) {
            const MoImobil& m = n.mmPlanetobjekte_(ts->iIndex);
            // iIndex was read within 1 to c, so it names a record of the table.
            if (!inUse[static_cast<size_t>(ts->iIndex.value())] || m.byteTyp != otTradeStation ||
                ts->iX != m.iPosX || ts->iY != m.iPosY || int(ts->imFarbe) != int(m.byteFarbe) ||
                ts->iPlanet < 1)
                throw BadPlanetFile{
                    QStringLiteral("trade station %1 does not match its object").arg(int(ts->iIndex)),
                    recordLine[static_cast<size_t>(ts->iIndex.value())]};
        }
        for (auto& city : n.cllCities) {
            const MoImobil& m = n.mmPlanetobjekte_(city->iIndex);
            if (!inUse[static_cast<size_t>(city->iIndex.value())] || m.byteTyp != otCity ||
                city->iX != m.iPosX || city->iY != m.iPosY || int(city->imFarbe) != int(m.byteFarbe) ||
                city->iPlanet < 1)
                throw BadPlanetFile{
                    QStringLiteral("city %1 does not match its object").arg(int(city->iIndex)),
                    recordLine[static_cast<size_t>(city->iIndex.value())]};
        }
    } catch (const BadPlanetFile& bad) {
        // A file that was read but is not sound is reported as an invalid property value.
        number = vb::errInvalidPropertyValue;
        sError = QStringLiteral("The planet file %1 cannot be loaded.\r\nLine %2: %3.")
                     .arg(vb::NativePath(path))
                     .arg(bad.line)
                     .arg(bad.reason);
        return false;
    } catch (const vb::Error& e) {
        // Errors from Open and Input keep their own run-time number.
        number = e.number();
        const int line = vb::IsOpen(f) ? vb::LineNumber(f) : 0;
        QString reason;
        switch (e.number()) {
        // Reaching the end with no line read means the file is empty.
        case vb::errInputPastEndOfFile:
            reason =
                line == 0 ? QLatin1String(modMain::kEmptySavedFile) : QStringLiteral("the file ends early");
            break;
        case vb::errTypeMismatch:
            reason = QStringLiteral("the value is no number");
            break;
        case vb::errOverflow:
            reason = QStringLiteral("the value is out of range");
            break;
        default:
            reason = e.description().isEmpty() ? vb::errorText(e.number()) : e.description();
        }
        const int shownLine = e.number() == vb::errInputPastEndOfFile && line > 0 ? line + 1 : line;
        // Without a line, the reason stands alone and gets a final period if it lacks one.
        sError = QStringLiteral("The planet file %1 cannot be loaded.\r\n").arg(vb::NativePath(path)) +
                 (shownLine > 0          ? QStringLiteral("Line %1: %2.").arg(shownLine).arg(reason)
                  : reason.endsWith('.') ? reason
                                         : reason + '.');
        return false;
    }
    *this = std::move(n);
    // The move also brought n's chain index, which was never built, so the questions rebuild it
    // from the loaded chains when they are next asked.
    return true;
}
