// clsRadar: the 9 x 9 window of the computer player around the selected object.
#include "game/world/clsRadar.h"

#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"

using namespace modMain;

namespace {

const QString kOwner = QStringLiteral("clsRadar");
const QString kCrLf = QStringLiteral("\r\n");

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
    const auto& p = Planeten(iAktuellerOrt);
    const MoImobil m = p->mmPlanetobjekte(iIndexAktuell);
    const int x0 = m.iPosX;
    const int y0 = m.iPosY;
    const int r = byteUnitTable(m.byteTyp - 1, 6);
    const int s = p->iPlanetgröße();
    vb::Array2<vb::Byte> cells(1, 9, 1, 9);
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j) {
            const int x = x0 - 5 + i;
            const int y = y0 - 5 + j;
            int cell;
            if (x > s || x < 1 || y > s || y < 1) {
                cell = 9;
            } else {
                cell = 0;
                for (int k = p->iPlanetReferenz(x, y); k != 0;) {
                    const MoImobil o = p->mmPlanetobjekte(k);
                    if (o.byteFarbe != 0)
                        cell = o.byteFarbe;
                    k = o.Nacher;
                }
                if (r < 3 && (i == 1 || i == 9 || j == 1 || j == 9))
                    cell = 8;
                if (r < 2 && (i == 2 || i == 8 || j == 2 || j == 8))
                    cell = 8;
                if (r == 0 && (i == 3 || i == 7 || j == 3 || j == 7))
                    cell = 8;
                if (((i == 4 || i == 6) && j >= 4 && j <= 6) || (i == 5 && (j == 4 || j == 6)))
                    cell = 8;
            }
            cells(i, j) = cell;
        }
    vRadar = cells;
    bRadarFilled = true;
}

void clsRadar::FindDistanceEnemy(vb::Integer imColor, vb::Integer& iX, vb::Integer& iY) {
    const QString callText = QStringLiteral("FindDistanceEnemy(") + QString::number(imColor) +
                             QStringLiteral(", ByRef") + QString::number(iX) + QStringLiteral(", ByRef") +
                             QString::number(iY) + ')';
    Trace(kOwner, callText);
    iX = 0;
    iY = 0;
    if (!bRadarFilled) {
        notFilledMessage(callText);
        iX = -1;
        iY = -1;
        return;
    }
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
