// The program started as a process of its own from a folder other than the one the
// build made: a copy of the program folder, as a player puts it elsewhere, runs with
// nothing of the build folder; and a folder whose path holds a "\", a letter in a
// Linux name, where the program, its libraries and their registry were copied into
// "bs\dir" and the controls registered there as the build registers them, starts,
// shows the planet screen, saves, and loads its saved folder renamed to
// "n3 back\slash", without a message.
#include "tests/game/support/gameTestSupport.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

const char* const kControls[] = {"Subclassing", "Holiday", "Quillet", "Tavenne",
                                 "Brimlet",     "Pelvane", "Corvisk"};

// The files a process has mapped: from /proc/<pid>/maps, or the "mapped: " lines the
// start probe prints of its own.
QStringList MappedFiles(const QString& mapsText, const QString& prefix = {}) {
    QStringList files;
    for (const QString& line : mapsText.split(QLatin1Char('\n'))) {
        if (!line.startsWith(prefix))
            continue;
        const qsizetype slash = line.indexOf(QLatin1Char('/'), prefix.size());
        if (slash >= 0 && !files.contains(line.mid(slash)))
            files << line.mid(slash);
    }
    return files;
}

// Whether a file is named like a library of ours: a shared library the build puts into
// the program folder.
bool Ours(const QString& file) {
    static const QStringList ours =
        QDir(QCoreApplication::applicationDirPath()).entryList({"*.so"}, QDir::Files);
    return ours.contains(QFileInfo(file).fileName());
}

// The mapped files of ours that do not lie in folder.
QStringList OursFromElsewhere(const QStringList& mapped, const QString& folder) {
    QStringList elsewhere;
    for (const QString& file : mapped)
        if (Ours(file) && QFileInfo(file).path() != folder)
            elsewhere << file;
    return elsewhere;
}

// The names of the libraries of ours among the mapped files.
QStringList OurNames(const QStringList& mapped) {
    QStringList names;
    for (const QString& file : mapped)
        if (const QString name = QFileInfo(file).fileName(); Ours(file) && !names.contains(name))
            names << name;
    names.sort();
    return names;
}

// Copies the program folder the build made to `to`, as a player copies it: all but the
// programs of the tests and benchmarks, of which only `programs` come along, and what
// runs from the build folder wrote there (the trace, saved games).
void CopyProgramFolder(const QString& to, const QStringList& programs) {
    const QString from = QCoreApplication::applicationDirPath();
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        const QString relative = QDir(from).relativeFilePath(file.filePath());
        const bool program = file.isExecutable() && !relative.contains(QLatin1Char('/')) &&
                             !relative.endsWith(QLatin1String(".so"));
        if ((program && !programs.contains(relative)) || relative == QLatin1String("qz-debug.txt") ||
            relative.startsWith(QLatin1String("Saves/")))
            continue;
        const QString target = to + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(target).path());
        ASSERT_TRUE(QFile::copy(file.filePath(), target)) << relative.toStdString();
    }
}

