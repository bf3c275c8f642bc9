// The wave mixer stand-in on SDL2_mixer (dummy audio driver): sessions, waves,
// channels, play requests with loop counts, flushing, freeing and closing.
#include "platform/sound/wavemix.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace wavemix;

namespace {

// A mono 16-bit wave of the given length in milliseconds (a quiet tone).
QByteArray WaveFile(int milliseconds) {
    const int rate = 22050;
    const int samples = rate * milliseconds / 1000;
    QByteArray data;
    QDataStream d(&data, QIODevice::WriteOnly);
    d.setByteOrder(QDataStream::LittleEndian);
    d.writeRawData("RIFF", 4);
    d << quint32(36 + samples * 2);
    d.writeRawData("WAVEfmt ", 8);
    d << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2)
      << quint16(16);
    d.writeRawData("data", 4);
    d << quint32(samples * 2);
    for (int i = 0; i < samples; ++i)
        d << qint16((i % 50) * 100 - 2500);
    return data;
}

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

} // namespace
