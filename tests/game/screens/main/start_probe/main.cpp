// The program as the executable starts it, from the folder it lies in: the program
// folder is the executable's own, and the controls come from the registry there.
// Start-up, the planet screen with its control, a save, a load of the saved folder
// renamed to the name given as the first argument and picked in the folder browser, and
// the stock exchange with its chart. Message boxes are answered at once and written to
// the output, and so is every file the process has mapped ("mapped: <path>"), so that a
// test sees where its libraries and controls came from; the exit code is the number of
// message boxes, so 0 is a clean run.
#include "game/screens/main/frmMDI.h"
#include "game/startup/globals.h"
#include "game/startup/modMain.h"
#include "platform/files/seqfile.h"
#include "platform/ui/application.h"
#include "platform/ui/services.h"
#include "platform/vb/guard.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSet>
#include <cstdio>
#include <cstdlib>

namespace {

// Each file the process has mapped, once.
void printMappedFiles() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return;
    QSet<QByteArray> seen;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // Address, permissions, offset, device, inode, then the path from the first "/".
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QByteArray path = line.mid(slash);
        if (!seen.contains(path)) {
            seen.insert(path);
            std::printf("mapped: %s\n", path.constData());
        }
    }
}

[[noreturn]] void end(const ui::Recorder& recorder) {
    printMappedFiles();
    std::printf("boxes: %d\n", static_cast<int>(recorder.boxes.size()));
    std::fflush(stdout);
    try {
        vb::CloseAll();
    } catch (...) {
    }
    // As the program's End: nothing of the game is torn down.
    std::_Exit(static_cast<int>(recorder.boxes.size()));
}

} // namespace

int main(int argc, char** argv) {
    ui::Application app(argc, argv);
    if (argc != 2)
        return 2;
    const QString pickedName = QString::fromLocal8Bit(argv[1]);
    ui::Recorder recorder;
    recorder.onBox = [](const ui::Recorder::Box& box) {
        std::printf("box: %s\n", box.prompt.toLocal8Bit().constData());
        std::fflush(stdout);
    };
    if (!vb::Guard([] { modMain::main(); }) || !recorder.boxes.empty() || !recorder.exits.empty())
        end(recorder);
    vb::Guard([&] {
        using namespace modMain;
        frmMDI->menuItem(QStringLiteral("karte"))->trigger();
        iRunde = 5;
        frmMDI->menuItem(QStringLiteral("speichern"))->trigger();
        const QString saves = vb::NativePath(vb::ProgramFolder() + QStringLiteral("\\Saves"));
        const QStringList sets = QDir(saves).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::printf("saved: %d in %s\n", static_cast<int>(sets.size()), saves.toLocal8Bit().constData());
        if (sets.size() != 1 || !QDir(saves).rename(sets[0], pickedName))
            return;
        iRunde = 1;
        recorder.folders = {saves + QLatin1Char('/') + pickedName};
        frmMDI->menuItem(QStringLiteral("load"))->trigger();
        std::printf("round: %d\n", static_cast<int>(iRunde));
        frmMDI->menuItem(QStringLiteral("StockExchange"))->trigger();
    });
    end(recorder);
}
