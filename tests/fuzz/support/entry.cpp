// The libFuzzer entry points of every target. libFuzzer's own main calls them in the
// clang build, our driver (driver.cpp) in the normal builds.
//
// Besides libFuzzer's flags a target takes -write_seeds=DIR: it writes its seeds into
// DIR (one file each, named by content) for a corpus to start from, and ends.
#include "tests/fuzz/support/fuzzer.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

void Fail(const char* what) {
    std::fprintf(stderr, "==fuzz== finding: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

namespace {

constexpr char kWriteSeeds[] = "-write_seeds=";

int writeSeeds(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return 1;
    }
    int n = 0;
    for (const QByteArray& seed : Seeds()) {
        const QString name =
            QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex());
        QFile f(folder + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly) || f.write(seed) != seed.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
        ++n;
    }
    std::printf("%d seeds written to %s\n", n, qPrintable(folder));
    return 0;
}

} // namespace
} // namespace fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    static int qtArgc = 1;
    static char name[] = "fuzz";
    static char* qtArgv[] = {name, nullptr};
    new QApplication(qtArgc, qtArgv);
    // Odd inputs make Qt warn a lot (file names with NUL, fonts): only its fatal
    // messages are worth the time of a fuzzer.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });

    // Our own flag is taken out before libFuzzer reads the others.
    QString seedFolder;
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        const char* a = (*argv)[i];
        if (std::strncmp(a, fuzz::kWriteSeeds, sizeof fuzz::kWriteSeeds - 1) == 0)
            seedFolder = QString::fromLocal8Bit(a + sizeof fuzz::kWriteSeeds - 1);
        else
            (*argv)[kept++] = (*argv)[i];
    }
    *argc = kept;

    fuzz::SetUp();
    if (!seedFolder.isEmpty())
        std::exit(fuzz::writeSeeds(seedFolder));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Run(data, size);
    return 0;
}
