// Sound output: the WAVEMIX module's calls of the mixer (through a recording mixer),
// the cWaveMix object, and the choice of a game event's wave.
#include "game/rules/combat.h"
#include "game/rules/soundChoice.h"
#include "game/screens/main/WAVEMIX.h"
#include "game/screens/main/cWaveMix.h"
#include "platform/vb/error.h"
#include "tests/game/screens/main/mainFixture.h"
#include "tests/support/waveFile.h"

#include <QStringList>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <map>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace modMain;

namespace maintest {
namespace {

// Keeps every call; each opened wave gets the next handle from 100 on.
class RecordingMixer : public WAVEMIX::WaveMixLibrary {
public:
    WAVEMIX::HANDLE ConfigureInit(const wavemix::MixConfig* c) override {
        config = *c;
        log << QStringLiteral("ConfigureInit");
        return mixer;
    }
    int Activate(WAVEMIX::HANDLE m, int a) override {
        log << QStringLiteral("Activate %1 %2").arg(m).arg(a);
        return activation.empty() ? 0 : next(activation);
    }
    WAVEMIX::HANDLE OpenWave(WAVEMIX::HANDLE m, const char* file, std::uint32_t, std::uint32_t) override {
        log << QStringLiteral("OpenWave %1 %2").arg(m).arg(QString::fromLocal8Bit(file));
        return ++wave;
    }
    int OpenChannel(WAVEMIX::HANDLE m, std::int32_t ch, std::uint32_t) override {
        log << QStringLiteral("OpenChannel %1 %2").arg(m).arg(ch);
        return 0;
    }
    int Play(const wavemix::MixPlayParams* p) override {
        played = *p;
        log << QStringLiteral("Play");
        return 0;
    }
    int FlushChannel(WAVEMIX::HANDLE m, std::int16_t ch, std::uint32_t) override {
        log << QStringLiteral("FlushChannel %1 %2").arg(m).arg(ch);
        return 0;
    }
    int FreeWave(WAVEMIX::HANDLE m, WAVEMIX::HANDLE w) override {
        log << QStringLiteral("FreeWave %1 %2").arg(m).arg(w);
        return 0;
    }
    int CloseSession(WAVEMIX::HANDLE m) override {
        log << QStringLiteral("CloseSession %1").arg(m);
        return 0;
    }
    static int next(std::vector<int>& v) {
        const int r = v.front();
        v.erase(v.begin());
        return r;
    }

    WAVEMIX::HANDLE mixer = 7;
    WAVEMIX::HANDLE wave = 99;
    std::vector<int> activation;
    wavemix::MixConfig config{};
    wavemix::MixPlayParams played{};
    QStringList log;
};

class Sound : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        WAVEMIX::SetLibrary(&mixer);
    }
    void TearDown() override {
        MainTest::TearDown(); // releases wmSound, which closes the mixer
        WAVEMIX::WAVMIX_Close();
        WAVEMIX::SetLibrary(nullptr);
    }
    static std::int32_t dword(const std::int16_t* w, int first) {
        return static_cast<std::int32_t>(static_cast<std::uint16_t>(w[first]) |
                                         (std::uint32_t(static_cast<std::uint16_t>(w[first + 1])) << 16));
    }
    RecordingMixer mixer;
};

TEST_F(Sound, CreatingTheObjectOpensTheMixerOnceAndReleasingItClosesIt) {
    {
        cWaveMix wm;
        EXPECT_EQ(mixer.log, (QStringList{"ConfigureInit", "Activate 7 -1"}));
        EXPECT_EQ(WAVEMIX::MixerHandle(), 7u);
        EXPECT_EQ(mixer.config.words[0], 10);
        EXPECT_EQ(dword(mixer.config.words, 1), 65536);
        EXPECT_EQ(mixer.config.words[3], 2);
        EXPECT_EQ(mixer.config.words[4], 0);
        EXPECT_EQ(QDir::currentPath(), QDir(folder->path()).canonicalPath()); // "Sounds\" paths resolve there
        mixer.log.clear();
    }
    EXPECT_EQ(mixer.log, (QStringList{"CloseSession 7"})); // nothing was loaded
    EXPECT_EQ(WAVEMIX::MixerHandle(), 0u);
    EXPECT_TRUE(recorder->boxes.empty());
}

