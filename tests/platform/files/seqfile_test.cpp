#include "platform/files/seqfile.h"
#include "tests/support/vbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vb;
using testsupport::errorOf;

class SeqFile : public ::testing::Test {
protected:
    void TearDown() override {
        SetFileFaultsForTests({});
        CloseAll();
    }
    QString path(const char* name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }
    QTemporaryDir dir;
};

TEST_F(SeqFile, ValuesRoundTripOneLineEachWithCrLf) {
    const QString f = path("a.qz");
    Open(f, OpenMode::Output, 3);
    Print(3, Integer(-12));
    Print(3, Long(70000));
    Print(3, Byte(255));
    Print(3, 0.1);
    Print(3, 1.25f);
    Print(3, true);
    Print(3, QStringLiteral("Port, Royal"));
    Print(3, QString());
    Close(3);

    QFile raw(f);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.readAll(), QByteArray("-12\r\n70000\r\n255\r\n0.1\r\n1.25\r\nTrue\r\nPort, Royal\r\n\r\n"));

    Open(f, OpenMode::Input, 3);
    Integer i;
    Long l;
    Byte b;
    double d;
    float s;
    bool t;
    QString name, empty;
    Input(3, i);
    Input(3, l);
    Input(3, b);
    Input(3, d);
    Input(3, s);
    Input(3, t);
    Input(3, name);
    Input(3, empty);
    EXPECT_EQ(i, -12);
    EXPECT_EQ(l, 70000);
    EXPECT_EQ(b, 255);
    EXPECT_EQ(d, 0.1);
    EXPECT_EQ(s, 1.25f);
    EXPECT_TRUE(t);
    EXPECT_EQ(name, QStringLiteral("Port, Royal"));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(Eof(3));
    EXPECT_EQ(LineNumber(3), 8);
}

TEST_F(SeqFile, ReadingErrors) {
    const QString f = path("b.qz");
    Open(f, OpenMode::Output, 1);
    Print(1, QStringLiteral("abc"));
    Print(1, QStringLiteral("  40000 , x"));
    Close(1);
    Open(f, OpenMode::Input, 1);
    Integer i;
    try {
        Input(1, i);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), errTypeMismatch);
    }
    EXPECT_THROW(Input(1, i), Error); // 40000 overflows an Integer
    EXPECT_THROW(LineInput(1), Error);
    try {
        LineInput(1);
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), errInputPastEndOfFile);
    }
    EXPECT_THROW(Open(f, OpenMode::Input, 1), Error); // already open
    Close(1);
    try {
        Open(path("missing.qz"), OpenMode::Input, 1);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), errFileNotFound);
    }
    EXPECT_THROW(Print(9, 1), Error); // not open
}