// Runs the start probe of a program folder with the name to rename its save to, checks
// that it ran cleanly (no message, its game saved and loaded again), and returns what it
// printed.
QString RunStartProbe(const QString& program, const QString& picked) {
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(program + QStringLiteral("/game_start_probe"), {picked});
    EXPECT_TRUE(run.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("box:"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("saved: 1 in ") + program + QStringLiteral("/Saves\n")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("round: 5\n"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("Sanitizer"))) << output.toStdString();
    return output;
}

// A copy of the program folder in a games folder of its own runs on its own: the
// program, and the start probe with the planet map and the stock exchange open, map
// every library and control of ours from the copy, none from the folder the build made.
TEST(ProgramStart, ACopiedProgramFolderRunsOnItsOwn) {
    gametest::EnsureApplication();
    QTemporaryDir games;
    ASSERT_TRUE(games.isValid());
    const QString program = games.path() + QStringLiteral("/games/Zarnith");
    CopyProgramFolder(program, {QStringLiteral("zarnith"), QStringLiteral("game_start_probe")});
    if (HasFatalFailure())
        return;

    // The program: once its start-up has written the trace into the copy, what it has
    // mapped comes from there.
    QProcess game;
    game.setProcessChannelMode(QProcess::MergedChannels);
    game.start(program + QStringLiteral("/zarnith"));
    ASSERT_TRUE(game.waitForStarted(60000));
    const QString trace = program + QStringLiteral("/qz-debug.txt");
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo(trace).isFile() && game.state() == QProcess::Running && waited.elapsed() < 60000)
        QThread::msleep(20);
    QFile maps(QStringLiteral("/proc/%1/maps").arg(game.processId()));
    const bool running = game.state() == QProcess::Running && maps.open(QIODevice::ReadOnly);
    const QStringList gameMapped =
        running ? MappedFiles(QString::fromLocal8Bit(maps.readAll())) : QStringList();
    game.kill();
    game.waitForFinished(60000);
    ASSERT_TRUE(running) << game.readAll().toStdString();
    EXPECT_TRUE(QFileInfo(trace).isFile());
    EXPECT_TRUE(OurNames(gameMapped).contains(QStringLiteral("libplatform.so")))
        << gameMapped.join('\n').toStdString();
    EXPECT_EQ(OursFromElsewhere(gameMapped, program).join('\n').toStdString(), "");

    // The probe creates the controls by the copied registry.
    const QStringList mapped =
        MappedFiles(RunStartProbe(program, QStringLiteral("renamed")), QStringLiteral("mapped: "));
    EXPECT_EQ(OurNames(mapped).join(", ").toStdString(),
              "libBrimlet.so, libCorvisk.so, libHoliday.so, libPelvane.so, libSubclassing.so, libTavenne.so, "
              "libplatform.so, libplatform_chart.so");
    EXPECT_EQ(OursFromElsewhere(mapped, program).join('\n').toStdString(), "");
}

TEST(ProgramStart, FromAFolderWhosePathHoldsABackslash) {
    gametest::EnsureApplication();
    gametest::ProgramFolder folder(QStringLiteral("bs\\dir"));
    folder.writePictures();
    folder.writeNameLists();
    const QString built = QCoreApplication::applicationDirPath();
    const QString program = folder.path();
    auto copy = [&](const QString& name) {
        ASSERT_TRUE(QFile::copy(built + '/' + name, program + '/' + name)) << name.toStdString();
    };
    copy(QStringLiteral("game_start_probe"));
    copy(QStringLiteral("regctl"));
    // Found beside the program, as the controls are.
    copy(QStringLiteral("libplatform.so"));
    copy(QStringLiteral("libplatform_chart.so"));
    for (const char* control : kControls) {
        SCOPED_TRACE(control);
        const QString library = QStringLiteral("lib%1.so").arg(QLatin1String(control));
        copy(library);
        QProcess regctl;
        regctl.setProcessChannelMode(QProcess::MergedChannels);
        regctl.start(program + QStringLiteral("/regctl"), {program + '/' + library});
        ASSERT_TRUE(regctl.waitForFinished(60000));
        EXPECT_EQ(regctl.exitCode(), 0) << regctl.readAll().toStdString();
    }
    // Registered beside the program, by the name beside it.
    QFile registry(program + QStringLiteral("/controls.reg"));
    ASSERT_TRUE(registry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(registry.readAll().contains("Library=libPelvane.so\n"));

    const QString output = RunStartProbe(program, QStringLiteral("n3 back\\slash"));
    EXPECT_TRUE(QFileInfo(program + QStringLiteral("/qz-debug.txt")).isFile());
    EXPECT_TRUE(QFileInfo(program + QStringLiteral("/Saves/n3 back\\slash/main.qz")).isFile());
    EXPECT_EQ(
        OursFromElsewhere(MappedFiles(output, QStringLiteral("mapped: ")), program).join('\n').toStdString(),
        "");
}

} // namespace
