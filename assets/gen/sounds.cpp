// Sound effects, synthesised here: 16-bit PCM, 22050 Hz, mono, each well under
// one and a half seconds.
#include "generators.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace assetgen {
namespace {

// Every length and time in this file is counted in samples at this rate, and writeWav writes the
// same value into the WAV header.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

// The length is cut to whole samples. For example, 0.38 s gives 8379 zero samples.
Buffer silence(double seconds) {
    return Buffer(size_t(seconds * kRate), 0.0);
}

// Turns a sample index into seconds. For example, index 11025 is 0.5 s.
double t(size_t i) {
    return double(i) / kRate;
}

// Repeatable white noise from a 32-bit xorshift generator. A given seed always gives the same
// sequence, so each sound comes out identical every time it is generated.
class Noise {
public:
    // Setting the lowest bit keeps the state non-zero. A zero state would make xorshift return
    // zero forever.
    explicit Noise(uint32_t seed) : state_(seed | 1) {}
    double operator()() {
        // Three shift-and-xor steps scramble the state. uint32_t arithmetic wraps, so the left
        // shifts simply drop their high bits.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // state / (2^32 - 1) lies in (0, 1] because the state is never zero. The result is
        // therefore above -1 and at most 1.
        return (state_ / 4294967295.0) * 2.0 - 1.0;
    }

private:
    uint32_t state_;
};

// Resonant band-pass (biquad), retuned per sample when asked to.
class BandPass {
public:
    // Sets band-pass coefficients with a gain of 1 at the centre frequency; a higher q gives a
    // narrower band. The frequency is clamped to 20 Hz to 9922.5 Hz, so w stays below pi. Every
    // coefficient is divided by a0, so the recurrence needs no later normalisation.
    void tune(double freq, double q) {
        const double w = 2 * kPi * std::clamp(freq, 20.0, kRate * 0.45) / kRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    // Direct-form recurrence with no x1 term, because that coefficient is zero for this band-pass.
    // The history survives tune(), so retuning every sample glides without resetting. Before the
    // first tune() all coefficients are zero and the output stays 0.
    double operator()(double x) {
        const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// One-pole low-pass with a cut-off that may change per sample.
class LowPass {
public:
    // The smoothing factor comes from the cut-off. At 1500 Hz, a = 1 - exp(-2*pi*1500/22050) ≈
    // 0.35, so the output moves 35% of the way towards each new input. Lower cut-offs give smaller
    // steps and a duller sound.
    double operator()(double x, double cutoff) {
        const double a = 1.0 - std::exp(-2 * kPi * cutoff / kRate);
        y_ += a * (x - y_);
        return y_;
    }

private:
    double y_ = 0;
};

// Adds part, scaled by gain, into into starting at `at` seconds, cut to whole samples (0.12 s is
// sample 2646). Overlapping samples are summed. If part runs past the end, into grows with zeros,
// so mixing can make the target longer.
void addAt(Buffer& into, const Buffer& part, double at, double gain = 1.0) {
    const size_t start = size_t(at * kRate);
    if (into.size() < start + part.size())
        into.resize(start + part.size(), 0.0);
    for (size_t i = 0; i < part.size(); ++i)
        into[start + i] += part[i] * gain;
}

// Attack-decay envelope.
double env(double time, double attack, double decay) {
    // Rises linearly from 0 to 1 over attack seconds, then falls exponentially with time constant
    // decay, so at attack + decay the level is about 0.37. With attack 0 the first branch is never
    // taken, so there is no division by zero.
    if (time < attack)
        return time / attack;
    return std::exp(-(time - attack) / decay);
}

// Low-passed noise whose cut-off slides from 60 + startCutoff down towards 60 Hz with time
// constant 0.6 * decay. For the explosion's 2500 and 0.35 it starts at 2560 Hz and is near 980 Hz
// after 0.21 s. Two filters in a row steepen the slope, a leaky running sum of noise adds rumble,
// and a 20 ms fading noise burst adds the opening crack.
Buffer boom(double seconds, double startCutoff, double decay, uint32_t seed) {
    Buffer b = silence(seconds);
    Noise n(seed);
    LowPass lp, lp2;
    double brown = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double time = t(i);
        const double cutoff = 60 + startCutoff * std::exp(-time / (decay * 0.6));
        // The factor 0.98 keeps the sum bounded while letting it drift slowly. n() is called up to
        // three times per sample, so reordering these calls changes the sound a seed produces.
        brown = 0.98 * brown + 0.2 * n();
        const double crack = time < 0.02 ? n() * (1 - time / 0.02) : 0.0;
        b[i] = (lp2(lp(n(), cutoff), cutoff) * 3.0 + brown * 0.25) * env(time, 0.004, decay) + crack * 0.6;
    }
    return b;
}

Buffer crack(double seconds, uint32_t seed) {
    Buffer b = silence(seconds);
    Noise n(seed);
    LowPass lp;
    for (size_t i = 0; i < b.size(); ++i) {
        const double time = t(i);
        const double x = n();
        b[i] = (x - lp(x, 1500)) * env(time, 0.001, 0.03) + lp(x, 400) * 0.5 * env(time, 0.002, 0.12);
    }
    return b;
}

// The phase is added up sample by sample, so a frequency that changes over time stays continuous,
// without jumps. harmonics sums sine partials at 1/h amplitude, giving a sawtooth-like tone. A
// value of 1 gives a pure sine, and fractional values are truncated.
Buffer tone(double seconds, const std::function<double(double)>& freq,
            const std::function<double(double)>& amp, double harmonics = 1) {
    Buffer b = silence(seconds);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double time = t(i);
        phase += 2 * kPi * freq(time) / kRate;
        double v = 0;
        for (int h = 1; h <= int(harmonics); ++h)
            v += std::sin(phase * h) / h;
        b[i] = v * amp(time);
    }
    return b;
}

// Struck metal or a bell: inharmonic partials with their own decays.
Buffer strike(double seconds, double base, const std::vector<double>& ratios, double decay) {
    Buffer b = silence(seconds);
    for (size_t i = 0; i < b.size(); ++i) {
        const double time = t(i);
        double v = 0;
        // Partial k has amplitude 1/(1 + 0.5k) and decay time constant decay/(1 + 0.8k), so higher
        // partials fade sooner. With decay 0.5, partial k = 2 lasts about 0.19 s.
        for (size_t k = 0; k < ratios.size(); ++k)
            v += std::sin(2 * kPi * base * ratios[k] * time) * std::exp(-time * (1 + k * 0.8) / decay) /
                 (1 + k * 0.5);
        // A 2 ms linear onset keeps the strike from starting with a click.
        b[i] = v * std::min(1.0, time / 0.002);
    }
    return b;
}

Buffer explosion() {
    Buffer b = boom(1.3, 2500, 0.35, 11);
    // The second boom ends at 1.02 s, inside the first one's 1.3 s, so the length stays 1.3 s.
    addAt(b, boom(0.9, 900, 0.3, 12), 0.12, 0.6);
    return b;
}

// A 12-harmonic sawtooth at f with 0.4% vibrato at 5 Hz, partly passed through a band-pass fixed
// at four times f. It fades in over 0.12 s and falls to zero exactly at seconds.
Buffer shipHorn(double seconds, double f, uint32_t seed) {
    Buffer b = silence(seconds);
    Noise n(seed);
    BandPass formant;
    formant.tune(f * 4, 3);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double time = t(i);
        const double vib = 1 + 0.004 * std::sin(2 * kPi * 5 * time);
        phase += 2 * kPi * f * vib / kRate;
        double saw = 0;
        for (int h = 1; h <= 12; ++h)
            saw += std::sin(phase * h) / h;
        const double a = std::min(1.0, time / 0.12) * std::min(1.0, (seconds - time) / 0.25);
        b[i] = (saw * 0.5 + formant(saw) * 1.5 + n() * 0.03) * a;
    }
    return b;
}

Buffer ferry() {
    Buffer b = shipHorn(1.2, 147, 21);
    // Both horns are the same length and start together: 147 Hz, plus 220 Hz at half level, close
    // to a 3:2 ratio.
    addAt(b, shipHorn(1.2, 220, 22), 0.0, 0.5);
    return b;
}

Buffer frigate() {
    // a naval gun and the shell whistling away
    Buffer b = boom(1.2, 3000, 0.25, 31);
    addAt(b,
          tone(
              0.8, [](double x) { return 1800 - 1500 * x; },
              [](double x) { return 0.25 * std::exp(-x * 2.5); }),
          0.15);
    return b;
}

Buffer man() {
    // a short shout and two blows
    Buffer b = silence(0.9);
    BandPass f1, f2;
    f1.tune(750, 6);
    f2.tune(1200, 8);
    double phase = 0;
    Noise n(41);
    // Only the first 0.38 s holds the shout. The rest of the 0.9 s stays silent until the two
    // blows.
    for (size_t i = 0; i < size_t(0.38 * kRate); ++i) {
        const double time = t(i);
        const double pitch = 170 - 60 * time;
        // The phase counts cycles here, not radians. The pitch falls from 170 Hz to about 147 Hz
        // over the shout.
        phase += pitch / kRate;
        // A narrow pulse, high for 12% of each cycle, feeds two band-passes held at 750 Hz and
        // 1200 Hz.
        const double pulse = (phase - std::floor(phase)) < 0.12 ? 1.0 : -0.1;
        const double a = std::min(1.0, time / 0.03) * std::min(1.0, (0.38 - time) / 0.08);
        b[i] += (f1(pulse) * 2.0 + f2(pulse) * 1.2 + n() * 0.02) * a;
    }
    addAt(b, boom(0.25, 600, 0.05, 42), 0.42, 1.2);
    // The second blow ends at 0.85 s, inside the 0.9 s buffer, so the buffer does not grow.
    addAt(b, boom(0.25, 700, 0.05, 43), 0.6, 1.0);
    return b;
}

// A pulse wave at f, with phase counted in cycles. Its pitch bends up by the fraction sweep at
// mid-clip and back. Its amplitude is modulated at chop Hz between 0.2 and 1.0, and it is
// low-passed at 900 Hz. duty is the share of each cycle spent high. It fades in over 0.15 s and
// out over 0.2 s.
Buffer engineDrone(double seconds, double f, double chop, double sweep, uint32_t seed, double duty = 0.3) {
    Buffer b = silence(seconds);
    Noise n(seed);
    LowPass lp;
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double time = t(i);
        phase += f * (1 + sweep * std::sin(kPi * time / seconds)) / kRate;
        const double pulse = (phase - std::floor(phase)) < duty ? 1.0 : -0.4;
        const double am = 0.6 + 0.4 * std::sin(2 * kPi * chop * time);
        const double a = std::min(1.0, time / 0.15) * std::min(1.0, (seconds - time) / 0.2);
        b[i] = (lp(pulse + 0.3 * n(), 900) * am) * a;
    }
    return b;
}

