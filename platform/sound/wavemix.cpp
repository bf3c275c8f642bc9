#include "platform/sound/wavemix.h"
#include "platform/files/seqfile.h"
#include "platform/sound/mixerLibrary.h"

#include <QByteArray>
#include <QString>
#include <map>

namespace wavemix {

namespace {

constexpr int kMaxChannels = 256;

struct Channel {
    bool open = false;
    HANDLE wave = 0; // the wave last played here
    int loops = 0;
};

struct Session {
    explicit Session(const MixerLibrary& library) : lib(library) {}
    const MixerLibrary lib;
    HANDLE handle = 0;
    bool audioSubsystem = false; // this session started SDL's audio
    std::map<HANDLE, Mix_Chunk*> waves;
    std::map<int, Channel> channels;
    int allocated = 0;
    HANDLE nextWave = 1;
};

Session* g_session = nullptr;
HANDLE g_nextSession = 1;

Session* find(HANDLE mixer) {
    return g_session && mixer != 0 && g_session->handle == mixer ? g_session : nullptr;
}

std::int32_t dword(const std::int16_t* words, int first) {
    return static_cast<std::int32_t>(
        static_cast<std::uint16_t>(words[first]) |
        (static_cast<std::uint32_t>(static_cast<std::uint16_t>(words[first + 1])) << 16));
}

// SDL_mixer channels playing the given chunk stop before the chunk goes.
void haltChunk(Session& s, HANDLE wave) {
    for (auto& [number, channel] : s.channels)
        if (channel.wave == wave && number < s.allocated && s.lib.Mix_Playing(number))
            s.lib.Mix_HaltChannel(number);
}

} // namespace

HANDLE WaveMixConfigureInit(const MixConfig* config) {
    if (!config || config->words[0] != static_cast<std::int16_t>(sizeof(MixConfig)) || g_session)
        return 0;
    const std::int32_t flags = dword(config->words, 1);
    int channels = 2;
    if ((flags & cfgChannels) && (config->words[3] == 1 || config->words[3] == 2))
        channels = config->words[3];
    int rate = 22050;
    if (config->words[4] == 1)
        rate = 11025;
    else if (config->words[4] == 2)
        rate = 44100;

    // Without the sound libraries the session fails to open like one without audio
    // output.
    const MixerLibrary* library = OpenMixerLibrary();
    if (!library)
        return 0;
    auto* s = new Session(*library);
    if (!s->lib.SDL_WasInit(SDL_INIT_AUDIO)) {
        if (s->lib.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            delete s;
            return 0;
        }
        s->audioSubsystem = true;
    }
    if (s->lib.Mix_OpenAudio(rate, AUDIO_S16SYS, channels, 1024) != 0) {
        if (s->audioSubsystem)
            s->lib.SDL_QuitSubSystem(SDL_INIT_AUDIO);
        delete s;
        return 0;
    }
    s->allocated = s->lib.Mix_AllocateChannels(8);
    s->handle = g_nextSession++;
    if (g_nextSession == 0)
        g_nextSession = 1;
    g_session = s;
    return s->handle;
}

int WaveMixActivate(HANDLE mixer, int activate) {
    Session* s = find(mixer);
    if (!s)
        return 1;
    if (activate)
        s->lib.Mix_Resume(-1);
    else
        s->lib.Mix_Pause(-1);
    return 0;
}

HANDLE WaveMixOpenWave(HANDLE mixer, const char* fileName, std::uint32_t, std::uint32_t) {
    Session* s = find(mixer);
    if (!s || !fileName)
        return 0;
    const QString path = vb::NativePath(QString::fromLocal8Bit(fileName));
    if (path.isEmpty())
        return 0;
    Mix_Chunk* chunk = s->lib.Mix_LoadWAV_RW(s->lib.SDL_RWFromFile(path.toLocal8Bit().constData(), "rb"), 1);
    if (!chunk)
        return 0;
    const HANDLE wave = s->nextWave++;
    s->waves[wave] = chunk;
    return wave;
}

int WaveMixOpenChannel(HANDLE mixer, std::int32_t channel, std::uint32_t) {
    Session* s = find(mixer);
    if (!s || channel < 0 || channel >= kMaxChannels)
        return 1;
    if (channel >= s->allocated)
        s->allocated = s->lib.Mix_AllocateChannels(channel + 1);
    s->channels[channel].open = true;
    return 0;
}

int WaveMixPlay(const MixPlayParams* params) {
    if (!params || params->words[0] != static_cast<std::int16_t>(sizeof(MixPlayParams)))
        return 1;
    Session* s = find(static_cast<HANDLE>(dword(params->words, 1)));
    if (!s)
        return 1;
    const std::int32_t channel = dword(params->words, 3);
    const HANDLE wave = static_cast<HANDLE>(dword(params->words, 5));
    const std::int32_t flags = dword(params->words, 9);
    const int loops = params->words[11];
    if (channel < 0 || channel >= s->allocated)
        return 1;
    auto c = s->channels.find(channel);
    auto w = s->waves.find(wave);
    if (c == s->channels.end() || !c->second.open || w == s->waves.end())
        return 1;
    if ((flags & playReplace) && s->lib.Mix_Playing(channel))
        s->lib.Mix_HaltChannel(channel);
    c->second.wave = wave;
    c->second.loops = loops;
    return s->lib.Mix_PlayChannelTimed(channel, w->second, loops < -1 ? -1 : loops, -1) == channel ? 0 : 1;
}

int WaveMixFlushChannel(HANDLE mixer, std::int16_t channel, std::uint32_t) {
    Session* s = find(mixer);
    if (!s || channel < 0 || channel >= s->allocated)
        return 1;
    s->lib.Mix_HaltChannel(channel);
    return 0;
}

int WaveMixFreeWave(HANDLE mixer, HANDLE wave) {
    Session* s = find(mixer);
    if (!s)
        return 1;
    auto w = s->waves.find(wave);
    if (w == s->waves.end())
        return 1;
    haltChunk(*s, wave);
    s->lib.Mix_FreeChunk(w->second);
    s->waves.erase(w);
    return 0;
}

int WaveMixCloseSession(HANDLE mixer) {
    Session* s = find(mixer);
    if (!s)
        return 1;
    s->lib.Mix_HaltChannel(-1);
    for (auto& [handle, chunk] : s->waves)
        s->lib.Mix_FreeChunk(chunk);
    s->waves.clear();
    s->lib.Mix_CloseAudio();
    if (s->audioSubsystem)
        s->lib.SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_session = nullptr;
    delete s;
    return 0;
}

bool WaveMixIsPlaying(HANDLE mixer, std::int32_t channel) {
    Session* s = find(mixer);
    return s && channel >= 0 && channel < s->allocated && s->lib.Mix_Playing(channel) != 0;
}

HANDLE WaveMixWaveOfChannel(HANDLE mixer, std::int32_t channel) {
    Session* s = find(mixer);
    if (!s)
        return 0;
    auto c = s->channels.find(channel);
    return c == s->channels.end() ? 0 : c->second.wave;
}

int WaveMixLoopsOfChannel(HANDLE mixer, std::int32_t channel) {
    Session* s = find(mixer);
    if (!s)
        return 0;
    auto c = s->channels.find(channel);
    return c == s->channels.end() ? 0 : c->second.loops;
}

int WaveMixWaveCount(HANDLE mixer) {
    Session* s = find(mixer);
    return s ? static_cast<int>(s->waves.size()) : 0;
}

} // namespace wavemix
