// The wave mixer stand-in on SDL2_mixer (dummy audio driver): sessions, waves,
// channels, play requests with loop counts, flushing, freeing and closing, and the
// decoded files a session keeps.
#include "platform/sound/mixerLibrary.h"
#include "platform/sound/wavemix.h"
#include "tests/support/waveFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <vector>

using namespace wavemix;
using testsupport::WaveFile;

namespace {

void putDword(std::int16_t* w, int first, std::int32_t v) {
    w[first] = static_cast<std::int16_t>(v & 0xFFFF);
    w[first + 1] = static_cast<std::int16_t>(static_cast<std::uint32_t>(v) >> 16);
}

MixConfig Config() {
    MixConfig c{};
    c.words[0] = 10;
    putDword(c.words, 1, cfgChannels);
    c.words[3] = 2;
    c.words[4] = 0;
    return c;
}

MixPlayParams PlayRequest(HANDLE mixer, int channel, HANDLE wave, int loops, std::int32_t flags = 0x50000) {
    MixPlayParams p{};
    p.words[0] = 24;
    putDword(p.words, 1, static_cast<std::int32_t>(mixer));
    putDword(p.words, 3, channel);
    putDword(p.words, 5, static_cast<std::int32_t>(wave));
    putDword(p.words, 7, 0);
    putDword(p.words, 9, flags);
    p.words[11] = static_cast<std::int16_t>(loops);
    return p;
}

class WaveMix : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        long_ = write("long.wav", WaveFile(3000));
        short_ = write("short.wav", WaveFile(2000));
        const MixConfig c = Config();
        mixer_ = WaveMixConfigureInit(&c);
        ASSERT_NE(mixer_, 0u);
    }
    void TearDown() override {
        if (mixer_)
            WaveMixCloseSession(mixer_);
        WaveMixSetLibraryFile(nullptr);
    }
    QByteArray write(const char* name, const QByteArray& content) {
        const QString path = dir_.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path.toLocal8Bit();
    }

    QTemporaryDir dir_;
    QByteArray long_, short_;
    HANDLE mixer_ = 0;
};

TEST_F(WaveMix, OneSessionAtATimeAndActivation) {
    const MixConfig c = Config();
    EXPECT_EQ(WaveMixConfigureInit(&c), 0u); // the session is open already
    MixConfig wrong = c;
    wrong.words[0] = 12;
    EXPECT_EQ(WaveMixActivate(mixer_, -1), 0);
    EXPECT_EQ(WaveMixActivate(mixer_ + 1, -1), 1);
    EXPECT_EQ(WaveMixActivate(0, -1), 1);

    EXPECT_EQ(WaveMixCloseSession(mixer_), 0);
    EXPECT_EQ(WaveMixCloseSession(mixer_), 1); // closed: unknown now
    EXPECT_EQ(WaveMixConfigureInit(&wrong), 0u);
    mixer_ = WaveMixConfigureInit(&c);
    EXPECT_NE(mixer_, 0u);
}

TEST_F(WaveMix, AWavePlaysOnItsChannelUntilFlushed) {
    ASSERT_EQ(WaveMixActivate(mixer_, -1), 0);
    const HANDLE wave = WaveMixOpenWave(mixer_, long_.constData(), 0, 0);
    ASSERT_NE(wave, 0u);
    EXPECT_EQ(WaveMixWaveCount(mixer_), 1);
    EXPECT_EQ(WaveMixOpenChannel(mixer_, 0, 0), 0);

    const MixPlayParams p = PlayRequest(mixer_, 0, wave, 0);
    EXPECT_EQ(WaveMixPlay(&p), 0);
    EXPECT_TRUE(WaveMixIsPlaying(mixer_, 0));
    EXPECT_EQ(WaveMixWaveOfChannel(mixer_, 0), wave);

    EXPECT_EQ(WaveMixFlushChannel(mixer_, 0, 0), 0);
    EXPECT_FALSE(WaveMixIsPlaying(mixer_, 0));
}