TEST_F(SeqFile, BackslashPathsAndTrailingBlank) {
    QDir(dir.path()).mkdir(QStringLiteral("Names"));
    QFile out(path("Names/X.txt"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("one\ntwo");
    out.close();
    Open(dir.path() + QStringLiteral("\\Names\\X.txt "), OpenMode::Input, 2);
    EXPECT_EQ(LineInput(2), QStringLiteral("one"));
    EXPECT_EQ(LineInput(2), QStringLiteral("two")); // last line without an end
    EXPECT_TRUE(Eof(2));
    Open(path("c.qz"), OpenMode::Append, 4);
    EXPECT_EQ(FreeFile(), 1);
    EXPECT_THROW(MkDir(dir.path()), Error);
}

// The program's strings spell a path as on Windows; a name that holds a "\" or ends
// with a blank keeps them through stand-ins, and comes back whole at the file system.
TEST(ProgramPaths, ConvertBothWays) {
    // As the program writes them: "\" separates, blanks at the end are no part of the
    // path, the stand-ins give back their letters.
    struct Out {
        const char* what;
        QString program;
        QString native;
    } outs[] = {
        {"plain", "/tmp/x/main.qz", "/tmp/x/main.qz"},
        {"separators", "/tmp/x\\Saves\\n3\\main.qz", "/tmp/x/Saves/n3/main.qz"},
        {"relative", "..\\..\\elsewhere\\x.qz", "../../elsewhere/x.qz"},
        {"blanks at the end dropped", "\\NamesLists\\ANTARKTIS.txt  ", "/NamesLists/ANTARKTIS.txt"},
        {"blanks inside kept", "/tmp/a b\\c d.qz", "/tmp/a b/c d.qz"},
        {"a letter backslash", QStringLiteral("/tmp/bs\uF05Cdir\\main.qz"), "/tmp/bs\\dir/main.qz"},
        {"a letter blank", QStringLiteral("/tmp/n3\uF020\\main.qz"), "/tmp/n3 /main.qz"},
        {"an escaped stand-in", QStringLiteral("/tmp/a\uF000\uF05C\\b"), QStringLiteral("/tmp/a\uF05C/b")},
        {"an escape at the end", QStringLiteral("/tmp/a\uF000"), QStringLiteral("/tmp/a\uF000")},
        {"empty", "", ""},
    };
    for (const Out& c : outs)
        EXPECT_EQ(NativePath(c.program), c.native) << c.what;

    // Names as the system gives them: each comes back whole, alone and with the
    // program's own "\main.qz" after it.
    struct In {
        const char* what;
        QString native;
        QString program;
    } ins[] = {
        {"plain", "/tmp/x", "/tmp/x"},
        {"a backslash", "/tmp/bs\\dir/n3 back\\slash", QStringLiteral("/tmp/bs\uF05Cdir/n3 back\uF05Cslash")},
        {"a backslash at the end", "/tmp/x\\", QStringLiteral("/tmp/x\uF05C")},
        {"blanks at the end", "/tmp/n3  ", QStringLiteral("/tmp/n3\uF020\uF020")},
        {"a name holding the stand-ins", QStringLiteral("/tmp/\uF05C\uF020\uF000x"),
         QStringLiteral("/tmp/\uF000\uF05C\uF000\uF020\uF000\uF000x")},
        {"a backslash beside its stand-in", QStringLiteral("/tmp/\\\uF05C"),
         QStringLiteral("/tmp/\uF05C\uF000\uF05C")},
        {"empty", "", ""},
    };
    for (const In& c : ins) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ProgramPath(c.native), c.program);
        EXPECT_EQ(NativePath(ProgramPath(c.native)), c.native);
        if (!c.native.isEmpty()) {
            EXPECT_EQ(NativePath(ProgramPath(c.native) + "\\main.qz"), c.native + "/main.qz");
        }
    }
}

// A program folder whose name holds a "\" is the folder the program's files are
// read from and written to, and an error names the file as the system does.
TEST_F(SeqFile, AProgramFolderWithABackslashInItsName) {
    const QString program = dir.path() + "/bs\\dir";
    ASSERT_TRUE(QDir().mkpath(program + "/images"));
    SetProgramFolder(program);
    struct Reset {
        ~Reset() { SetProgramFolder({}); }
    } reset;

    Open(ProgramFolder() + "\\qz-debug.txt", OpenMode::Output, 1);
    Print(1, QStringLiteral("traced"));
    Close(1);
    EXPECT_TRUE(QFileInfo(program + "/qz-debug.txt").isFile());
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/bs"));
    EXPECT_TRUE(FileExists(ProgramFolder() + "\\qz-debug.txt"));
    EXPECT_TRUE(FolderExists(ProgramFolder() + "\\images"));
    MkDir(ProgramFolder() + "\\Saves");
    EXPECT_TRUE(QFileInfo(program + "/Saves").isDir());
    Open(ProgramFolder() + "\\qz-debug.txt", OpenMode::Input, 1);
    EXPECT_EQ(LineInput(1), QStringLiteral("traced"));
    Close(1);

    // The folder is there, the file is not: "File not found", naming the real file.
    try {
        Open(ProgramFolder() + "\\images\\missing.bmp", OpenMode::Input, 2);
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), errFileNotFound);
        EXPECT_EQ(e.source(), program + "/images/missing.bmp");
    }
    try {
        Open(ProgramFolder() + "\\qz-debug.txt", OpenMode::Input, 2);
        Integer number;
        Input(2, number);
        ADD_FAILURE() << "read";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), errTypeMismatch);
        EXPECT_EQ(e.source(), program + "/qz-debug.txt");
    }
}

