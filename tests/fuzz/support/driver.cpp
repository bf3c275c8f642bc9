// Our own mutation driver: runs a target without libFuzzer, for the tests. It takes the
// target's seeds (and the files of any folder named), runs each once as it is, then a
// fixed number of mutations of them drawn from a seeded generator, so that every run
// is the same. An input that runs longer than the time limit is a hang: the driver
// saves it and fails. A crash or a sanitizer report saves the input too.
//
//   fuzz_<target> [-runs=N] [-seed=S] [-timeout=SECONDS] [-max_len=BYTES]
//                 [-artifact_prefix=PATH] [FOLDER ...]
//   fuzz_<target> FILE ...        runs each file once (a saved finding)
//
// The flags are spelled as libFuzzer's, so the same command line serves both builds.
#include "tests/fuzz/support/fuzzer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// LLVMFuzzerInitialize in entry.cpp may shorten argc and argv by taking out -write_seeds=, so main
// parses the flags only after calling it.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Present in the sanitizer builds only.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

using Clock = std::chrono::steady_clock;

// Turns a steady-clock point into a nanosecond count, the form in which the start of an input
// passes to the watchdog thread through an atomic.
long long nanoseconds(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// By default it makes 100 mutated runs from seed 1, allows 60 seconds per input, cuts inputs to
// 4096 bytes and writes findings to the current directory.
struct Options {
    long runs = 100;
    unsigned long seed = 1;
    double timeout = 60;
    std::size_t maxLen = 4096;
    std::string artifactPrefix = "./";
    std::vector<std::string> paths;
};

// What the crash and hang handlers need, prepared before each input.
QByteArray g_input;
// These are fixed buffers filled before each run, so the handlers neither hash nor allocate;
// snprintf cuts a longer name to 4095 characters.
char g_crashFile[4096];
char g_timeoutFile[4096];
// main sets this just before calling the target and resets it just after, so the watchdog skips
// the gaps between inputs.
std::atomic<long long> g_started{0}; // nanoseconds of the steady clock; 0 between inputs
std::atomic<long> g_index{0};

// Names both possible findings by the SHA-1 hex of the current input; with the prefix "./" that
// gives "./crash-" or "./timeout-" followed by 40 hex digits.
void prepareArtifacts(const Options& o) {
    const QByteArray hash = QCryptographicHash::hash(g_input, QCryptographicHash::Sha1).toHex();
    std::snprintf(g_crashFile, sizeof g_crashFile, "%scrash-%s", o.artifactPrefix.c_str(), hash.constData());
    std::snprintf(g_timeoutFile, sizeof g_timeoutFile, "%stimeout-%s", o.artifactPrefix.c_str(),
                  hash.constData());
}

// Async-signal-safe: only open, write and close.
void saveInput(const char* file) {
    // O_TRUNC makes the same input found again overwrite its earlier file instead of growing it.
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    const char* p = g_input.constData();
    std::size_t left = static_cast<std::size_t>(g_input.size());
    // A write may take fewer bytes than asked, so the loop advances by what was written; an error
    // or a zero count stops it and leaves a shorter file.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0)
            break;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    ::close(fd);
    // sizeof counts the terminating NUL, hence the minus one when writing.
    static const char note[] = "==fuzz== the input was saved as ";
    (void)!::write(2, note, sizeof note - 1);
    (void)!::write(2, file, std::strlen(file));
    (void)!::write(2, "\n", 1);
}

// The sanitizer calls this after printing its report, before the process ends.
void onDeath() {
    saveInput(g_crashFile);
}

void onSignal(int sig) {
    saveInput(g_crashFile);
    // Restoring the default action and raising again makes the process still end by this signal,
    // with its usual status, instead of returning into the code that failed.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// A sanitizer's report ends through its death callback; an abort (a target's own
// finding, UBSan with abort_on_error) through SIGABRT. The sanitizers keep their own
// handlers of the other signals.
void installCrashHandlers() {
    std::signal(SIGABRT, onSignal);
    // The weak declaration leaves this address null when no sanitizer runtime defines the
    // function; then the driver catches the fatal signals itself.
    if (__sanitizer_set_death_callback) {
        __sanitizer_set_death_callback(onDeath);
        return;
    }
    for (int sig : {SIGSEGV, SIGFPE, SIGBUS, SIGILL})
        std::signal(sig, onSignal);
}

// Ends the process when one input runs longer than the limit.
class Watchdog {
public:
    // thread_ is declared last, so every other member is initialised before watch() starts on the
    // new thread.
    explicit Watchdog(const Options& o) : options_(o), thread_([this] { watch(); }) {}
    // done_ is set under the lock so that the wait's predicate sees it; the thread is then woken
    // and joined.
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        // The predicate ends the loop once done_ is set; otherwise the check repeats every 200 ms,
        // so a hang is noticed up to 200 ms after the limit.
        while (!wake_.wait_for(lock, std::chrono::milliseconds(200), [this] { return done_; })) {
            const long long started = g_started.load();
            if (started == 0)
                continue;
            // For example, a start 61.5e9 ns before now gives 61.5 s, which exceeds the default
            // limit of 60.
            const double seconds = (nanoseconds(Clock::now()) - started) / 1e9;
            if (seconds > options_.timeout) {
                std::fprintf(stderr, "==fuzz== finding: input %ld runs longer than %.0f s (a hang)\n",
                             g_index.load(), options_.timeout);
                saveInput(g_timeoutFile);
                // _Exit ends the process at once, without destructors, so the main thread that is
                // still inside the target is never joined.
                std::_Exit(1);
            }
        }
    }
    const Options& options_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

// Flags are matched by prefix, and the text after each is read with atol, strtoul or atof, which
// give 0 for text that is not a number; "-runs=x" therefore means no mutated runs. Other arguments
// that begin with '-' are reported and skipped, and all remaining arguments are paths.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Returns a pointer into argv[i] just past the flag, or nullptr when the argument does not
        // start with it.
        auto value = [&](const char* flag) -> const char* {
            const std::size_t n = std::strlen(flag);
            return a.compare(0, n, flag) == 0 ? argv[i] + n : nullptr;
        };
        if (const char* v = value("-runs="))
            o.runs = std::atol(v);
        else if (const char* v = value("-seed="))
            o.seed = std::strtoul(v, nullptr, 10);
        else if (const char* v = value("-timeout="))
            o.timeout = std::atof(v);
        else if (const char* v = value("-max_len="))
            o.maxLen = static_cast<std::size_t>(std::atol(v));
        else if (const char* v = value("-artifact_prefix="))
            o.artifactPrefix = v;
        else if (!a.empty() && a[0] == '-')
            std::fprintf(stderr, "ignored flag %s\n", a.c_str());
        else
            o.paths.push_back(a);
    }
    return true;
}