TEST_F(WaveMix, ANewWaveOnTheChannelReplacesTheOneThatPlays) {
    const HANDLE first = WaveMixOpenWave(mixer_, long_.constData(), 0, 0);
    const HANDLE second = WaveMixOpenWave(mixer_, short_.constData(), 0, 0);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, first);
    WaveMixOpenChannel(mixer_, 3, 0);
    MixPlayParams p = PlayRequest(mixer_, 3, first, -1); // until flushed
    ASSERT_EQ(WaveMixPlay(&p), 0);
    EXPECT_EQ(WaveMixLoopsOfChannel(mixer_, 3), -1);
    p = PlayRequest(mixer_, 3, second, 2);
    ASSERT_EQ(WaveMixPlay(&p), 0);
    EXPECT_EQ(WaveMixWaveOfChannel(mixer_, 3), second);
    EXPECT_EQ(WaveMixLoopsOfChannel(mixer_, 3), 2);
    EXPECT_TRUE(WaveMixIsPlaying(mixer_, 3));

    // Freeing the wave that plays stops its channel.
    EXPECT_EQ(WaveMixFreeWave(mixer_, second), 0);
    EXPECT_FALSE(WaveMixIsPlaying(mixer_, 3));
    EXPECT_EQ(WaveMixFreeWave(mixer_, second), 1);
    EXPECT_EQ(WaveMixWaveCount(mixer_), 1);
}

TEST_F(WaveMix, RefusalsLeaveEverythingAsItWas) {
    // Paths written with "\" are taken as the file system spells them.
    QByteArray backslashed = long_;
    backslashed.replace('/', '\\');
    EXPECT_NE(WaveMixOpenWave(mixer_, backslashed.constData(), 0, 0), 0u);
    EXPECT_EQ(WaveMixOpenWave(mixer_, "no such file.wav", 0, 0), 0u);
    EXPECT_EQ(WaveMixOpenWave(mixer_, "", 0, 0), 0u);
    EXPECT_EQ(WaveMixOpenWave(0, long_.constData(), 0, 0), 0u);
    const HANDLE wave = WaveMixOpenWave(mixer_, long_.constData(), 0, 0);

    MixPlayParams p = PlayRequest(mixer_, 1, wave, 0);
    EXPECT_EQ(WaveMixPlay(&p), 1); // channel 1 was never opened
    WaveMixOpenChannel(mixer_, 1, 0);
    p = PlayRequest(mixer_, 1, 0, 0);
    EXPECT_EQ(WaveMixPlay(&p), 1); // wave 0: nothing loaded
    p = PlayRequest(mixer_, 1, wave, 0);
    p.words[0] = 22;
    EXPECT_EQ(WaveMixPlay(&p), 1);
    EXPECT_FALSE(WaveMixIsPlaying(mixer_, 1));
    EXPECT_EQ(WaveMixOpenChannel(mixer_, -1, 0), 1);
    EXPECT_EQ(WaveMixOpenChannel(mixer_, 256, 0), 1);
    EXPECT_EQ(WaveMixFlushChannel(mixer_, 200, 0), 1);
}

TEST_F(WaveMix, ClosingStopsAndFreesEverything) {
    const HANDLE wave = WaveMixOpenWave(mixer_, long_.constData(), 0, 0);
    WaveMixOpenChannel(mixer_, 12, 0); // beyond the first eight: more channels
    const MixPlayParams p = PlayRequest(mixer_, 12, wave, 0);
    ASSERT_EQ(WaveMixPlay(&p), 0);
    EXPECT_TRUE(WaveMixIsPlaying(mixer_, 12));
    EXPECT_EQ(WaveMixCloseSession(mixer_), 0);
    EXPECT_FALSE(WaveMixIsPlaying(mixer_, 12));
    EXPECT_EQ(WaveMixWaveCount(mixer_), 0);
    EXPECT_EQ(WaveMixPlay(&p), 1);
    mixer_ = 0;
}