Buffer bomber() {
    Buffer b = engineDrone(1.4, 62, 11, 0.05, 51);
    // The drone is scaled down before the other parts are mixed in, because writeWav normalises
    // only the finished mix, so this sets their relative loudness.
    for (auto& v : b)
        v *= 0.5;
    addAt(b,
          tone(
              0.7, [](double x) { return 1400 - 1000 * x; },
              [](double x) { return 0.3 * std::min(1.0, x * 6); }),
          0.1);
    // The bomb lands at 0.8 s and lasts 0.6 s, ending exactly at the drone's 1.4 s.
    addAt(b, boom(0.6, 1800, 0.2, 52), 0.8, 1.0);
    return b;
}

Buffer containerVessel() {
    return shipHorn(1.4, 73, 61);
}

Buffer aircraftCarrier() {
    // the catapult's rising hiss and a jet's whine
    Buffer b = silence(1.3);
    Noise n(71);
    BandPass bp;
    for (size_t i = 0; i < b.size(); ++i) {
        const double time = t(i);
        // The band-pass centre is retuned every sample, rising 2500 Hz per second from 300 Hz to
        // about 3550 Hz at 1.3 s.
        bp.tune(300 + 2500 * time, 1.5);
        const double a = std::min(1.0, time / 0.5) * std::min(1.0, (1.3 - time) / 0.3);
        b[i] = bp(n()) * a * 1.5;
    }
    addAt(b,
          tone(
              1.2, [](double x) { return 500 + 900 * x; },
              [](double x) { return 0.2 * std::min(1.0, x * 3) * std::min(1.0, (1.2 - x) * 4); }, 3),
          0.05);
    return b;
}