// Output that does not reach the disk is never taken for written: a full disk shows at
// the latest when the file is closed, and the file number is free again.
TEST_F(SeqFile, OutputThatDoesNotReachTheDiskRaises) {
    // A device that is always full.
    Open(QStringLiteral("/dev/full"), OpenMode::Output, 5);
    Print(5, QStringLiteral("short enough to wait in the buffer"));
    EXPECT_EQ(errorOf([] { Close(5); }), errDiskFull);
    EXPECT_FALSE(IsOpen(5));

    // A disk with 10 bytes left: a small file fails when closed, a large one while
    // written; what fitted is on the disk.
    struct Case {
        const char* what;
        int lines;
    } cases[] = {{"small", 3}, {"large", 20000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString f = path("full.qz");
        SetFreeSpaceForTests(10);
        Open(f, OpenMode::Output, 6);
        const int printed = errorOf([&] {
            for (int i = 0; i < c.lines; ++i)
                Print(6, QStringLiteral("line"));
        });
        const int closed = errorOf([] { Close(6); });
        SetFreeSpaceForTests(-1);
        if (c.lines > 10000) {
            EXPECT_EQ(printed, errDiskFull);
        } else {
            EXPECT_EQ(printed, 0);
        }
        EXPECT_EQ(closed, errDiskFull);
        EXPECT_FALSE(IsOpen(6));
        EXPECT_EQ(QFileInfo(f).size(), 10);
    }
    // With room again, writing works.
    Open(path("room.qz"), OpenMode::Output, 6);
    Print(6, 1);
    Close(6);
    EXPECT_EQ(QFileInfo(path("room.qz")).size(), 3);
}

// Input reads only regular files of a size the reader allows, and refuses anything
// else at once instead of waiting for a writer or reading without end.
TEST_F(SeqFile, InputRefusesWhatIsNoRegularFileOrTooLarge) {
    const QString fifo = path("pipe.qz");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile big(path("big.qz"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(qint64(3) * 1024 * 1024 * 1024)); // sparse: no disk space used
    big.close();
    QFile eleven(path("eleven.qz"));
    ASSERT_TRUE(eleven.open(QIODevice::WriteOnly));
    eleven.write("1\r\n2\r\n3\r\n45");
    eleven.close();

    struct Case {
        QString what;
        std::int64_t limit;
    } cases[] = {{fifo, kInputLimit},
                 {QStringLiteral("/dev/zero"), kInputLimit},
                 {dir.path(), kInputLimit},
                 {path("big.qz"), kInputLimit},
                 {path("eleven.qz"), 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        try {
            Open(c.what, OpenMode::Input, 7, c.limit);
            ADD_FAILURE() << "opened";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), errPathFileAccess);
            EXPECT_EQ(e.source(), c.what);
        }
        EXPECT_FALSE(IsOpen(7));
    }
    Open(path("eleven.qz"), OpenMode::Input, 7, 11);
    EXPECT_EQ(LineInput(7), QStringLiteral("1"));
}

// A call of the file system that fails raises the run-time error that says why, in
// the runtime's own words, whichever call it was; the file number stays free.
TEST_F(SeqFile, FailedCallsRaiseTheErrorOfTheirCause) {
    struct Cause {
        int error;
        int number;
        const char* text;
    } causes[] = {
        {ENOSPC, errDiskFull, "Disk full"},
        {EDQUOT, errDiskFull, "Disk full"},
        {EACCES, errPermissionDenied, "Permission denied"},
        {EPERM, errPermissionDenied, "Permission denied"},
        {EROFS, errPermissionDenied, "Permission denied"},
        {ENOENT, errFileNotFound, "File not found"},
        {ENOTDIR, errPathNotFound, "Path not found"},
        {EMFILE, errTooManyFiles, "Too many files"},
        {ENFILE, errTooManyFiles, "Too many files"},
        {EIO, errDeviceIO, "Device I/O error"},
        {ENXIO, errDeviceUnavailable, "Device unavailable"},
        {ENODEV, errDeviceUnavailable, "Device unavailable"},
        {EEXIST, errFileAlreadyExists, "File already exists"},
        {EXDEV, errRenameAcrossDrives, "Can't rename with different drive"},
        {ENOMEM, errOutOfMemory, "Out of memory"},
        {ENAMETOOLONG, errPathFileAccess, "Path/File access error (File name too long)"},
    };
    // Each way a file operation meets the file system, failing where `at` names.
    struct Way {
        const char* what;
        FileCall at;
        std::function<void()> run;
    } ways[] = {
        {"open for input", FileCall::Open, [&] { Open(path("in.qz"), OpenMode::Input, 3); }},
        {"open for output", FileCall::Open, [&] { Open(path("out.qz"), OpenMode::Output, 3); }},
        {"open for append", FileCall::Open, [&] { Open(path("out.qz"), OpenMode::Append, 3); }},
        {"write", FileCall::Write,
         [&] {
             Open(path("out.qz"), OpenMode::Output, 3);
             Print(3, 1);
             Close(3);
         }},
        {"close", FileCall::Close,
         [&] {
             Open(path("out.qz"), OpenMode::Output, 3);
             Close(3);
         }},
        {"make a folder", FileCall::MakeFolder, [&] { MkDir(path("sub")); }},
    };
    QFile in(path("in.qz"));
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.close();
    for (const Way& way : ways)
        for (const Cause& cause : causes) {
            SCOPED_TRACE(std::string(way.what) + ": " + std::strerror(cause.error));
            SetFileFaultsForTests(
                [&](FileCall call, const QString&) { return call == way.at ? cause.error : 0; });
            try {
                way.run();
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                // As in VB, MkDir of a folder that is there is the access error.
                const bool exists = way.at == FileCall::MakeFolder && cause.error == EEXIST;
                EXPECT_EQ(e.number(), exists ? errPathFileAccess : cause.number);
                EXPECT_EQ(e.description().toStdString(), exists ? "Path/File access error" : cause.text);
                EXPECT_TRUE(e.source().startsWith(dir.path())) << e.source().toStdString();
            }
            SetFileFaultsForTests({});
            EXPECT_FALSE(IsOpen(3));
            EXPECT_FALSE(QFileInfo::exists(path("sub")));
        }
}

// A file that is missing is "File not found" when its folder exists, "Path not found"
// when the folder is missing too, for reading, writing and making folders alike.
TEST_F(SeqFile, AMissingFolderIsPathNotFound) {
    EXPECT_EQ(errorOf([&] { Open(path("missing.qz"), OpenMode::Input, 1); }), errFileNotFound);
    EXPECT_EQ(errorOf([&] { Open(path("nowhere/missing.qz"), OpenMode::Input, 1); }), errPathNotFound);
    EXPECT_EQ(errorOf([&] { Open(path("nowhere/new.qz"), OpenMode::Output, 1); }), errPathNotFound);
    EXPECT_EQ(errorOf([&] { MkDir(path("nowhere/sub")); }), errPathNotFound);
    EXPECT_EQ(errorOf([&] { MkDir(dir.path()); }), errPathFileAccess); // exists already
    EXPECT_FALSE(IsOpen(1));
}
