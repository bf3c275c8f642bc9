// clsRadar: the 9 x 9 window of the computer player around the selected object.
#include "game/world/clsRadar.h"

#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"

#include <algorithm>
#include <cstdlib>

using namespace modMain;

namespace {

const QString kOwner = QStringLiteral("clsRadar");
const QString kCrLf = QStringLiteral("\r\n");

// Shows the not-filled error with the caller's call text in its title. iRadar and
// FindDistanceEnemy then give -1.
void notFilledMessage(const QString& callText) {
    ui::MsgBox(
        QStringLiteral("vRadar is not intialized.") + kCrLf + QStringLiteral("Call GetFromIIndexAktuell().") +
            kCrLf + QStringLiteral("The function will result") + kCrLf +
            QStringLiteral("with error value -1."),
        ui::vbCritical + ui::vbOKOnly, QStringLiteral("Error in ") + kOwner + QLatin1Char('.') + callText);
}

} // namespace

vb::Integer clsRadar::iRadar(vb::Integer iX, vb::Integer iY) {
    const QString callText = QStringLiteral("Get iRadar(") + QString::number(iX) + QStringLiteral(", ") +
                             QString::number(iY) + QStringLiteral(") As Integer");
    Trace(kOwner, callText);
    // The range check comes first, so bad coordinates get the range message even when the window
    // was never filled.
    if (iX >= 1 && iX <= 9 && iY >= 1 && iY <= 9) {
        if (bRadarFilled)
            return vb::Integer(vRadar(iX, iY));
        notFilledMessage(callText);
        return -1;
    }
    ui::MsgBox(
        QStringLiteral("Parameter is exceeded.") + kCrLf + QStringLiteral("iX and iY allowed from 1 to 9.") +
            kCrLf + QStringLiteral("The function will result") + kCrLf +
            QStringLiteral("with error value -1."),
        ui::vbCritical + ui::vbOKOnly, QStringLiteral("Error in ") + kOwner + QLatin1Char('.') + callText);
    return -1;
}

void clsRadar::GetFromIIndexAktuell() {
    Trace(kOwner, QStringLiteral("GetFromIIndexAktuell()"));
    // Reads the selected object's place (x0, y0) and r, column 6 of its row in byteUnitTable. All
    // 81 cells are then rewritten, so nothing from an earlier object remains.
    const auto& p = Planeten(iAktuellerOrt);
    const MoImobil m = p->mmPlanetobjekte(iIndexAktuell);
    const int x0 = m.iPosX;
    const int y0 = m.iPosY;
    const int r = byteUnitTable(m.byteTyp - 1, 6);
    const int s = p->iPlanetgröße();
    if (!vRadar.isDimensioned())
        vRadar.ReDim(1, 9, 1, 9);
    coloursSeen_ = 0;
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j) {
            const int x = x0 - 5 + i;
            const int y = y0 - 5 + j;
            // Ring d round the centre: the next ring is never shown, rings 2 to 4 only
            // within the object's range; only a shown field's chain is looked at.
            const int d = std::max(std::abs(i - 5), std::abs(j - 5));
            // Off the map wins over hidden. Example with r = 2: the centre and rings 2 and 3 show
            // their owner, while rings 1 and 4 hold 8. With x0 = 1, i = 1 gives x = -3, so that
            // cell holds 9.
            int cell;
            if (x > s || x < 1 || y > s || y < 1)
                cell = 9;
            else if (d == 1 || d > r + 1)
                cell = 8;
            else
                cell = p->byteLastOwner(x, y);
            vRadar(i, j) = cell;
            // Rebuilt with the cells on every fill, this mask lets FindDistanceEnemy skip the scan
            // for an absent colour.
            coloursSeen_ |= 1u << cell;
        }
    bRadarFilled = true;
}

void clsRadar::FindDistanceEnemy(vb::Integer imColor, vb::Integer& iX, vb::Integer& iY) {
    const auto callText = [&] {
        return QStringLiteral("FindDistanceEnemy(") + QString::number(imColor) + QStringLiteral(", ByRef") +
               QString::number(iX) + QStringLiteral(", ByRef") + QString::number(iY) + ')';
    };
    if (Tracing())
        Trace(kOwner, callText());
    if (!bRadarFilled) {
        notFilledMessage(callText());
        iX = -1;
        iY = -1;
        return;
    }
    // (0, 0) means no match, also for a colour outside 0 to 9. Cells start at 1, so iX <= 0 below
    // means nothing found yet.
    iX = 0;
    iY = 0;
    // A colour that no cell holds is not looked for.
    if (imColor < 0 || imColor > 9 || !(coloursSeen_ & (1u << imColor)))
        return;
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j) {
            if (vRadar(i, j) != imColor)
                continue;
            if (iX <= 0) {
                iX = i;
                iY = j;
            } else if (vb::Round(vb::Rnd(), 0) == 1) {
                iX = i;
                iY = j;
            }
        }
}
