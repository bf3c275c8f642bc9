#pragma once
// The sound libraries (SDL2_mixer and SDL2), opened when the mixer is first started
// rather than by the loader at program start: SDL2_mixer brings every codec library
// with it, and mapping them all delayed the first window noticeably. The headers give
// the types and constants; the functions are reached through a table.
#include "platform/export.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace wavemix {

// The functions the mixer calls. Older 2.x releases of the library (same file name)
// lack the one-step wave loading and playing calls, so their two-step forms are used.
struct MixerLibrary {
    decltype(&::SDL_SetHintWithPriority) SDL_SetHintWithPriority;
    decltype(&::SDL_WasInit) SDL_WasInit;
    decltype(&::SDL_InitSubSystem) SDL_InitSubSystem;
    decltype(&::SDL_QuitSubSystem) SDL_QuitSubSystem;
    decltype(&::SDL_RWFromFile) SDL_RWFromFile;
    decltype(&::Mix_OpenAudio) Mix_OpenAudio;
    decltype(&::Mix_CloseAudio) Mix_CloseAudio;
    decltype(&::Mix_AllocateChannels) Mix_AllocateChannels;
    decltype(&::Mix_LoadWAV_RW) Mix_LoadWAV_RW;
    decltype(&::Mix_FreeChunk) Mix_FreeChunk;
    decltype(&::Mix_PlayChannelTimed) Mix_PlayChannelTimed;
    decltype(&::Mix_HaltChannel) Mix_HaltChannel;
    decltype(&::Mix_Playing) Mix_Playing;
    decltype(&::Mix_Pause) Mix_Pause;
    decltype(&::Mix_Resume) Mix_Resume;
};

// The table, opening the libraries by their versioned names at the first call (or
// the mixer library from the file WaveMixSetLibraryFile named). nullptr when a library
// or one of the functions cannot be found; the next call tries again. Libraries once
// opened stay open for the rest of the run.
PLATFORM_API const MixerLibrary* OpenMixerLibrary();

// For tests: the table sessions opened from now on call in place of the library's
// (copied when a session opens), so that a test can count what the mixer asks of
// SDL; nullptr puts the library's back.
PLATFORM_API void WaveMixSetLibraryTable(const MixerLibrary* table);

} // namespace wavemix
