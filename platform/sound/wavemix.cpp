#include "platform/sound/wavemix.h"
#include "platform/files/seqfile.h"
#include "platform/sound/mixerLibrary.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace wavemix {

namespace {

constexpr int kMaxChannels = 256;

// What tells a file's content apart without reading it. Beside the modification time
// and size, the change time and the file's identity catch a file replaced by another
// that carries the old modification time and size (copied keeping times, renamed
// over it).
struct FileStamp {
    dev_t device;
    ino_t inode;
    off_t size;
    std::int64_t modified;
    std::int64_t modifiedNs;
    std::int64_t changed;
    std::int64_t changedNs;
    bool operator==(const FileStamp&) const = default;
};

// Only a regular file's stamp describes its content (a pipe or a device gives other
// bytes at every read).
std::optional<FileStamp> stampOf(const QByteArray& path) {
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileStamp{st.st_dev,          st.st_ino,         st.st_size,        st.st_mtim.tv_sec,
                     st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
}

// A decoded file, shared by the waves opened from it and the session's store of
// decoded files; freed when the last of them lets go. Mix_FreeChunk stops any channel
// still on the chunk under the audio lock first, so the audio thread never reads a
// freed chunk; the cache itself runs only on the caller's thread.
using Chunk = std::shared_ptr<Mix_Chunk>;

struct Decoded {
    QByteArray path; // absolute, as the file system spells it
    FileStamp stamp;
    Chunk chunk;
};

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
    std::map<HANDLE, Chunk> waves;
    std::map<int, Channel> channels;
    int allocated = 0;
    HANDLE nextWave = 1;
    // The game opens, plays and frees the same few files at every fight: decoding
    // them again each time was a large share of a shown round's time. The most
    // recently opened first.
    std::list<Decoded> decoded;
    std::size_t decodedBytes = 0;

    // The file's decoded sound: the one kept while the file is unchanged, otherwise
    // read and decoded (and kept). nullptr when the file cannot be read as a wave.
    Chunk open(const QByteArray& path) {
        // The stamp is taken before the file is read: a file that changes while it is
        // decoded is decoded again at the next open.
        const std::optional<FileStamp> stamp = stampOf(path);
        const auto kept =
            std::find_if(decoded.begin(), decoded.end(), [&](const Decoded& d) { return d.path == path; });
        if (kept != decoded.end()) {
            if (stamp && kept->stamp == *stamp) {
                decoded.splice(decoded.begin(), decoded, kept);
                return kept->chunk;
            }
            forget(kept); // changed or gone; the waves open on it still have it
        }
        Mix_Chunk* loaded = lib.Mix_LoadWAV_RW(lib.SDL_RWFromFile(path.constData(), "rb"), 1);
        if (!loaded)
            return nullptr;
        Chunk chunk(loaded, lib.Mix_FreeChunk);
        if (stamp) {
            decoded.push_front(Decoded{path, *stamp, chunk});
            decodedBytes += loaded->alen;
            // A host that opens ever new files must not hold them all.
            while (decoded.size() > static_cast<std::size_t>(kDecodedFilesKept) ||
                   decodedBytes > kDecodedBytesKept)
                forget(std::prev(decoded.end()));
        }
        return chunk;
    }

    void forget(std::list<Decoded>::iterator d) {
        decodedBytes -= d->chunk->alen;
        decoded.erase(d);
    }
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
    // Starting audio starts SDL's event subsystem, which would catch SIGINT and SIGTERM
    // to queue a quit event that no one here reads: Ctrl+C, kill and the session
    // manager's TERM would no longer end the program. Above any setting of the user's.
    s->lib.SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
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
    // Absolute, so that a file named from another current folder is another file.
    Chunk chunk = s->open(QDir::current().absoluteFilePath(path).toLocal8Bit());
    if (!chunk)
        return 0;
    const HANDLE wave = s->nextWave++;
    s->waves[wave] = std::move(chunk);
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
    const int played = s->lib.Mix_PlayChannelTimed(channel, w->second.get(), loops < -1 ? -1 : loops, -1);
    return played == channel ? 0 : 1;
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
    s->waves.erase(w);
    return 0;
}

int WaveMixCloseSession(HANDLE mixer) {
    Session* s = find(mixer);
    if (!s)
        return 1;
    s->lib.Mix_HaltChannel(-1);
    s->waves.clear();
    s->decoded.clear();
    s->decodedBytes = 0;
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