TEST_F(Sound, ASecondLoadOnTheChannelStopsAndFreesTheFirstWave) {
    cWaveMix wm;
    mixer.log.clear();
    wm.setFileName("Sounds\\tank.wav");
    wm.Play();
    wm.setFileName("Sounds\\Explosion.wav");
    wm.Play();
    EXPECT_EQ(mixer.log,
              (QStringList{"OpenWave 7 Sounds\\tank.wav", "OpenChannel 7 0", "Play", "FlushChannel 7 0",
                           "FreeWave 7 100", "OpenWave 7 Sounds\\Explosion.wav", "OpenChannel 7 0", "Play"}));
    EXPECT_EQ(wm.FileName(), "Sounds\\Explosion.wav");

    // The play request: size, mixer, channel, the channel's wave, no window, the play
    // flags and the loop count (AutoLoop never set: 0).
    const auto& p = mixer.played;
    EXPECT_EQ(p.words[0], 24);
    EXPECT_EQ(dword(p.words, 1), 7);
    EXPECT_EQ(dword(p.words, 3), 0);
    EXPECT_EQ(dword(p.words, 5), 101);
    EXPECT_EQ(dword(p.words, 7), 0);
    EXPECT_EQ(dword(p.words, 9), 327680);
    EXPECT_EQ(p.words[11], 0);
}

TEST_F(Sound, ChannelsLoopsAndTheWaveTable) {
    cWaveMix wm;
    wm.setFileName("Sounds\\Man.wav");
    wm.CurrentChannel = 5;
    EXPECT_EQ(wm.FileName(), ""); // each channel has its own slot
    wm.setAutoLoop(vb::Variant(std::int16_t(3)));
    wm.setFileName("Sounds\\city.wav");
    EXPECT_EQ(WAVEMIX::WaveTableUBound(), 5); // grown to channel 5
    EXPECT_EQ(WAVEMIX::WaveTableEntry(0), 100u);
    EXPECT_EQ(WAVEMIX::WaveTableEntry(5), 101u);
    EXPECT_EQ(wm.AutoLoop().toLong(), 3);
    wm.Play();
    EXPECT_EQ(dword(mixer.played.words, 3), 5);
    EXPECT_EQ(mixer.played.words[11], 3);

    // A channel beyond the wave table plays nothing.
    wm.CurrentChannel = 7;
    mixer.log.clear();
    wm.Play();
    EXPECT_TRUE(mixer.log.isEmpty());
    wm.Quit();
    EXPECT_EQ(mixer.log, (QStringList{"FlushChannel 7 7"}));

    // A channel outside the eight slots, and a loop count the request cannot carry.
    wm.CurrentChannel = 8;
    EXPECT_THROW(wm.Play(), vb::Error);
    wm.CurrentChannel = 0;
    wm.setAutoLoop(vb::Variant(std::int32_t(40000)));
    try {
        wm.Play();
        ADD_FAILURE() << "no overflow";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::errOverflow);
    }
}

TEST_F(Sound, ClosingFreesEveryWaveOnceAndASecondCloseDoesNothing) {
    auto wm = std::make_unique<cWaveMix>();
    wm->setFileName("Sounds\\Man.wav");
    wm->CurrentChannel = 2;
    wm->setFileName("Sounds\\city.wav");
    mixer.log.clear();
    wm.reset();
    EXPECT_EQ(mixer.log, (QStringList{"FlushChannel 7 0", "FreeWave 7 100", "FlushChannel 7 2",
                                      "FreeWave 7 101", "CloseSession 7"}));
    mixer.log.clear();
    WAVEMIX::WAVMIX_Close();
    QString file = "Sounds\\Man.wav";
    vb::Long ch(0), loops(0);
    WAVEMIX::WAVMIX_SetFile(file, ch);
    WAVEMIX::WAVMIX_PlayChannel(ch, loops);
    WAVEMIX::WAVMIX_StopChannel(ch);
    EXPECT_TRUE(mixer.log.isEmpty()); // no mixer open: nothing happens
}

TEST_F(Sound, AFailedStartWaitsTriesAgainAndReportsOnce) {
    mixer.activation = {1, 0};
    {
        cWaveMix wm;
        EXPECT_EQ(recorder->sleeps, (std::vector<int>{3000}));
        EXPECT_TRUE(recorder->boxes.empty());
        EXPECT_EQ(WAVEMIX::MixerHandle(), 7u);
    }
    mixer.activation = {1, 1};
    mixer.log.clear();
    cWaveMix wm;
    ASSERT_EQ(recorder->boxes.size(), 1u);
    EXPECT_EQ(recorder->boxes[0].prompt, "Unable to Initialize WaveMix DLL");
    EXPECT_EQ(recorder->boxes[0].title, "WaveMix Error");
    EXPECT_EQ(recorder->boxes[0].buttons, ui::vbExclamation + ui::vbOKOnly);
    EXPECT_EQ(mixer.log, (QStringList{"ConfigureInit", "Activate 7 -1", "CloseSession 7", "ConfigureInit",
                                      "Activate 7 -1", "CloseSession 7"}));
    mixer.log.clear();
    wm.setFileName("Sounds\\Man.wav");
    wm.Play();
    EXPECT_TRUE(mixer.log.isEmpty()); // no mixer: every later operation does nothing
}

