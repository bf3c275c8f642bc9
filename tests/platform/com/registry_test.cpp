/*
 * These tests exercise the control registry against a temporary registry file that the fixture
 * fills by calling the register entry point of the probe library and of the library it embeds.
 * That gives three entries: Probe, pProbe and the embedded class. The tests cover the fields of a
 * found entry, re-registration replacing entries, creation failing for unknown or broken entries,
 * unregistration, a missing registry file, relative library paths in the program's own registry,
 * and locking under concurrent writers. Writers are threads in this process and parallel regctl
 * runs; regctl is also tested for registering, unregistering, failing and printing help.
 */
#include "probe_fixture.h"
#include "platform/com/registry.h"
#include "tests/support/vbError.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>
#include <thread>

namespace {
using testsupport::errorOf;

// The result of open is ignored, so a file that cannot be opened reads as an empty string.
QString readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// host is constructed for each test and is the parent widget passed to CreateControl.
class Registry : public TempRegistry {
protected:
    QWidget host;
};
} // namespace

// The clsid and iid checked here are the ones given in the probe's typeLibrary.
TEST_F(Registry, RegistrationWritesEveryClassOfTheLibrary) {
    const auto probe = com::Registry::find("Marvendi_Probe.Probe");
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->clsid, "{0B5E0000-0000-4000-8000-000000000005}");
    EXPECT_EQ(probe->className, "Probe");
    EXPECT_EQ(probe->typeLibrary, "Marvendi_Probe");
    EXPECT_EQ(probe->interfaceName, "_Probe");
    EXPECT_EQ(probe->iid, "{0B5E0000-0000-4000-8000-000000000002}");
    EXPECT_EQ(probe->eventInterface, "__Probe");
    EXPECT_EQ(probe->eventIid, "{0B5E0000-0000-4000-8000-000000000003}");
    // The library lies outside the registry's folder here: an absolute path.
    EXPECT_EQ(com::Registry::libraryPath(*probe), binFile("libComProbe.so"));
    EXPECT_TRUE(com::Registry::find("Marvendi_Probe.pProbe"));
    EXPECT_TRUE(com::Registry::find("Marvendi_Subclassing.Subclassing"));
    // Registering again replaces the entries instead of adding more.
    ASSERT_EQ(callEntry(binFile("libComProbe.so"), "zarnith_register_server"), 0);
    // The count is three: Probe and pProbe from the probe library, plus the embedded class.
    EXPECT_EQ(com::Registry::entries().size(), 3u);
}

TEST_F(Registry, UnknownIdentifiersAndBrokenEntriesCannotCreate) {
    EXPECT_EQ(errorOf([&] { com::CreateControl("Marvendi_Nothing.Nothing", &host); }),
              vb::errCannotCreateObject);
    // An empty identifier fails in the same way as an unknown one.
    EXPECT_EQ(errorOf([&] { com::CreateControl("", &host); }), vb::errCannotCreateObject);
    EXPECT_EQ(errorOf([&] { com::LoadTypeLibrary("Marvendi_Nothing.Nothing"); }), vb::errCannotCreateObject);
    // An entry whose library is missing, and one whose library does not know the class.
    com::RegistryEntry missing{"Marvendi_Gone.Gone",     "{1}", "Gone", "Marvendi_Gone", "", "", "", "",
                               "/nonexistent/libGone.so"};
    // This entry points at the real probe library, but that library's createInstance knows only
    // Probe and pProbe, so it returns nullptr for Other.
    com::RegistryEntry wrong{"Marvendi_Probe.Other",   "{2}", "Other", "Marvendi_Probe", "", "", "", "",
                             binFile("libComProbe.so")};
    // Both entries are merged into the temporary registry file next to the fixture's three
    // entries.
    com::Registry::add({missing, wrong});
    EXPECT_EQ(errorOf([&] { com::CreateControl("Marvendi_Gone.Gone", &host); }), vb::errCannotCreateObject);
    EXPECT_EQ(errorOf([&] { com::CreateControl("Marvendi_Probe.Other", &host); }), vb::errCannotCreateObject);
}

// Unregistering one library must leave the other library's class in place.
TEST_F(Registry, UnregistrationRemovesOnlyThatLibrary) {
    ASSERT_EQ(callEntry(binFile("libComProbe.so"), "zarnith_unregister_server"), 0);
    EXPECT_FALSE(com::Registry::find("Marvendi_Probe.Probe"));
    EXPECT_FALSE(com::Registry::find("Marvendi_Probe.pProbe"));
    EXPECT_TRUE(com::Registry::find("Marvendi_Subclassing.Subclassing"));
    EXPECT_EQ(errorOf([&] { com::CreateControl("Marvendi_Probe.Probe", &host); }), vb::errCannotCreateObject);
}