// The sound library is opened when a session starts: without it (or with a library
// that lacks the mixer's functions) no session opens; an open session keeps the
// library it started with, and the library is found again once it is there.
TEST_F(WaveMix, ASessionNeedsTheSoundLibrary) {
    WaveMixSetLibraryFile("libzarnith-no-such-mixer.so.0");
    const HANDLE wave = WaveMixOpenWave(mixer_, long_.constData(), 0, 0);
    ASSERT_NE(wave, 0u);
    EXPECT_EQ(WaveMixOpenChannel(mixer_, 0, 0), 0);
    const MixPlayParams p = PlayRequest(mixer_, 0, wave, 0);
    EXPECT_EQ(WaveMixPlay(&p), 0);
    EXPECT_EQ(WaveMixCloseSession(mixer_), 0);
    mixer_ = 0;

    const MixConfig c = Config();
    for (const char* file :
         {"libzarnith-no-such-mixer.so.0", "libSDL2-2.0.so.0", "/nonexistent/libSDL2_mixer.so"}) {
        WaveMixSetLibraryFile(file);
        EXPECT_EQ(WaveMixConfigureInit(&c), 0u) << file;
        EXPECT_EQ(WaveMixActivate(1, -1), 1) << file;
    }
    WaveMixSetLibraryFile(nullptr);
    mixer_ = WaveMixConfigureInit(&c);
    EXPECT_NE(mixer_, 0u);
}

// What the mixer asked of SDL, seen by a table in front of the library's.
struct Calls {
    int fileOpens = 0;
    int decodes = 0;
    std::map<Mix_Chunk*, Uint32> live; // decoded and not freed, with its size
    std::vector<QByteArray> played;    // the sound of each play, as SDL was given it
    std::map<int, Mix_Chunk*> onChannel;
    int freedWhilePlaying = 0;

    std::size_t liveBytes() const {
        std::size_t bytes = 0;
        for (const auto& [chunk, size] : live)
            bytes += size;
        return bytes;
    }
};

Calls g_calls;
const MixerLibrary* g_library = nullptr;

SDL_RWops* CountingRWFromFile(const char* file, const char* mode) {
    ++g_calls.fileOpens;
    return g_library->SDL_RWFromFile(file, mode);
}
Mix_Chunk* CountingLoad(SDL_RWops* source, int freeSource) {
    Mix_Chunk* chunk = g_library->Mix_LoadWAV_RW(source, freeSource);
    if (chunk) {
        ++g_calls.decodes;
        g_calls.live[chunk] = chunk->alen;
    }
    return chunk;
}
void CountingFree(Mix_Chunk* chunk) {
    for (const auto& [channel, on] : g_calls.onChannel)
        if (on == chunk && g_library->Mix_Playing(channel))
            ++g_calls.freedWhilePlaying;
    g_calls.live.erase(chunk);
    g_library->Mix_FreeChunk(chunk);
}
int CountingPlay(int channel, Mix_Chunk* chunk, int loops, int ticks) {
    g_calls.played.emplace_back(reinterpret_cast<const char*>(chunk->abuf), static_cast<int>(chunk->alen));
    const int played = g_library->Mix_PlayChannelTimed(channel, chunk, loops, ticks);
    if (played >= 0)
        g_calls.onChannel[played] = chunk;
    return played;
}

