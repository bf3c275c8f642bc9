/*
 * Keeps each colour's running points, a 100-slot history per colour and an 8 by 8 share register,
 * building trace text only while tracing is on. SetHistory copies all seven points into the slot
 * after iHistoryPos_. Save writes the position, then for each colour its 100 history values and
 * its points, then the 64 share cells row by row. load reads the same order into a copy, checks
 * it, and replaces this object only once the whole file has been read and closed.
 */
#include "game/world/clsEconomy.h"
#include "game/startup/savedGame.h"
#include "game/startup/trace.h"
#include "platform/files/seqfile.h"
#include "platform/vb/runtime.h"

namespace {
const QString kOwner = QStringLiteral("clsEconomy");
} // namespace

void clsEconomy::setISharesOwner(vb::Integer iIndexShares, vb::Integer iIndexOwner, vb::Integer vData) {
    if (Tracing())
        Trace(kOwner,
              QStringLiteral("Let iSharesOwner(%1, %2 , %3)").arg(iIndexShares).arg(iIndexOwner).arg(vData));
    shares_(iIndexShares, iIndexOwner) = vData;
}

vb::Integer clsEconomy::iSharesOwner(vb::Integer iIndexShares, vb::Integer iIndexOwner) const {
    if (Tracing())
        Trace(kOwner,
              QStringLiteral("Get iSharesOwner(%1, %2)  As Integer").arg(iIndexShares).arg(iIndexOwner));
    const auto& cell = shares_(iIndexShares, iIndexOwner);
    // An unset cell reads 0 just like a written 0; only isShareCellSet tells the two apart.
    return cell ? *cell : vb::Integer(0);
}

bool clsEconomy::isShareCellSet(int iIndexShares, int iIndexOwner) const {
    return shares_(iIndexShares, iIndexOwner).has_value();
}

void clsEconomy::setDRunningTotalPoints(vb::Integer iIndex, double vData) {
    if (Tracing())
        Trace(kOwner,
              QStringLiteral("Let dRunningTotalPoints(ByVal%1, ByRef%2)").arg(iIndex).arg(vb::CStr(vData)));
    points_(iIndex) = vData;
}

double clsEconomy::dRunningTotalPoints(vb::Integer iIndex) const {
    if (Tracing())
        Trace(kOwner, QStringLiteral("Get dRunningTotalPoints(ByVal %1) As Double").arg(iIndex));
    return points_(iIndex);
}

void clsEconomy::SetHistory() {
    if (Tracing())
        Trace(kOwner, QStringLiteral("SetHistory()"));
    // The position advances before the write. From position 100 the next month wraps to slot 1 and
    // zeroes slots 2 to 100, so after a wrap the chart shows only the months recorded since.
    ++iHistoryPos_;
    if (iHistoryPos_ == 101) {
        iHistoryPos_ = 1;
        for (int t = 2; t <= 100; ++t)
            for (int p = 1; p <= 7; ++p)
                dHistory_(t, p) = 0.0;
    }
    for (int p = 1; p <= 7; ++p)
        dHistory_(iHistoryPos_, p) = points_(p);
}

vb::Array<double> clsEconomy::vGetSingleHistory(vb::Integer iColorIndex) const {
    if (Tracing())
        Trace(kOwner, QStringLiteral("vGetSingleHistory(ByVal %1) As Variant").arg(iColorIndex));
    // dHistory_ has only columns 1 to 7, so any other colour raises subscript out of range before
    // the copy.
    if (iColorIndex < 1 || iColorIndex > 7)
        vb::raise(vb::errSubscriptOutOfRange);
    vb::Array<double> h(1, 100);
    for (int t = 1; t <= 100; ++t)
        h(t) = dHistory_(t, iColorIndex);
    return h;
}

void clsEconomy::Save(const QString& smFile) const {
    if (Tracing())
        Trace(kOwner, QStringLiteral("Save(") + smFile + ')');
    const int f = vb::FreeFile();
    vb::Open(modMain::SavedFilePath(smFile), vb::OpenMode::Output, f);
    try {
        vb::Print(f, iHistoryPos_);
        for (int p = 1; p <= 7; ++p) {
            for (int t = 1; t <= 100; ++t)
                vb::Print(f, dHistory_(t, p));
            vb::Print(f, points_(p));
        }
        for (int i = 1; i <= 8; ++i)
            for (int j = 1; j <= 8; ++j) {
                const auto& cell = shares_(i, j);
                if (cell)
                    vb::Print(f, *cell);
                else
                    vb::PrintText(f, QString());
            }
    } catch (...) {
        // On any failure the file number goes to vb::Discard instead of Close, and the error is
        // thrown on.
        vb::Discard(f);
        throw;
    }
    vb::Close(f);
}

void clsEconomy::load(const QString& smFile) {
    if (Tracing())
        Trace(kOwner, QStringLiteral("Load(") + smFile + QStringLiteral(" As String)"));
    const int f = vb::FreeFile();
    vb::Open(modMain::SavedFilePath(smFile), vb::OpenMode::Input, f, modMain::kLargestSavedFile);
    // Read into a copy, so that a file that fails half-way leaves this object as it was.
    clsEconomy read = *this;
    try {
        vb::Input(f, read.iHistoryPos_);
        // A position above 100 would step past slot 101 on the next SetHistory without wrapping,
        // and would then index beyond the history.
        if (read.iHistoryPos_ < 0 || read.iHistoryPos_ > 100)
            vb::raise(vb::errInvalidPropertyValue);
        for (int p = 1; p <= 7; ++p) {
            for (int t = 1; t <= 100; ++t)
                vb::Input(f, read.dHistory_(t, p));
            vb::Input(f, read.points_(p));
        }
        for (int i = 1; i <= 8; ++i)
            for (int j = 1; j <= 8; ++j) {
                const QString line = vb::LineInput(f);
                // A blank line restores an unset cell. Otherwise the text is read as a double and
                // converted with vb::Integer. Text that is not a number raises type mismatch.
                if (line.trimmed().isEmpty()) {
                    read.shares_(i, j).reset();
                } else {
                    bool ok = false;
                    const double v = line.trimmed().toDouble(&ok);
                    if (!ok)
                        vb::raise(vb::errTypeMismatch);
                    read.shares_(i, j) = vb::Integer(v);
                }
            }
        // Data after the 64th share line is refused. That line is read first, so the line number
        // in the error points at it.
        if (!vb::Eof(f)) {
            vb::LineInput(f);
            vb::raise(vb::errInvalidPropertyValue, QStringLiteral("The file goes on after its last value"));
        }
    } catch (const vb::Error& e) {
        const int line = vb::LineNumber(f);
        vb::Discard(f);
        // Running out of data before any line was read means the file is empty, and this is
        // reported with kEmptySavedFile. Every other error keeps its number and description and
        // gets the native path and line as its source.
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