Buffer lightPlane() {
    return engineDrone(1.3, 95, 28, 0.12, 81, 0.2);
}

Buffer musketry() {
    Buffer b = silence(1.1);
    // Each shot has its own seed, so no two cracks are the same. The last one starts at 0.6 s and
    // ends at 1.1 s, the buffer's length.
    addAt(b, crack(0.5, 91), 0.0, 1.0);
    addAt(b, crack(0.5, 92), 0.22, 0.8);
    addAt(b, crack(0.5, 93), 0.36, 0.9);
    addAt(b, crack(0.5, 94), 0.6, 0.7);
    return b;
}

Buffer tank() {
    Buffer b = engineDrone(1.3, 38, 6, 0.02, 101, 0.5);
    for (auto& v : b)
        v *= 0.45;
    addAt(b, boom(0.8, 3500, 0.22, 102), 0.4, 1.2);
    return b;
}

Buffer rocket() {
    Buffer b = silence(1.4);
    Noise n(111);
    LowPass lp;
    BandPass bp;
    for (size_t i = 0; i < b.size(); ++i) {
        const double time = t(i);
        // The hiss's centre rises from 200 Hz to about 2160 Hz at the end, over a roar low-passed
        // at 180 Hz.
        bp.tune(200 + 1400 * time, 0.9);
        const double x = n();
        const double a = std::min(1.0, time / 0.3) * std::min(1.0, (1.4 - time) / 0.35);
        b[i] = (bp(x) * 1.2 + lp(x, 180) * 1.5) * a;
    }
    return b;
}

