// The saved-game loader fed damaged and odd save folders.
//
// An input becomes the files of a save folder: a sequence of records, each a kind, a
// name and a content (u8 kind, u8 name, u16 length, the bytes). Names are those of a
// save: "main.qz", "Cosmos.qz", "Economy.qz", "Planet 01.qz" to "Planet 60.qz". Kinds:
// a file with the content, more content for the same file, a folder, a link to a
// device, a FIFO, a sparse file of 3 GB starting with the content.
//
// The folder is loaded through the game's Load. A refusal must leave the running game
// as it was: a save of it afterwards must equal the save taken before. A load that is
// accepted must give a game that saves and loads again, to the same files.
#include "tests/fuzz/support/fuzzer.h"
#include "tests/game/startup/saved/savedWorld.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace fuzz {

namespace {

using savedtest::ReadFolder;
using Folder = QMap<QString, QByteArray>;

enum Kind : std::uint8_t { kFile, kMore, kDirectory, kDevice, kFifo, kSparse, kKindCount };
constexpr int kPlanetFiles = 60;
constexpr qint64 kSparseSize = 3LL * 1024 * 1024 * 1024;

QString fileName(int k) {
    switch (k) {
    case 0:
        return QStringLiteral("main.qz");
    case 1:
        return QStringLiteral("Cosmos.qz");
    case 2:
        return QStringLiteral("Economy.qz");
    default:
        return QStringLiteral("Planet %1.qz").arg(k - 2, 2, 10, QLatin1Char('0'));
    }
}
int nameIndex(const QString& name) {
    for (int k = 0; k < 3 + kPlanetFiles; ++k)
        if (fileName(k) == name)
            return k;
    return -1;
}

struct World {
    gametest::ProgramFolder folder;
    ui::Recorder recorder;
    Folder before; // a save of the running game
    bool changed = false;
};
World* g_world = nullptr;

QString saves() {
    return modMain::SavesFolder();
}

Folder saveAs(const QString& name) {
    QDir(saves() + QLatin1Char('/') + name).removeRecursively();
    if (!modMain::Save(name + QStringLiteral("\\main.qz")))
        Fail("the running game cannot be saved");
    return ReadFolder(saves() + QLatin1Char('/') + name);
}

// Writes the input's records as the files of the folder.
void writeFolder(const QString& dir, Reader& in) {
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    while (!in.empty()) {
        const int kind = in.u8() % kKindCount;
        const QString path = dir + QLatin1Char('/') + fileName(in.u8() % (3 + kPlanetFiles));
        const QByteArray content = in.bytes(in.u16());
        const QByteArray native = QFile::encodeName(path);
        if (kind != kMore) {
            QDir(path).removeRecursively();
            QFile::remove(path);
        }
        switch (kind) {
        case kFile:
        case kMore: {
            // More for a FIFO or a device stays out: opening a FIFO to write waits
            // for a reader.
            if (const QFileInfo info(path); info.exists() && !info.isFile())
                break;
            QFile f(path);
            if (f.open(QIODevice::Append))
                f.write(content);
            break;
        }
        case kDirectory:
            QDir().mkpath(path);
            break;
        case kDevice:
            (void)!::symlink("/dev/zero", native.constData());
            break;
        case kFifo:
            ::mkfifo(native.constData(), 0644);
            break;
        case kSparse: {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly)) {
                f.write(content);
                f.resize(kSparseSize);
            }
            break;
        }
        default:
            break;
        }
    }
}

void encode(Writer& w, const Folder& files) {
    for (auto it = files.begin(); it != files.end(); ++it) {
        const int k = nameIndex(it.key());
        if (k < 0)
            continue;
        for (qsizetype at = 0; at == 0 || at < it.value().size(); at += 0xFFFF) {
            const QByteArray part = it.value().mid(at, 0xFFFF);
            w.u8(at == 0 ? kFile : kMore)
                .u8(static_cast<std::uint8_t>(k))
                .u16(static_cast<std::uint16_t>(part.size()));
            w.bytes(part);
        }
    }
}

} // namespace