TEST_F(Sound, TheHalvesOfA32BitValue) {
    EXPECT_EQ(WAVEMIX::LoWord(vb::Long(65536 * 5 + 7)), 7);
    EXPECT_EQ(WAVEMIX::HiWord(vb::Long(65536 * 5 + 7)), 5);
    EXPECT_EQ(WAVEMIX::LoWord(vb::Long(0xFFFF)), -1);
    EXPECT_EQ(WAVEMIX::HiWord(vb::Long(0xFFFF)), 0);
    // A negative value keeps its high half, so the halves make it again.
    EXPECT_EQ(WAVEMIX::LoWord(vb::Long(-1)), -1);
    EXPECT_EQ(WAVEMIX::HiWord(vb::Long(-1)), -1);
    EXPECT_EQ(WAVEMIX::HiWord(vb::Long(-65536 * 3)), -3);
}

// The game's sound entry on the platform's mixer: with the sound library the mixer
// opens (dummy output); without it the start fails, is tried again after the wait and
// reported once, and every later sound does nothing.
class PlatformSound : public MainTest {
protected:
    void TearDown() override {
        MainTest::TearDown();
        wavemix::WaveMixSetLibraryFile(nullptr);
    }
};

TEST_F(PlatformSound, WithAndWithoutTheSoundLibrary) {
    struct Case {
        const char* libraryFile; // nullptr: the installed library
        bool opens;
    };
    const Case cases[] = {{nullptr, true},
                          {"libzarnith-no-such-mixer.so.0", false},
                          {"libSDL2-2.0.so.0", false}}; // a library without the mixer's functions
    for (const Case& c : cases) {
        SCOPED_TRACE(c.libraryFile ? c.libraryFile : "installed");
        modMain::ResetGameState(); // releases the sound object of the case before
        recorder.emplace();
        wavemix::WaveMixSetLibraryFile(c.libraryFile);
        makeWorld();
        const int tank = put(2, otTank, 3, 3);
        for (int index : {tank, int(iSoundExplosion), tank}) {
            vb::Integer i(index), ort(1);
            EXPECT_NO_THROW(modAnalysis::Sound(i, ort));
        }
        ASSERT_TRUE(wmSound);
        EXPECT_EQ(wmSound->FileName(), "Sounds\\tank.wav");
        EXPECT_EQ(WAVEMIX::MixerHandle() != 0, c.opens);
        if (c.opens) {
            EXPECT_TRUE(recorder->boxes.empty());
            EXPECT_TRUE(recorder->sleeps.empty());
        } else {
            EXPECT_EQ(recorder->sleeps, (std::vector<int>{3000}));
            ASSERT_EQ(recorder->boxes.size(), 1u);
            EXPECT_EQ(recorder->boxes[0].prompt, "Unable to Initialize WaveMix DLL");
            EXPECT_EQ(recorder->boxes[0].title, "WaveMix Error");
            EXPECT_EQ(recorder->boxes[0].buttons, ui::vbExclamation + ui::vbOKOnly);
        }
    }
}

// A fight's sounds on the platform's mixer, in the program folder's Sounds: each file
// is read from the disk once however often it plays.
TEST_F(PlatformSound, AFightReadsEachSoundFileOnce) {
    folder->writeText(QStringLiteral("\\Sounds\\tank.wav"), testsupport::WaveFile(100, 50));
    folder->writeText(QStringLiteral("\\Sounds\\Explosion.wav"), testsupport::WaveFile(100, 90));
    const int watch = inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(
                  watch, QFile::encodeName(folder->file(QStringLiteral("\\Sounds"))).constData(), IN_OPEN),
              0);

    makeWorld();
    const int tank = put(2, otTank, 3, 3);
    for (int shot = 0; shot < 10; ++shot)
        for (int index : {tank, int(iSoundExplosion)}) {
            vb::Integer i(index), ort(1);
            modAnalysis::Sound(i, ort);
        }
    ASSERT_NE(WAVEMIX::MixerHandle(), 0u);
    EXPECT_EQ(wmSound->FileName(), "Sounds\\Explosion.wav");
    EXPECT_NE(WAVEMIX::WaveTableEntry(0), 0u); // the last sound was loaded

    std::map<std::string, int> opens;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0)
                opens[event->name] += 1;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    ::close(watch);
    EXPECT_EQ(opens, (std::map<std::string, int>{{"Explosion.wav", 1}, {"tank.wav", 1}}));
    EXPECT_TRUE(recorder->boxes.empty());
}