Buffer spaceCruiser() {
    Buffer b = silence(1.0);
    // Three chirps 0.22 s apart, each falling from 2620 Hz towards 220 Hz. A hum from 55 Hz to
    // 59.5 Hz lies under them.
    for (int k = 0; k < 3; ++k)
        addAt(b,
              tone(
                  0.28, [](double x) { return 2400 * std::exp(-x * 9) + 220; },
                  [](double x) { return 0.5 * std::exp(-x * 6); }, 3),
              k * 0.22);
    addAt(b,
          tone(
              0.9, [](double x) { return 55 + 5 * x; }, [](double x) { return 0.25 * std::exp(-x * 2); }, 4),
          0.0);
    return b;
}

Buffer sailBoat() {
    // a wave breaking against the hull, with a gust of wind
    Buffer b = silence(1.3);
    Noise n(121);
    LowPass lp;
    BandPass wind;
    for (size_t i = 0; i < b.size(); ++i) {
        const double time = t(i);
        const double x = n();
        const double splash = (x - lp(x, 800)) * env(time, 0.08, 0.25);
        wind.tune(500 + 250 * std::sin(2 * kPi * 0.8 * time), 4);
        const double gust = wind(n()) * 0.8 * std::sin(kPi * time / 1.3);
        b[i] = splash + gust;
    }
    // Five 60 ms chirps start 0.09 s apart. Capturing k raises each one's starting pitch by 150
    // Hz.
    for (int k = 0; k < 5; ++k)
        addAt(b,
              tone(
                  0.06, [k](double x) { return 500 + 150 * k + 3000 * x; },
                  [](double x) { return 0.2 * std::exp(-x * 40); }),
              0.25 + k * 0.09);
    return b;
}

Buffer truck() {
    Buffer b = engineDrone(1.2, 48, 9, 0.03, 131, 0.45);
    for (auto& v : b)
        v *= 0.4;
    // A honk is 392 Hz with six harmonics, a 10 ms attack and a 20 ms release. seconds is captured
    // so that the release ends at each honk's own length.
    auto honk = [](double seconds) {
        return tone(
            seconds, [](double) { return 392; },
            [seconds](double x) {
                return 0.35 * std::min(1.0, x / 0.01) * std::min(1.0, (seconds - x) / 0.02);
            },
            6);
    };
    addAt(b, honk(0.22), 0.15);
    addAt(b, honk(0.35), 0.45);
    return b;
}

Buffer tools() {
    Buffer b = silence(1.0);
    for (int k = 0; k < 3; ++k)
        addAt(b, strike(0.35, 1150 + k * 40, {1.0, 2.32, 3.61, 5.1}, 0.07), k * 0.27);
    return b;
}

