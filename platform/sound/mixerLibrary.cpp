/*
 * Builds a table of SDL2 and SDL2_mixer function pointers by opening both libraries at run time
 * and looking each function up by name, then hands it out through OpenMixerLibrary. A table set by
 * a test wins over a mixer file set by a test, which wins over the installed library.
 */
#include "platform/sound/mixerLibrary.h"
#include "platform/sound/wavemix.h"

#include <dlfcn.h>
#include <optional>
#include <string>

namespace wavemix {

namespace {

constexpr const char* kSdlFile = "libSDL2-2.0.so.0";
constexpr const char* kMixerFile = "libSDL2_mixer-2.0.so.0";

std::optional<std::string> g_mixerFile; // set by tests
std::optional<MixerLibrary> g_table;    // set by tests

template <typename Function> bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Stringizing makes each field's name the symbol looked up, and the result is written into load's
// local table.
#define WAVEMIX_RESOLVE(library, name) resolve(library, #name, table.name)

std::optional<MixerLibrary> load(const char* mixerFile) {
    // The mixer is opened only after SDL opens. The lookups stop at the first missing name, and
    // any failure closes both handles again.
    void* sdl = dlopen(kSdlFile, RTLD_NOW | RTLD_LOCAL);
    void* mixer = sdl ? dlopen(mixerFile, RTLD_NOW | RTLD_LOCAL) : nullptr;
    MixerLibrary table{};
    if (mixer && WAVEMIX_RESOLVE(sdl, SDL_SetHintWithPriority) && WAVEMIX_RESOLVE(sdl, SDL_WasInit) &&
        WAVEMIX_RESOLVE(sdl, SDL_InitSubSystem) && WAVEMIX_RESOLVE(sdl, SDL_QuitSubSystem) &&
        WAVEMIX_RESOLVE(sdl, SDL_RWFromFile) && WAVEMIX_RESOLVE(mixer, Mix_OpenAudio) &&
        WAVEMIX_RESOLVE(mixer, Mix_CloseAudio) && WAVEMIX_RESOLVE(mixer, Mix_AllocateChannels) &&
        WAVEMIX_RESOLVE(mixer, Mix_LoadWAV_RW) && WAVEMIX_RESOLVE(mixer, Mix_FreeChunk) &&
        WAVEMIX_RESOLVE(mixer, Mix_PlayChannelTimed) && WAVEMIX_RESOLVE(mixer, Mix_HaltChannel) &&
        WAVEMIX_RESOLVE(mixer, Mix_Playing) && WAVEMIX_RESOLVE(mixer, Mix_Pause) &&
        WAVEMIX_RESOLVE(mixer, Mix_Resume))
        return table;
    if (mixer)
        dlclose(mixer);
    if (sdl)
        dlclose(sdl);
    return std::nullopt;
}

#undef WAVEMIX_RESOLVE

} // namespace

const MixerLibrary* OpenMixerLibrary() {
    static std::optional<MixerLibrary> installed;
    static std::optional<MixerLibrary> named;
    if (g_table)
        return &*g_table;
    if (g_mixerFile) {
        // A named file is loaded afresh on every call, replacing the previous table. The installed
        // library is loaded once and retried only while it keeps failing.
        named = load(g_mixerFile->c_str());
        return named ? &*named : nullptr;
    }
    if (!installed)
        installed = load(kMixerFile);
    return installed ? &*installed : nullptr;
}

void WaveMixSetLibraryTable(const MixerLibrary* table) {
    if (table)
        g_table = *table;
    else
        g_table.reset();
}

void WaveMixSetLibraryFile(const char* file) {
    if (file)
        g_mixerFile = file;
    else
        g_mixerFile.reset();
}

} // namespace wavemix