// The classic byte mutations, with the values that make bounds and conversions fail.
class Mutator {
public:
    explicit Mutator(unsigned long seed) : rng_(seed) {}

    // Applies one to four edits to the copy it receives, then cuts the result to maxLen; the
    // corpus supplies the other halves of splices.
    QByteArray mutate(QByteArray in, const std::vector<QByteArray>& corpus, std::size_t maxLen) {
        const int rounds = 1 + pick(4);
        for (int r = 0; r < rounds; ++r)
            once(in, corpus);
        if (static_cast<std::size_t>(in.size()) > maxLen)
            in.truncate(static_cast<qsizetype>(maxLen));
        return in;
    }
    // An n of 0 gives 0, so callers may pass an empty size without a division by zero.
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng_() % n); }

private:
    // Writes n bytes at a random offset, first padding a shorter input with zeros to n bytes; a
    // 10-byte input and n = 4 give an offset from 0 to 6.
    void overwrite(QByteArray& in, const void* bytes, std::size_t n) {
        if (static_cast<std::size_t>(in.size()) < n)
            in.append(QByteArray(static_cast<qsizetype>(n - static_cast<std::size_t>(in.size())), '\0'));
        const std::size_t at = pick(static_cast<std::size_t>(in.size()) - n + 1);
        std::memcpy(in.data() + at, bytes, n);
    }
    void once(QByteArray& in, const std::vector<QByteArray>& corpus) {
        static const std::uint8_t k8[] = {0, 1, 0x7F, 0x80, 0xFF, 0xE0, 0xE5, 0xE6};
        static const std::uint16_t k16[] = {0, 0xFFFF, 0x7FFF, 0x8000, 256, 1000};
        static const std::uint32_t k32[] = {0,        0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u,
                                            0x10000u, 0xFFFFu,     100000000u};
        static const double k64[] = {std::numeric_limits<double>::quiet_NaN(),
                                     std::numeric_limits<double>::infinity(),
                                     -std::numeric_limits<double>::infinity(),
                                     1e300,
                                     -1e300,
                                     2958466.0,
                                     -657435.0,
                                     -1.111,
                                     4.9e-324,
                                     2147483648.0};
        const std::size_t size = static_cast<std::size_t>(in.size());
        // There are eleven cases: 0 to 9, and 10 falls to the default.
        switch (pick(11)) {
        case 0:
            // Flips one random bit of one byte.
            if (size)
                in[static_cast<qsizetype>(pick(size))] ^= static_cast<char>(1 << pick(8));
            break;
        case 1:
            if (size)
                in[static_cast<qsizetype>(pick(size))] = static_cast<char>(rng_());
            break;
        case 2:
            overwrite(in, &k8[pick(std::size(k8))], 1);
            break;
        case 3: {
            // The value is copied in host byte order, so on a little-endian machine 256 becomes
            // the bytes 00 01.
            const std::uint16_t v = k16[pick(std::size(k16))];
            overwrite(in, &v, 2);
            break;
        }
        case 4: {
            const std::uint32_t v = k32[pick(std::size(k32))];
            overwrite(in, &v, 4);
            break;
        }
        case 5: {
            const double v = k64[pick(std::size(k64))];
            overwrite(in, &v, 8);
            break;
        }
        case 6: {
            QByteArray bytes;
            // Inserts between one and eight random bytes at any position, including the end.
            for (std::size_t n = 1 + pick(8); n > 0; --n)
                bytes.append(static_cast<char>(rng_()));
            in.insert(static_cast<qsizetype>(pick(size + 1)), bytes);
            break;
        }
        case 7:
            if (size) {
                const std::size_t at = pick(size);
                // Removes from one byte up to 16 bytes, never past the end; a 5-byte input with at
                // = 3 loses one or two bytes.
                in.remove(static_cast<qsizetype>(at),
                          static_cast<qsizetype>(1 + pick(std::min<std::size_t>(16, size - at))));
            }
            break;
        case 8:
            if (size) {
                const std::size_t at = pick(size);
                // mid stops at the end, so the copied part may be shorter than the length asked
                // for.
                const QByteArray part =
                    in.mid(static_cast<qsizetype>(at), static_cast<qsizetype>(1 + pick(32)));
                in.insert(static_cast<qsizetype>(pick(size + 1)), part);
            }
            break;
        case 9:
            if (!corpus.empty()) {
                // Splices a prefix of the input with a suffix of a corpus entry, which may be the
                // same input.
                const QByteArray& other = corpus[pick(corpus.size())];
                in = in.left(static_cast<qsizetype>(pick(size + 1))) +
                     other.mid(static_cast<qsizetype>(pick(static_cast<std::size_t>(other.size()) + 1)));
            }
            break;
        default:
            // The default case adds a value from -4 to +4; 0 leaves the byte as it was.
            if (size)
                in[static_cast<qsizetype>(pick(size))] += static_cast<char>(static_cast<int>(pick(9)) - 4);
            break;
        }
    }
    // Seeded from -seed, so the same seed and corpus give the same sequence of inputs on every
    // run.
    std::mt19937_64 rng_;
};