// What a process keeps of its own that a library could take over: the disposition of
// every signal and the locale.
struct ProcessState {
    std::vector<std::pair<int, std::uintptr_t>> handlers;
    std::string locale;

    static ProcessState Now() {
        ProcessState state;
        for (int s = 1; s < NSIG; ++s) {
            struct sigaction action {};
            if (::sigaction(s, nullptr, &action) == 0)
                state.handlers.emplace_back(s, reinterpret_cast<std::uintptr_t>(action.sa_handler));
        }
        state.locale = std::setlocale(LC_ALL, nullptr);
        return state;
    }
    bool operator==(const ProcessState&) const = default;
};

// The first sound of a fight starts the sound libraries; the process still ends on
// Ctrl+C and on a TERM from the desktop or kill. Each case runs in a process of its
// own, as a sound library starts only once a process.
TEST_F(PlatformSound, TheFirstSoundLeavesTheProcessItsSignals) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Returns only when the signal did not end the process.
    auto firstSoundThenSignal = [this](int sig) {
        // A shell starts a job in the background with Ctrl+C ignored: the game's own
        // terminal has it at its default.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        const ProcessState before = ProcessState::Now();
        makeWorld();
        vb::Integer tank(put(2, otTank, 3, 3));
        vb::Integer ort(1);
        modAnalysis::Sound(tank, ort);
        if (WAVEMIX::MixerHandle() == 0)
            std::_Exit(2); // no mixer was started: nothing shown
        if (!(ProcessState::Now() == before))
            std::_Exit(3);
        std::raise(sig);
        std::_Exit(4);
    };
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        EXPECT_EXIT(firstSoundThenSignal(sig), ::testing::KilledBySignal(sig), "");
    }
}

// The wave of a game event.
TEST_F(Sound, TheEventChoosesTheWave) {
    makeWorld();
    const int settler = put(1, otSettler, 2, 2);
    const int tank = put(2, otTank, 3, 3);
    const int city = put(1, otCity, 4, 4);
    iAktuellerOrt = 1;

    struct Case {
        int index;
        const char* file;
    };
    const Case cases[] = {{iSoundExplosion, "Sounds\\Explosion.wav"},
                          {iSoundFerry, "Sounds\\ferry.wav"},
                          {iSoundFrigate, "Sounds\\frigate.wav"},
                          {settler, "Sounds\\Man.wav"},
                          {tank, "Sounds\\tank.wav"},
                          {1500, "Sounds\\.wav"}};
    for (const Case& c : cases) {
        vb::Integer index(c.index), ort(1000);
        modAnalysis::Sound(index, ort);
        EXPECT_EQ(ort, 1) << c.file; // 1000 is the current location
        ASSERT_TRUE(wmSound);
        EXPECT_EQ(wmSound->FileName(), c.file);
        EXPECT_EQ(mixer.log.last(), "Play");
    }
    EXPECT_TRUE(recorder->boxes.empty());
    EXPECT_EQ(mixer.log.count("ConfigureInit"), 1); // created once, then reused

    // A record without the movable bit: the message, then its type's sound.
    vb::Integer index(city), ort(1);
    modAnalysis::Sound(index, ort);
    ASSERT_EQ(recorder->boxes.size(), 1u);
    EXPECT_EQ(recorder->boxes[0].prompt, "Sound for non movable object should be given out.");
    EXPECT_EQ(recorder->boxes[0].title, "modAnalysis.Sound()");
    EXPECT_EQ(recorder->boxes[0].buttons, ui::vbCritical);
    EXPECT_EQ(wmSound->FileName(), "Sounds\\city.wav");

    // The unit rules' plain screen plays its sounds here.
    mixer.log.clear();
    modAnalysis::unitOrderScreen().Sound(vb::Integer(iSoundFrigate), vb::Integer(1000));
    EXPECT_EQ(wmSound->FileName(), "Sounds\\frigate.wav");
    EXPECT_EQ(mixer.log.last(), "Play");
}

} // namespace
} // namespace maintest
