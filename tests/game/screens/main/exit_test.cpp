// The program's own end, in a process of its own: start-up, a sound, then the end
// command or closing the main window. Nothing of the game is reset first, so the
// process releases whatever the game still holds; it must end cleanly (the sanitizer
// build turns a use of freed memory into a failed run).
#include "tests/game/support/gameTestSupport.h"

#include <QProcess>

namespace {

struct EndCase {
    const char* how;
    const char* what;
};

TEST(ProgramEnd, TheProgramEndsCleanlyAfterASound) {
    gametest::EnsureApplication();
    const EndCase cases[] = {{"end", "the end command"}, {"close", "closing the main window"}};
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        gametest::ProgramFolder folder;
        folder.writePictures();
        folder.writeNameLists();
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationDirPath() + QStringLiteral("/game_exit_probe"),
                  {folder.path(), QString::fromLatin1(c.how)});
        ASSERT_TRUE(run.waitForFinished(120000));
        const QString output = QString::fromLocal8Bit(run.readAll());
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("Sanitizer"))) << output.toStdString();
        EXPECT_FALSE(output.contains(QStringLiteral("runtime error"))) << output.toStdString();
        // The end closed the trace file the start created.
        EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("\\qz-debug.txt"))));
    }
}

} // namespace
