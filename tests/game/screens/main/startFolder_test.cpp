// The program started from a folder whose path holds a "\", a letter in a Linux name:
// the program, its control libraries and their registry copied into "bs\dir", the
// libraries registered there as the build registers them, and the program started as
// a process of its own. It starts, shows the planet screen, saves, and loads its saved
// folder renamed to "n3 back\slash", without a message.
#include "tests/game/support/gameTestSupport.h"

#include <QProcess>

namespace {

const char* const kControls[] = {"Subclassing", "Holiday", "Quillet", "Tavenne",
                                 "Brimlet",     "Pelvane", "Corvisk"};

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

    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(program + QStringLiteral("/game_start_probe"), {QStringLiteral("n3 back\\slash")});
    ASSERT_TRUE(run.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("box:"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("saved: 1 in ") + program + QStringLiteral("/Saves\n")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("round: 5\n"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("Sanitizer"))) << output.toStdString();
    EXPECT_TRUE(QFileInfo(program + QStringLiteral("/qz-debug.txt")).isFile());
    EXPECT_TRUE(QFileInfo(program + QStringLiteral("/Saves/n3 back\\slash/main.qz")).isFile());
}

} // namespace
