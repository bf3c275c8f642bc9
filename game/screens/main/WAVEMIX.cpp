/*
 * Keeps one mixer handle and one wave table for the whole process, and passes every request to the
 * mixer through g_library. WAVMIX_InitMixer must succeed before anything else happens, because
 * every other procedure returns early while g_mixer is 0. WAVMIX_SetFile fills a channel,
 * WAVMIX_PlayChannel plays it, and WAVMIX_Close frees every loaded wave and drops the handle.
 * Handles and counts of 32 bits reach the mixer split into 16-bit words of its parameter blocks.
 */
#include "game/screens/main/WAVEMIX.h"
#include "game/startup/trace.h"
#include "platform/files/seqfile.h"
#include "platform/vb/error.h"

#include <QDir>
#include <vector>

namespace WAVEMIX {

namespace {

// The sound object is a global of the game state and closes the mixer when the
// process releases it, in whatever order the program's statics go: the module's own
// state is therefore never destroyed.
const QString& kModule = *new QString(QStringLiteral("WAVEMIX"));

WaveMixLibrary& g_platformLibrary = *new WaveMixLibrary;
// g_library starts at the platform library, and SetLibrary can point it at another one; the module
// never deletes either.
WaveMixLibrary* g_library = &g_platformLibrary;

HANDLE g_mixer = 0;
// Index 0 always exists and is a channel like any other; a 0 entry means that no wave is loaded
// there.
std::vector<HANDLE>& g_waves = *new std::vector<HANDLE>{0};

// Puts a 32-bit value into two 16-bit halves, the low half first.
void putDword(std::int16_t* words, int first, vb::Long value) {
    // Example: -2 (0xFFFFFFFE) puts -2 in words[first] and -1 in words[first + 1].
    words[first] = LoWord(value).value();
    words[first + 1] = HiWord(value).value();
}

vb::Long asLong(HANDLE h) {
    return vb::Long(static_cast<std::int32_t>(h));
}

} // namespace

void SetLibrary(WaveMixLibrary* library) {
    g_library = library ? library : &g_platformLibrary;
}

vb::Integer LoWord(vb::Long value) {
    return vb::Integer(static_cast<std::int16_t>(static_cast<std::uint32_t>(value.value()) & 0xFFFFu));
}

vb::Integer HiWord(vb::Long value) {
    // The high 16 bits as they stand, so that a negative value survives the split.
    return vb::Integer(static_cast<std::int16_t>(static_cast<std::uint32_t>(value.value()) >> 16));
}

vb::Integer WAVMIX_InitMixer() {
    Trace(kModule, QStringLiteral("WAVMIX_InitMixer() As Integer"));
    // Each init starts a fresh table, so the handles of an earlier session are forgotten before
    // the new mixer exists.
    g_waves.assign(1, 0);
    const QString folder = vb::NativePath(vb::ProgramFolder());
    if (!folder.isEmpty())
        QDir::setCurrent(folder);

    wavemix::MixConfig config{};
    config.words[0] = static_cast<std::int16_t>(sizeof(wavemix::MixConfig));
    // Words 1 and 2 hold a 32-bit flags value, low half first, so 0 and 1 give 1 × 65536.
    config.words[1] = 0;
    config.words[2] = 1; // flags 65536
    config.words[3] = 2; // channels
    config.words[4] = 0; // sampling-rate code

    int activation = 0;
    // Exceptions from either call are swallowed, leaving activation at 0. A nonzero activation
    // result counts as failure: the session is closed and the handle cleared, so the other
    // procedures stay idle.
    try {
        g_mixer = g_library->ConfigureInit(&config);
    } catch (...) {
    }
    try {
        activation = g_library->Activate(g_mixer, -1);
    } catch (...) {
    }
    if (activation != 0) {
        g_library->CloseSession(g_mixer);
        g_mixer = 0;
        return vb::Integer(0);
    }
    return vb::Integer(-1);
}

void WAVMIX_SetFile(QString& file, vb::Long& channel) {
    if (Tracing())
        Trace(kModule, QStringLiteral("WAVMIX_SetFile(ByRef ") + file + QStringLiteral(", ByRef ") +
                           QString::number(channel.value()) + ')');
    if (g_mixer == 0)
        return;
    const int ch = channel.value();
    // A negative channel raises subscript out of range. A channel past the table grows it with
    // empty entries, so channel 5 on a fresh table gives six entries.
    if (ch < 0)
        vb::raise(vb::errSubscriptOutOfRange);
    if (ch >= static_cast<int>(g_waves.size()))
        g_waves.resize(static_cast<size_t>(ch) + 1, 0);
    if (g_waves[ch] != 0) {
        // The old wave is stopped before it is freed.
        WAVMIX_StopChannel(channel);
        g_library->FreeWave(g_mixer, g_waves[ch]);
        g_waves[ch] = 0;
    }
    const QByteArray name = file.toLocal8Bit();
    // The name goes to the mixer in the local 8-bit encoding, and the channel is opened again on
    // every load.
    g_waves[ch] = g_library->OpenWave(g_mixer, name.constData(), 0, 0);
    g_library->OpenChannel(g_mixer, ch, 0);
}

void WAVMIX_PlayChannel(vb::Long& channel, vb::Long& loops) {
    if (Tracing())
        Trace(kModule, QStringLiteral("WAVMIX_PlayChannel(ByRef ") + QString::number(channel.value()) +
                           QStringLiteral(", ByRef ") + QString::number(loops.value()) + ')');
    const int ch = channel.value();
    // Unlike WAVMIX_SetFile, a bad channel returns quietly here and never grows the table.
    if (ch < 0 || ch >= static_cast<int>(g_waves.size()) || g_mixer == 0)
        return;
    wavemix::MixPlayParams params{};
    params.words[0] = static_cast<std::int16_t>(sizeof(wavemix::MixPlayParams));
    // Layout: word 0 holds the block size. Words 1 to 8 hold the mixer, channel, wave and a zero,
    // two words each. Words 9 and 10 hold the flags; a high half of 5 gives 5 × 65536 = 327680.
    putDword(params.words, 1, asLong(g_mixer));
    putDword(params.words, 3, channel);
    putDword(params.words, 5, asLong(g_waves[ch]));
    putDword(params.words, 7, vb::Long(0));
    params.words[9] = 0; // flags 327680
    params.words[10] = 5;
    // The loop count is narrowed to 16 bits with CInt.
    params.words[11] = vb::CInt(loops.value()).value();
    g_library->Play(&params);
}

void WAVMIX_StopChannel(vb::Long channel) {
    if (Tracing())
        Trace(kModule, QStringLiteral("WAVMIX_StopChannel(ByVal ") + QString::number(channel.value()) + ')');
    if (g_mixer == 0)
        return;
    // The channel is narrowed with CInt because FlushChannel takes a 16-bit channel.
    g_library->FlushChannel(g_mixer, vb::CInt(channel.value()).value(), 0);
}

void WAVMIX_Close() {
    Trace(kModule, QStringLiteral("WAVMIX_Close()"));
    if (g_mixer == 0)
        return;
    // Every nonzero entry, channel 0 included, is stopped and freed before the session closes; the
    // entries stay in the table until the next WAVMIX_InitMixer.
    for (int ch = 0; ch < static_cast<int>(g_waves.size()); ++ch)
        if (g_waves[ch] != 0) {
            WAVMIX_StopChannel(vb::Long(ch));
            g_library->FreeWave(g_mixer, g_waves[ch]);
        }
    g_library->CloseSession(g_mixer);
    g_mixer = 0;
}

HANDLE MixerHandle() {
    return g_mixer;
}
int WaveTableUBound() {
    // Gives 0 right after WAVMIX_InitMixer, since the table then holds channel 0 alone.
    return static_cast<int>(g_waves.size()) - 1;
}
HANDLE WaveTableEntry(int channel) {
    return channel >= 0 && channel < static_cast<int>(g_waves.size()) ? g_waves[channel] : 0;
}

} // namespace WAVEMIX
