#pragma once
// A small wave mixer in the manner the game's sound wrapper expects: a session (the
// mixer) opened once, waves loaded from wave files, one wave played per channel, a
// channel flushed (what plays there stops), waves freed and the session closed.
// Backed by SDL2_mixer, opened at the first session; tests run it with
// SDL_AUDIODRIVER=dummy.
//
// Handles are 32-bit numbers, 0 meaning none. The two records the caller fills are
// arrays of signed 16-bit halves, packed and little-endian as the caller builds them
// (each 32-bit field is its low half followed by its high half).
#include "platform/export.h"

#include <cstddef>
#include <cstdint>

namespace wavemix {

using HANDLE = std::uint32_t;

// The configuration record, 10 bytes: size (10), flags (32 bits), channel count,
// sampling-rate code.
struct MixConfig {
    std::int16_t words[5];
};
// The play request, 24 bytes: size (24), mixer, channel, wave, notification window,
// flags (each 32 bits), loop count (16 bits).
struct MixPlayParams {
    std::int16_t words[12];
};
static_assert(sizeof(MixConfig) == 10);
static_assert(sizeof(MixPlayParams) == 24);

// Configuration flags (32-bit value). cfgChannels: the channel count field is valid
// (1 mono, 2 stereo); otherwise stereo is used. The sampling-rate code: 0 for
// 22050 Hz, 1 for 11025 Hz, 2 for 44100 Hz.
constexpr std::int32_t cfgChannels = 0x10000;
// Play flags (32-bit value). playReplace: stop what the channel plays before the new
// wave starts; playNow: start at once (the only way this mixer plays, kept for the
// caller's records).
constexpr std::int32_t playReplace = 0x10000;
constexpr std::int32_t playNow = 0x40000;

// Opens the audio output for a new session; 0 when the sound library cannot be
// loaded, no output can be opened or the record is not a configuration record. One session at a time: a
// second call while a session is open returns 0.
PLATFORM_API HANDLE WaveMixConfigureInit(const MixConfig* config);
// activate -1 (true) resumes output, 0 pauses it. 0 on success, 1 for an unknown
// session.
PLATFORM_API int WaveMixActivate(HANDLE mixer, int activate);
// Loads a wave file (the path as the program spells it, UTF-8: vb::NativePath; a
// relative path is taken from the current directory). The wave's handle, or 0 when
// the file cannot be read.
// The session keeps what it decoded: opening a file again that has not changed
// since (same modification and change time, size and identity) reads nothing but
// the file's status.
PLATFORM_API HANDLE WaveMixOpenWave(HANDLE mixer, const char* fileName, std::uint32_t instance,
                                    std::uint32_t flags);
// Makes channel (0 to 255) ready for playing. 0 on success, 1 otherwise.
PLATFORM_API int WaveMixOpenChannel(HANDLE mixer, std::int32_t channel, std::uint32_t flags);
// Plays the wave of the request on its channel, repeated loops more times (-1:
// until flushed). 0 on success; 1 for an unknown session, channel or wave, or a
// record that is not a play request.
PLATFORM_API int WaveMixPlay(const MixPlayParams* params);
// Stops what plays on channel. 0 on success, 1 otherwise.
PLATFORM_API int WaveMixFlushChannel(HANDLE mixer, std::int16_t channel, std::uint32_t flags);
// Frees a loaded wave; a channel playing it stops. 0 on success, 1 otherwise.
PLATFORM_API int WaveMixFreeWave(HANDLE mixer, HANDLE wave);
// The decoded files a session keeps for later opens: at most this many, and this
// many bytes of decoded sound, the least recently opened going first. A wave keeps
// its file's decoding while it is open, whether or not the session still does.
constexpr int kDecodedFilesKept = 32;
constexpr std::size_t kDecodedBytesKept = std::size_t{16} << 20;
// Frees every wave and every decoded file and closes the audio output. 0 on success,
// 1 for an unknown session.
PLATFORM_API int WaveMixCloseSession(HANDLE mixer);

// For tests: the file the mixer library is opened from at the next session (a name
// the loader searches for, or a path); nullptr for the installed library. A session
// already open keeps the library it opened.
PLATFORM_API void WaveMixSetLibraryFile(const char* file);
// For tests: whether channel plays a wave now, and the wave last played on it.
PLATFORM_API bool WaveMixIsPlaying(HANDLE mixer, std::int32_t channel);
PLATFORM_API HANDLE WaveMixWaveOfChannel(HANDLE mixer, std::int32_t channel);
// The loop count of the channel's last play request.
PLATFORM_API int WaveMixLoopsOfChannel(HANDLE mixer, std::int32_t channel);
// The number of waves loaded in the open session.
PLATFORM_API int WaveMixWaveCount(HANDLE mixer);

} // namespace wavemix
