/*
 * Writes and reads the small records of a save file one value per line, through vb::Print and
 * vb::Input on an already open file number. Each Input function reads in exactly the order its
 * Print function writes. The shared trace helper records each call only while bDebug is set, so
 * saving and loading cost no string building otherwise.
 */
#include "game/startup/serialise.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "platform/files/seqfile.h"

namespace modMain {

namespace {

const QString kModule = QStringLiteral("modMain");

// The serialisers run for every record of a saved game: their call text is built
// only while the trace is on.
void trace(const char* name, int iFile, const char* record) {
    if (!bDebug)
        return;
    // The text copies a by-reference signature: trace("bpPrint", 3, "bpm As BytePunkt") gives
    // "bpPrint(ByRef3, ByRef bpm As BytePunkt)".
    Trace(kModule, QString::fromUtf8(name) + QStringLiteral("(ByRef") + QString::number(iFile) +
                       QStringLiteral(", ByRef ") + QString::fromUtf8(record) + ')');
}

} // namespace

void bpPrint(int iFile, const BytePunkt& bpm) {
    trace("bpPrint", iFile, "bpm As BytePunkt");
    vb::Print(iFile, bpm.X);
    vb::Print(iFile, bpm.Y);
}

void bpInput(int iFile, BytePunkt& bpm) {
    trace("bpInput", iFile, "bpm As BytePunkt");
    vb::Input(iFile, bpm.X);
    vb::Input(iFile, bpm.Y);
}

void ipPrint(int iFile, const IntegerPunkt& ipm) {
    trace("ipPrint", iFile, "ipm As IntegerPunkt");
    vb::Print(iFile, ipm.X);
    vb::Print(iFile, ipm.Y);
}

void ipInput(int iFile, IntegerPunkt& ipm) {
    trace("ipInput", iFile, "ipm As IntegerPunkt");
    vb::Input(iFile, ipm.X);
    vb::Input(iFile, ipm.Y);
}

// Size comes before position here, so irInput must read Width and Height first as well.
void irPrint(int iFile, const IntegerRect& irm) {
    trace("irPrint", iFile, "irm As IntegerRect");
    vb::Print(iFile, irm.Width);
    vb::Print(iFile, irm.Height);
    vb::Print(iFile, irm.Left);
    vb::Print(iFile, irm.Top);
}

void irInput(int iFile, IntegerRect& irm) {
    trace("irInput", iFile, "irm As IntegerRect");
    vb::Input(iFile, irm.Width);
    vb::Input(iFile, irm.Height);
    vb::Input(iFile, irm.Left);
    vb::Input(iFile, irm.Top);
}

void mmPrint(int iFile, const MoImobil& MM) {
    trace("mmPrint", iFile, "MM As MoImobil");
    vb::Print(iFile, MM.byteFarbe);
    // All eight amounts are written before all eight cargo entries, not as pairs.
    for (int k = 1; k <= 8; ++k)
        vb::Print(iFile, MM.iCargoAmount(k));
    for (int k = 1; k <= 8; ++k)
        vb::Print(iFile, MM.iCargo(k));
    vb::Print(iFile, MM.iPosX);
    vb::Print(iFile, MM.iPosY);
    vb::Print(iFile, MM.iReserve1);
    vb::Print(iFile, MM.iReserve2);
    vb::Print(iFile, MM.bPlaced);
    vb::Print(iFile, MM.iFlags);
    vb::Print(iFile, MM.Nacher);
    vb::Print(iFile, MM.iCrew);
    vb::Print(iFile, MM.byteTyp);
    vb::Print(iFile, MM.Vorher);
    vb::Print(iFile, MM.byteSpaceRange);
}

// A field read out of mmPrint's order shifts every later value of the file onto the wrong field,
// not only those of this record.
void mmInput(int iFile, MoImobil& MM) {
    trace("mmInput", iFile, "MM As MoImobil");
    vb::Input(iFile, MM.byteFarbe);
    for (int k = 1; k <= 8; ++k)
        vb::Input(iFile, MM.iCargoAmount(k));
    for (int k = 1; k <= 8; ++k)
        vb::Input(iFile, MM.iCargo(k));
    vb::Input(iFile, MM.iPosX);
    vb::Input(iFile, MM.iPosY);
    vb::Input(iFile, MM.iReserve1);
    vb::Input(iFile, MM.iReserve2);
    vb::Input(iFile, MM.bPlaced);
    vb::Input(iFile, MM.iFlags);
    vb::Input(iFile, MM.Nacher);
    vb::Input(iFile, MM.iCrew);
    vb::Input(iFile, MM.byteTyp);
    vb::Input(iFile, MM.Vorher);
    vb::Input(iFile, MM.byteSpaceRange);
}

} // namespace modMain