// The game's way with a sound: open the file, make the channel ready, play; the wave
// is freed when the channel gets its next file.
class DecodedFiles : public WaveMix {
protected:
    void SetUp() override {
        g_calls = {};
        g_library = OpenMixerLibrary();
        ASSERT_NE(g_library, nullptr);
        MixerLibrary counting = *g_library;
        counting.SDL_RWFromFile = CountingRWFromFile;
        counting.Mix_LoadWAV_RW = CountingLoad;
        counting.Mix_FreeChunk = CountingFree;
        counting.Mix_PlayChannelTimed = CountingPlay;
        WaveMixSetLibraryTable(&counting);
        WaveMix::SetUp();
    }
    void TearDown() override {
        WaveMix::TearDown();
        WaveMixSetLibraryTable(nullptr);
        EXPECT_EQ(g_calls.freedWhilePlaying, 0);
    }
    HANDLE play(const QByteArray& file, int channel, int loops = 0) {
        const HANDLE wave = WaveMixOpenWave(mixer_, file.constData(), 0, 0);
        if (wave == 0)
            return 0;
        EXPECT_EQ(WaveMixOpenChannel(mixer_, channel, 0), 0);
        const MixPlayParams p = PlayRequest(mixer_, channel, wave, loops);
        EXPECT_EQ(WaveMixPlay(&p), 0);
        return wave;
    }
    // A sound played and done with, as the game plays one at every fight.
    bool playOnce(const QByteArray& file) {
        const HANDLE wave = play(file, 0);
        return wave != 0 && WaveMixFreeWave(mixer_, wave) == 0;
    }
};

// A sound played again reads nothing but the file's status, whichever way its path is
// written; waves of one file share its decoding, and freeing one stops only its own
// channel.
TEST_F(DecodedFiles, ASoundPlayedAgainIsNotReadAgain) {
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(playOnce(long_));
    QByteArray backslashed = long_;
    backslashed.replace('/', '\\');
    ASSERT_TRUE(playOnce(backslashed));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    const bool relative = playOnce("long.wav");
    QDir::setCurrent(before);
    ASSERT_TRUE(relative);
    EXPECT_EQ(g_calls.fileOpens, 1);
    EXPECT_EQ(g_calls.decodes, 1);
    ASSERT_EQ(g_calls.played.size(), 7u);
    for (const QByteArray& sound : g_calls.played)
        EXPECT_TRUE(sound == g_calls.played.front());

    const HANDLE first = play(long_, 1, -1);
    const HANDLE second = play(long_, 2, -1);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(WaveMixFreeWave(mixer_, first), 0);
    EXPECT_FALSE(WaveMixIsPlaying(mixer_, 1));
    EXPECT_TRUE(WaveMixIsPlaying(mixer_, 2));
    EXPECT_EQ(g_calls.decodes, 1);
    EXPECT_EQ(g_calls.live.size(), 1u);
}

// A file that changed since it was decoded is read again and the new sound plays,
// however it changed; a file that went is missing as any other; a wave opened before
// the change goes on playing the old sound until it is freed.
TEST_F(DecodedFiles, AChangedFileIsReadAgainAndAMissingOneIsMissing) {
    struct Case {
        const char* name;
        void (*change)(const QString& path);
        bool missing;
    };
    static const auto rewrite = [](const QString& path, const QByteArray& content) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(content), content.size());
    };
    static const auto stampOf = [](const QString& path) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        return st;
    };
    static const auto setModified = [](const QString& path, timespec when) {
        const timespec times[2] = {when, when};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    };
    const Case cases[] = {
        {"longer", [](const QString& path) { rewrite(path, WaveFile(2500)); }, false},
        {"same size, later modification time",
         [](const QString& path) {
             timespec later = stampOf(path).st_mtim;
             later.tv_sec += 10;
             rewrite(path, WaveFile(1000, 60));
             setModified(path, later);
         },
         false},
        {"same size and modification time, another file renamed over it",
         [](const QString& path) {
             const QString other = path + QStringLiteral(".new");
             rewrite(other, WaveFile(1000, 60));
             setModified(other, stampOf(path).st_mtim);
             ASSERT_EQ(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()),
                       0);
         },
         false},
        {"removed", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_calls.played.clear();
        const QByteArray file = write("sound.wav", WaveFile(1000));
        const QString path = QFile::decodeName(file);
        ASSERT_TRUE(playOnce(file));
        const HANDLE held = play(file, 1, -1); // goes on through the change
        ASSERT_NE(held, 0u);
        const int decodes = g_calls.decodes;

        c.change(path);
        if (c.missing) {
            EXPECT_EQ(WaveMixOpenWave(mixer_, file.constData(), 0, 0), 0u);
            EXPECT_EQ(WaveMixOpenWave(mixer_, file.constData(), 0, 0), 0u);
            EXPECT_EQ(g_calls.decodes, decodes);
            write("sound.wav", WaveFile(1000, 60)); // there again, with another sound
        }
        ASSERT_TRUE(playOnce(file));
        ASSERT_TRUE(playOnce(file));
        EXPECT_EQ(g_calls.decodes, decodes + 1); // the new sound once
        ASSERT_EQ(g_calls.played.size(), 4u);    // before, held, after, after
        EXPECT_TRUE(g_calls.played[1] == g_calls.played[0]);
        EXPECT_FALSE(g_calls.played[2] == g_calls.played[0]);
        EXPECT_TRUE(g_calls.played[3] == g_calls.played[2]);

        EXPECT_TRUE(WaveMixIsPlaying(mixer_, 1));
        EXPECT_EQ(g_calls.live.size(), 2u);
        EXPECT_EQ(WaveMixFreeWave(mixer_, held), 0);
        EXPECT_EQ(g_calls.live.size(), 1u); // the old sound went with its last wave
        ASSERT_TRUE(QFile::remove(path));
    }
}

