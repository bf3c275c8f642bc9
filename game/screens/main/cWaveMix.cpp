/*
 * Wraps the WAVEMIX procedures for one game sound object. It keeps a file name and a loop count
 * for each channel slot and hands CurrentChannel to each procedure it calls.
 */
#include "game/screens/main/cWaveMix.h"
#include "game/screens/main/WAVEMIX.h"
#include "game/startup/modGeneral.h"
#include "game/startup/trace.h"
#include "platform/ui/services.h"
#include "platform/vb/error.h"

namespace {
const QString kClass = QStringLiteral("cWaveMix");
}

cWaveMix::cWaveMix() {
    Trace(kClass, QStringLiteral("Class_Initialize()"));
    // Only the second failure shows a message. The object is still created, and the WAVEMIX
    // procedures then do nothing.
    if (WAVEMIX::WAVMIX_InitMixer() == 0) {
        modGeneral::Wait(3000);
        if (WAVEMIX::WAVMIX_InitMixer() == 0)
            ui::MsgBox(QStringLiteral("Unable to Initialize WaveMix DLL"), ui::vbExclamation + ui::vbOKOnly,
                       QStringLiteral("WaveMix Error"));
    }
}

cWaveMix::~cWaveMix() {
    Trace(kClass, QStringLiteral("Class_Terminate()"));
    WAVEMIX::WAVMIX_Close();
}

const cWaveMix::Slot& cWaveMix::slot() const {
    const int ch = CurrentChannel.value();
    // A CurrentChannel outside 0 to 7 raises subscript out of range before any WAVEMIX call,
    // although WAVEMIX itself could grow its table.
    if (ch < 0 || ch >= static_cast<int>(slots_.size()))
        vb::raise(vb::errSubscriptOutOfRange);
    return slots_[static_cast<size_t>(ch)];
}

cWaveMix::Slot& cWaveMix::slot() {
    return const_cast<Slot&>(static_cast<const cWaveMix*>(this)->slot());
}

void cWaveMix::Play() {
    Trace(kClass, QStringLiteral("Play()"));
    // Copies are made because WAVMIX_PlayChannel takes its arguments by reference.
    vb::Long channel = CurrentChannel;
    vb::Long loops = slot().loops;
    WAVEMIX::WAVMIX_PlayChannel(channel, loops);
}

QString cWaveMix::FileName() const {
    return slot().fileName;
}

void cWaveMix::setFileName(const QString& AFileName) {
    if (Tracing())
        Trace(kClass, QStringLiteral("FileName(ByVal AFileName As String) ") + AFileName);
    Slot& s = slot();
    // The name is stored before the load, so FileName reports it even when no mixer is open.
    s.fileName = AFileName;
    QString file = s.fileName;
    vb::Long channel = CurrentChannel;
    WAVEMIX::WAVMIX_SetFile(file, channel);
}

void cWaveMix::Quit() {
    Trace(kClass, QStringLiteral("Quit()"));
    // Goes straight to WAVEMIX without slot(), so CurrentChannel is not checked against the eight
    // slots here.
    WAVEMIX::WAVMIX_StopChannel(CurrentChannel);
}

vb::Variant cWaveMix::AutoLoop() const {
    return vb::Variant(slot().loops);
}

void cWaveMix::setAutoLoop(const vb::Variant& LoopWave) {
    slot().loops = LoopWave.toLong();
}