Buffer city() {
    // a church bell
    return strike(1.45, 330, {0.5, 1.0, 1.19, 1.5, 2.0, 2.51, 2.99}, 0.5);
}

Buffer tradeStation() {
    // the till: a drawer's clunk, a ring and coins
    Buffer b = silence(1.0);
    addAt(b, boom(0.15, 900, 0.03, 141), 0.0, 0.8);
    addAt(b, strike(0.8, 2093, {1.0, 1.5, 2.76}, 0.25), 0.08);
    addAt(b, strike(0.7, 2637, {1.0, 1.5, 2.76}, 0.22), 0.2);
    Noise n(142);
    // n() returns values in (-1, 1], so each coin's pitch lies between about 2800 Hz and 4200 Hz,
    // fixed by seed 142.
    for (int k = 0; k < 6; ++k)
        addAt(b, strike(0.12, 3500 + 700 * n(), {1.0, 1.73, 2.41}, 0.025), 0.35 + k * 0.06, 0.5);
    return b;
}

// Cuts the clip to at most 1.45 s (31972 samples) and fades its last 441 samples (20 ms) linearly
// to zero. It then scales the clip so the loudest sample is 0.85 of full scale and writes it as a
// mono 16-bit WAV with a 44-byte header. An all-zero clip gets gain 0 instead of a division by
// zero.
void writeWav(const Buffer& raw, const QString& path) {
    Buffer b = raw;
    const size_t maxLen = size_t(1.45 * kRate);
    if (b.size() > maxLen)
        b.resize(maxLen);
    // short fade-out so no clip ends with a click
    const size_t fade = std::min<size_t>(b.size(), kRate / 50);
    for (size_t i = 0; i < fade; ++i)
        b[b.size() - 1 - i] *= double(i) / fade;
    double peak = 0;
    for (double v : b)
        peak = std::max(peak, std::abs(v));
    const double gain = peak > 0 ? 0.85 / peak : 0.0;

    QByteArray data;
    // put16 and put32 write little-endian. The masks turn negative samples into their
    // two's-complement bytes.
    auto put16 = [&](int v) {
        data.append(char(v & 0xFF));
        data.append(char((v >> 8) & 0xFF));
    };
    auto put32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k)
            data.append(char((v >> (8 * k)) & 0xFF));
    };
    // A sample takes two bytes. For example, a 1.3 s clip has about 28665 samples, so 57330 data
    // bytes and a RIFF size of 57366.
    const uint32_t bytes = uint32_t(b.size() * 2);
    // Appending a C string adds only its four letters, without the terminating zero, as the chunk
    // tags need.
    data.append("RIFF");
    put32(36 + bytes);
    data.append("WAVE");
    data.append("fmt ");
    put32(16);
    put16(1);         // PCM
    put16(1);         // mono
    put32(kRate);     // samples per second
    put32(kRate * 2); // bytes per second
    put16(2);         // block align
    put16(16);        // bits per sample
    data.append("data");
    put32(bytes);
    for (double v : b)
        put16(int(std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767)));

    QFile file(path);
    // A failed open or a short write throws, naming the file.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

// Creates the folder and any missing parents, then builds and writes each sound once, in table
// order, as <name>.wav. The names keep their spaces and capitals. A write failure throws and stops
// the remaining sounds.
void writeSounds(const QString& soundsDir) {
    QDir().mkpath(soundsDir);
    const struct {
        const char* name;
        Buffer (*make)();
    } sounds[] = {
        {"Explosion", explosion},
        {"ferry", ferry},
        {"frigate", frigate},
        {"Man", man},
        {"bomber", bomber},
        {"container vessel", containerVessel},
        {"aircraft carrier", aircraftCarrier},
        {"light plane", lightPlane},
        {"musketry", musketry},
        {"tank", tank},
        {"rocket", rocket},
        {"space cruiser", spaceCruiser},
        {"sail boat", sailBoat},
        {"truck", truck},
        {"tools", tools},
        {"city", city},
        {"trade station", tradeStation},
    };
    for (const auto& s : sounds)
        writeWav(s.make(), soundsDir + "/" + s.name + ".wav");
}

} // namespace assetgen