TEST_F(Registry, MissingRegistryFileIsAnEmptyRegistry) {
    // The folder does not exist, so there is no file to read and the registry has no entries.
    com::Registry::setPath(dir_.filePath("none/controls.reg"));
    EXPECT_TRUE(com::Registry::entries().empty());
    EXPECT_EQ(errorOf([&] { com::CreateControl("Marvendi_Probe.Probe", &host); }), vb::errCannotCreateObject);
}

TEST_F(Registry, LibraryBesideTheRegistryIsStoredRelative) {
    // The program's own registry holds the libraries the build registered, by file name.
    com::Registry::setPath({});
    const auto sub = com::Registry::find("Marvendi_Subclassing.Subclassing");
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->library, "libSubclassing.so");
    EXPECT_EQ(com::Registry::libraryPath(*sub), binFile("libSubclassing.so"));
}

TEST_F(Registry, ConcurrentWritersLoseNoEntry) {
    // Each writer reads, adds its entry and writes back; without the lock entries vanish.
    constexpr int kWriters = 16;
    std::vector<std::thread> threads;
    for (int i = 0; i < kWriters; ++i)
        threads.emplace_back([i] {
            for (int round = 0; round < 3; ++round) {
                // The ids are unique per thread and round, for example Test_4.C2, so no add
                // replaces another.
                const QString id = QStringLiteral("Test_%1.C%2").arg(i).arg(round);
                com::Registry::add(
                    {{id, "{x}", "C", QStringLiteral("Test_%1").arg(i), "", "", "", "", "lib.so"}});
            }
        });
    for (auto& t : threads)
        t.join();
    // 16 writers times 3 rounds gives 48 entries, plus the fixture's 3, for 51 in all.
    EXPECT_EQ(com::Registry::entries().size(), 3u + kWriters * 3);
}

TEST_F(Registry, RegctlRegistersAndUnregistersLikeTheEntryPoints) {
    const QString reg = dir_.filePath("tool.reg");
    const QString regctl = binFile("regctl");
    ASSERT_EQ(
        QProcess::execute(regctl, {"/reg:" + reg, binFile("libComProbe.so"), binFile("libSubclassing.so")}),
        0);
    // Only after regctl finishes is the tool's own registry file opened, to check what it wrote.
    com::Registry::setPath(reg);
    EXPECT_EQ(com::Registry::entries().size(), 3u);
    EXPECT_TRUE(readAll(reg).contains("[Marvendi_Subclassing.Subclassing]"));
    ASSERT_EQ(QProcess::execute(regctl, {"/u", "/reg:" + reg, binFile("libComProbe.so")}), 0);
    // Removing the probe library takes away Probe and pProbe and leaves only the embedded class.
    EXPECT_EQ(com::Registry::entries().size(), 1u);
    // A file that is no control library, and no arguments at all, fail.
    EXPECT_NE(QProcess::execute(regctl, {"/reg:" + reg, binFile("libplatform.so")}), 0);
    EXPECT_NE(QProcess::execute(regctl, {"/reg:" + reg, dir_.filePath("missing.so")}), 0);
    EXPECT_NE(QProcess::execute(regctl, {}), 0);
    // None of the three failed runs may have changed the file.
    EXPECT_EQ(com::Registry::entries().size(), 1u);
}

// Asked for help, regctl prints its usage and succeeds, whatever else is on its line:
// it is never taken for a library to load, and the registry is not touched.
TEST_F(Registry, RegctlHelpPrintsTheUsageAndSucceeds) {
    const QString reg = dir_.filePath("help.reg");
    // In the third list the help flag comes after a registry path and a library, so help has to
    // win wherever it appears.
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"-h"},
                                    QStringList{"/reg:" + reg, binFile("libComProbe.so"), "--help"}}) {
        // The trace labels each failure with the arguments that produced it.
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess p;
        p.start(binFile("regctl"), args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_TRUE(
            p.readAllStandardOutput().startsWith("usage: regctl [/u] [/reg:<registry file>] <library> ..."));
        EXPECT_EQ(p.readAllStandardError(), QByteArray());
        // The registry file must not have been created by any of the help runs.
        EXPECT_FALSE(QFileInfo::exists(reg));
    }
}

TEST_F(Registry, ParallelRegctlRunsKeepTheFileWhole) {
    const QString reg = dir_.filePath("parallel.reg");
    std::vector<std::unique_ptr<QProcess>> runs;
    // Even i registers the embedded library and odd i the probe library, four runs each, all
    // writing one file at the same time.
    for (int i = 0; i < 8; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(binFile("regctl"), {"/reg:" + reg, binFile(i % 2 ? "libComProbe.so" : "libSubclassing.so")});
        runs.push_back(std::move(p));
    }
    for (auto& p : runs) {
        ASSERT_TRUE(p->waitForFinished(30000));
        EXPECT_EQ(p->exitCode(), 0);
    }
    com::Registry::setPath(reg);
    // Because repeated registration replaces entries, a file that parses whole after the eight
    // runs holds exactly three entries.
    EXPECT_EQ(com::Registry::entries().size(), 3u);
}
