/*
 * Chooses and plays a wave file for a game event. Sound replaces iOrt 1000 with the current
 * location and maps the three sound codes to fixed names. For an object index it reads the record
 * and takes the name from SoundNameOfType, where persons share "Man" and other types look up
 * sTypeNames. It then points the shared wmSound at the file, creating it if needed, and plays it.
 */
#include "game/rules/soundChoice.h"
#include "game/screens/main/cWaveMix.h"
#include "game/startup/globals.h"
#include "game/startup/trace.h"
#include "game/world/clsPlanet.h"
#include "platform/ui/services.h"

namespace modAnalysis {

using namespace modMain;

QString SoundNameOfType(int byteTyp) {
    if (byteTyp >= 1 && byteTyp <= byteLastPerson)
        return QStringLiteral("Man");
    // A non-person type's name sits iObjectNameBase entries past its type number.
    return sTypeNames(byteTyp + iObjectNameBase);
}

void Sound(vb::Integer& iIndex, vb::Integer& iOrt) {
    if (Tracing())
        Trace(QStringLiteral("modAnalysis"), QStringLiteral("Sound(") + QString::number(iIndex.value()) +
                                                 QStringLiteral(", ") + QString::number(iOrt.value()) + ')');
    // iOrt is taken by reference, so the caller's variable also becomes the current location.
    if (iOrt == 1000)
        iOrt = iAktuellerOrt;
    QString name;
    if (iIndex == 0 || iIndex > 1000) {
        if (iIndex == iSoundExplosion)
            name = QStringLiteral("Explosion");
        else if (iIndex == iSoundFerry)
            name = QStringLiteral("ferry");
        else if (iIndex == iSoundFrigate)
            name = QStringLiteral("frigate");
    } else {
        const MoImobil mm = Planeten(iOrt)->mmPlanetobjekte(iIndex);
        // A record without the movable flag is reported, and its type's sound plays anyway.
        if ((mm.iFlags & iFlagMovable) == 0)
            ui::MsgBox(QStringLiteral("Sound for non movable object should be given out."), ui::vbCritical,
                       QStringLiteral("modAnalysis.Sound()"));
        name = SoundNameOfType(mm.byteTyp);
    }
    if (!wmSound)
        wmSound = std::make_shared<cWaveMix>();
    wmSound->setFileName(QStringLiteral("Sounds\\") + name + QStringLiteral(".wav"));
    wmSound->Play();
}

} // namespace modAnalysis