// A file that cannot be read gives an empty input, which is still run.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

#if !defined(__SANITIZE_ADDRESS__)
// Without AddressSanitizer nothing else notices a request for more memory than the
// machine should be asked for: it is a finding as well.
void* operator new(std::size_t n) {
    // A request above 1 << 30 bytes is reported through Fail, whose abort lets the SIGABRT handler
    // save the input.
    if (n > (std::size_t{1} << 30))
        fuzz::Fail("an allocation of more than 1 GB");
    // malloc(0) may return null, so at least one byte is asked for and a successful new never
    // returns null.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

int main(int argc, char** argv) {
    // Called first, as libFuzzer does: it creates the QApplication, runs SetUp and may exit after
    // writing seeds.
    LLVMFuzzerInitialize(&argc, &argv);
    Options o;
    parse(argc, argv, o);
    installCrashHandlers();

    std::vector<QByteArray> corpus;
    std::vector<QByteArray> singles;
    for (const std::string& p : o.paths) {
        const QFileInfo info(QString::fromStdString(p));
        // A folder gives each of its files to the corpus in name order; any other path is replayed
        // on its own.
        if (info.isDir()) {
            for (const QFileInfo& f : QDir(info.filePath()).entryInfoList(QDir::Files, QDir::Name))
                corpus.push_back(readFile(f.filePath()));
        } else {
            singles.push_back(readFile(info.filePath()));
        }
    }
    Watchdog watchdog(o);
    double slowest = 0;
    long index = 0;
    // g_input and both artifact names are set before g_started, so a hang detected in this input
    // saves this input.
    auto runOne = [&](const QByteArray& input) {
        g_input = input;
        g_index = index++;
        prepareArtifacts(o);
        const auto start = Clock::now();
        g_started = nanoseconds(start);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(g_input.constData()),
                               static_cast<std::size_t>(g_input.size()));
        g_started = 0;
        slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - start).count());
    };

    const auto begin = Clock::now();
    // Files named on the command line are each run once, with no seeds and no mutations.
    if (!singles.empty()) {
        for (const QByteArray& input : singles)
            runOne(input);
    } else {
        // The seeds join the folder files, every entry runs once unchanged, and then the mutations
        // follow.
        for (const QByteArray& seed : fuzz::Seeds())
            corpus.push_back(seed);
        for (const QByteArray& input : corpus)
            runOne(input);
        Mutator m(o.seed);
        // An empty corpus skips the mutated runs, since there is no input to choose from.
        for (long r = 0; r < o.runs && !corpus.empty(); ++r)
            runOne(m.mutate(corpus[m.pick(corpus.size())], corpus, o.maxLen));
    }
    // Reached only when no input has ended the process.
    std::printf("==fuzz== %ld inputs in %.1f s, the slowest %.3f s, no finding\n", index,
                std::chrono::duration<double>(Clock::now() - begin).count(), slowest);
    return 0;
}