// Closing the session frees every decoded file, playing or kept; a new session reads
// its files afresh.
TEST_F(DecodedFiles, ClosingFreesEveryDecodedFile) {
    ASSERT_NE(play(long_, 0, -1), 0u); // still open and playing at the close
    ASSERT_TRUE(playOnce(short_));
    ASSERT_TRUE(playOnce(short_));
    EXPECT_EQ(g_calls.decodes, 2);
    EXPECT_EQ(g_calls.live.size(), 2u);

    EXPECT_EQ(WaveMixCloseSession(mixer_), 0);
    EXPECT_TRUE(g_calls.live.empty());
    const MixConfig c = Config();
    mixer_ = WaveMixConfigureInit(&c);
    ASSERT_NE(mixer_, 0u);
    ASSERT_TRUE(playOnce(short_));
    EXPECT_EQ(g_calls.decodes, 3);
}

// A host that opens ever new files holds a bounded number of them and of their bytes,
// the most recently opened; a wave still open keeps its own sound playing however
// many files come after it.
TEST_F(DecodedFiles, TheKeptFilesAreBounded) {
    const HANDLE held = play(long_, 1, -1);
    ASSERT_NE(held, 0u);
    const std::size_t heldBytes = g_calls.liveBytes();
    struct Case {
        const char* name;
        int files;
        int milliseconds;
    };
    const Case cases[] = {{"many short files", kDecodedFilesKept + 8, 50},
                          {"a few long files", 30, 10000}}; // 30 x 882,000 bytes decoded
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QByteArray> files;
        for (int i = 0; i < c.files; ++i) {
            files.push_back(write(QStringLiteral("%1-%2.wav").arg(c.milliseconds).arg(i).toUtf8().constData(),
                                  WaveFile(c.milliseconds)));
            ASSERT_TRUE(playOnce(files.back()));
            EXPECT_LE(g_calls.live.size(), static_cast<std::size_t>(kDecodedFilesKept) + 1);
            EXPECT_LE(g_calls.liveBytes(), kDecodedBytesKept + heldBytes);
        }
        const int decodes = g_calls.decodes;
        ASSERT_TRUE(playOnce(files.back())); // the latest is kept
        EXPECT_EQ(g_calls.decodes, decodes);
        ASSERT_TRUE(playOnce(files.front())); // the first went
        EXPECT_EQ(g_calls.decodes, decodes + 1);
        EXPECT_TRUE(WaveMixIsPlaying(mixer_, 1));
    }
    EXPECT_EQ(WaveMixFreeWave(mixer_, held), 0);
}

} // namespace
