#pragma once
// cWaveMix: the game's sound object over the WAVEMIX module. Creating it opens the
// mixer (a failed first try waits 3000 ms and tries again; a second failure is
// reported once); releasing it closes the mixer. Eight channel slots, each with a
// file name and a loop count; every member works on the slot CurrentChannel.
#include "platform/vb/types.h"
#include "platform/vb/variant.h"

#include <QString>
#include <array>

class cWaveMix {
public:
    cWaveMix();
    ~cWaveMix();
    cWaveMix(const cWaveMix&) = delete;
    cWaveMix& operator=(const cWaveMix&) = delete;

    // The channel this object loads, plays and stops, 0 to 7.
    vb::Long CurrentChannel;

    // Plays the wave of the current channel with the slot's loop count.
    void Play();
    // The slot's file name; setting it loads that wave file into the current channel.
    QString FileName() const;
    void setFileName(const QString& AFileName);
    // Stops what plays on the current channel.
    void Quit();
    // The slot's loop count (a Long in a Variant).
    vb::Variant AutoLoop() const;
    void setAutoLoop(const vb::Variant& LoopWave);

private:
    struct Slot {
        vb::Long loops;
        QString fileName;
    };
    const Slot& slot() const;
    Slot& slot();
    std::array<Slot, 8> slots_{};
};