void SetUp() {
    using namespace modMain;
    g_world = new World;
    // The program folder (with its saves) goes at the end of the process.
    std::atexit([] { QDir(g_world->folder.path()).removeRecursively(); });
    ResetGameState();
    vb::SetFixedNow(vb::DateSerial(2026, 12, 12) + 0.5);
    g_world->folder.writeNameLists();
    for (int i = 0; i < iNameListCount; ++i) {
        NameLists(i) = std::make_shared<clsNamesList>();
        NameLists(i)->Generieren(vb::ProgramFolder() + NameListFile(i));
    }
    iAktuelleFarbe = 1;
    // A small real game: two planets of side 10 with their orbits, a settler start and
    // the test scenario on the first, two months played.
    savedtest::BuildWorld(2, 0x51A7E, 10);
    savedtest::Populate(1);
    savedtest::Months(2);
    saveAs(QStringLiteral("base"));
    g_world->before = saveAs(QStringLiteral("before"));
}

std::vector<QByteArray> Seeds() {
    const Folder base = ReadFolder(saves() + QStringLiteral("/base"));
    std::vector<QByteArray> seeds;
    Writer whole;
    encode(whole, base);
    seeds.push_back(whole.out);
    // The same game with one file missing each.
    for (const QString& gone : {QStringLiteral("Economy.qz"), QStringLiteral("Planet 02.qz")}) {
        Folder part = base;
        part.remove(gone);
        Writer w;
        encode(w, part);
        seeds.push_back(w.out);
    }
    // The main file at the ends of its ranges: the last round and the relations at
    // both ends, which load; a pair that differs on its two sides, which does not.
    const auto withMainLines = [&](const std::vector<std::pair<int, QByteArray>>& lines) {
        Folder changed = base;
        QList<QByteArray> main = changed.value(QStringLiteral("main.qz")).split('\n');
        for (const auto& [line, value] : lines)
            main[line - 1] = value + '\r';
        changed.insert(QStringLiteral("main.qz"), main.join('\n'));
        Writer w;
        encode(w, changed);
        seeds.push_back(w.out);
    };
    // Lines 55 (the round), 62 and 68 (colours 1 and 2), 63 and 75 (colours 1 and 3).
    withMainLines({{55, "32767"}, {62, "-10"}, {68, "-10"}, {63, "99"}, {75, "99"}});
    withMainLines({{55, "0"}, {62, "-10"}, {68, "0"}});
    // Odd files in place of save files.
    for (std::uint8_t kind : {kDirectory, kDevice, kFifo, kSparse}) {
        Writer w;
        encode(w, base);
        w.u8(kind).u8(static_cast<std::uint8_t>(nameIndex(QStringLiteral("Cosmos.qz")))).u16(0);
        seeds.push_back(w.out);
    }
    return seeds;
}

void Run(const std::uint8_t* data, std::size_t size) {
    World& w = *g_world;
    w.recorder.boxes.clear();
    if (w.changed) {
        if (!modMain::Load(QStringLiteral("base\\main.qz")))
            Fail("the game's own save no longer loads");
        w.before = saveAs(QStringLiteral("before"));
        w.changed = false;
    }
    Reader in(data, size);
    writeFolder(saves() + QStringLiteral("/fuzz"), in);
    if (!modMain::Load(QStringLiteral("fuzz\\main.qz"))) {
        if (saveAs(QStringLiteral("after")) != w.before)
            Fail("a refused load changed the running game");
        return;
    }
    w.changed = true;
    // What was taken must be a game: it saves, and loads again to the same files.
    const Folder first = saveAs(QStringLiteral("again"));
    if (!modMain::Load(QStringLiteral("again\\main.qz")))
        Fail("an accepted load gives a game whose own save does not load");
    if (saveAs(QStringLiteral("again")) != first)
        Fail("an accepted load gives a game that changes when saved and loaded");
}

} // namespace fuzz
