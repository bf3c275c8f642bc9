#pragma once
// WAVEMIX: the game's use of the wave mixer. One mixer for the process, and a wave
// table of loaded waves indexed by channel from 0 (0: no wave). Every procedure does
// nothing while no mixer is open. The mixer is reached through WaveMixLibrary, the
// platform's mixer unless a test installs another.
#include "platform/sound/wavemix.h"
#include "platform/vb/types.h"

#include <QString>
#include <cstdint>

namespace WAVEMIX {

using wavemix::HANDLE;

// The mixer functions the module calls.
class WaveMixLibrary {
public:
    virtual ~WaveMixLibrary() = default;
    virtual HANDLE ConfigureInit(const wavemix::MixConfig* config) {
        return wavemix::WaveMixConfigureInit(config);
    }
    virtual int Activate(HANDLE mixer, int activate) { return wavemix::WaveMixActivate(mixer, activate); }
    virtual HANDLE OpenWave(HANDLE mixer, const char* file, std::uint32_t instance, std::uint32_t flags) {
        return wavemix::WaveMixOpenWave(mixer, file, instance, flags);
    }
    virtual int OpenChannel(HANDLE mixer, std::int32_t channel, std::uint32_t flags) {
        return wavemix::WaveMixOpenChannel(mixer, channel, flags);
    }
    virtual int Play(const wavemix::MixPlayParams* params) { return wavemix::WaveMixPlay(params); }
    virtual int FlushChannel(HANDLE mixer, std::int16_t channel, std::uint32_t flags) {
        return wavemix::WaveMixFlushChannel(mixer, channel, flags);
    }
    virtual int FreeWave(HANDLE mixer, HANDLE wave) { return wavemix::WaveMixFreeWave(mixer, wave); }
    virtual int CloseSession(HANDLE mixer) { return wavemix::WaveMixCloseSession(mixer); }
};

// The library the module calls; nullptr puts the platform's mixer back.
void SetLibrary(WaveMixLibrary* library);

// Opens and activates the mixer: True (-1) on success, False (0) on failure. Resets
// the wave table to channel 0 only and makes the program folder the current
// directory (the sound requests' "Sounds\..." paths are relative to it).
vb::Integer WAVMIX_InitMixer();
// Loads a wave file into a channel; a wave already there is flushed and freed first.
void WAVMIX_SetFile(QString& file, vb::Long& channel);
// Plays the channel's wave with the loop count (a channel beyond the table: nothing).
void WAVMIX_PlayChannel(vb::Long& channel, vb::Long& loops);
// Stops what plays on the channel.
void WAVMIX_StopChannel(vb::Long channel);
// Flushes and frees every loaded wave and closes the mixer.
void WAVMIX_Close();

// The low and the high 16 bits of a value, each as a signed 16-bit number.
vb::Integer LoWord(vb::Long value);
vb::Integer HiWord(vb::Long value);

// The module's state, for tests: the mixer handle (0: none open) and the wave table.
HANDLE MixerHandle();
int WaveTableUBound();
HANDLE WaveTableEntry(int channel);

} // namespace WAVEMIX
