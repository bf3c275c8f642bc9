/*
 * Reads up to iMaxNames lines of a text file into names_, cutting long lines, and deals the names
 * out at random. The used_ marks hold one byte per name. A name is marked when handed out, and all
 * marks are cleared once every name is used. Generieren must run before NamenHolen; a list never
 * filled hands out "".
 */
#include "game/world/clsNamesList.h"
#include "game/startup/trace.h"
#include "platform/files/seqfile.h"
#include "platform/vb/runtime.h"

namespace {
const QString kClass = QStringLiteral("clsNamesList");
}

vb::Integer clsNamesList::iAnzahl() const {
    Trace(kClass, QStringLiteral("Get iAnzahl() As Integer"));
    return iAnzahl_;
}

void clsNamesList::Generieren(const QString& sDateiname) {
    Trace(kClass, QStringLiteral("Generieren(") + sDateiname + ')');
    // names_ is sized to the maximum for reading and trimmed to iAnzahl_ at the end.
    names_.ReDim(1, iMaxNames);
    iAnzahl_ = 0;
    used_.ReDim(1, 0);
    shortened_ = 0;
    firstShortened_ = 0;
    const int f = vb::FreeFile();
    vb::Open(sDateiname, vb::OpenMode::Input, f);
    try {
        // A longer file keeps its first 100 names.
        while (!vb::Eof(f) && iAnzahl_ < iMaxNames) {
            iAnzahl_ += 1;
            QString name = vb::LineInput(f);
            if (name.size() > iMaxNameLength) {
                int keep = iMaxNameLength;
                // A cut between the two halves of a surrogate pair would leave half a character.
                // For example, a name whose unit 255 is a high surrogate keeps 254 units.
                if (name.at(keep - 1).isHighSurrogate())
                    --keep;
                name.truncate(keep);
                // shortened_ counts every cut line; firstShortened_ takes only the first one's
                // line number.
                if (shortened_++ == 0)
                    firstShortened_ = iAnzahl_;
            }
            names_(iAnzahl_) = std::move(name);
        }
    } catch (...) {
        // A read that fails leaves an empty list with no shortening recorded.
        vb::Close(f);
        names_.ReDim(1, 0);
        iAnzahl_ = 0;
        shortened_ = 0;
        firstShortened_ = 0;
        throw;
    }
    vb::Close(f);
    names_.ReDimPreserve(1, iAnzahl_);
    used_.ReDim(1, iAnzahl_);
}

QString clsNamesList::NamenHolen() {
    Trace(kClass, QStringLiteral("NamenHolen() As String"));
    if (iAnzahl_ == 0)
        return {};
    vb::Array<vb::Integer> candidates(1, iMaxNames);
    int n = 0;
    for (int i = 1; i <= iAnzahl_; ++i) {
        if (used_(i) == 0) {
            ++n;
            candidates(n) = i;
        }
    }
    // With every name marked, all marks are cleared and every index becomes a candidate again.
    if (n == 0) {
        for (int i = 1; i <= iAnzahl_; ++i) {
            used_(i) = 0;
            candidates(i) = i;
        }
        n = iAnzahl_;
    }
    // Rnd in [0, 1) times n, plus 1, truncated gives 1 to n. For example, n = 4 and Rnd 0.6 give
    // 3.4, which becomes candidate 3.
    const int k = static_cast<int>(vb::Int(vb::Rnd() * n + 1));
    const int index = candidates(k);
    used_(index) = 1;
    return names_(index);
}
