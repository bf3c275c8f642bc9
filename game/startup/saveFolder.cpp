#include "game/startup/saveFolder.h"

#include "game/startup/savedGame.h"
#include "platform/files/seqfile.h"
#include "platform/vb/error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace modMain {

namespace {

SaveSeams g_seams;

// "." & target name & "." & kind & "-" & process & "-" & n, where process is the id of
// the process that saves and, where the system tells it, "." & the time it started. Names
// of earlier versions carry the id alone. The kinds: a set being written ("saving"), a
// complete one waiting for the name ("complete"), the game it replaces ("replaced"), and
// the mark of a folder the save command made for the save ("claimed").
const QRegularExpression& leftoverName() {
    static const QRegularExpression re(
        QStringLiteral("^\\.(.+)\\.(saving|complete|replaced|claimed)-(\\d+)(?:\\.(\\d+))?-(\\d+)$"));
    return re;
}

const QString kClaimed = QStringLiteral("claimed");

// Whether a leftover of that kind may hold a game: the only copy of one, maybe.
bool holdsGame(const QString& kind) {
    return kind == QLatin1String("complete") || kind == QLatin1String("replaced");
}

// The names of the marks of the folders this process's save command made for the saves it
// runs: no leftover of a stopped save, though this process's id is in their names, and
// where the file system refuses locks nothing else tells.
std::set<QString> g_ownMarks;

// This process as its hidden folders name it. Taken anew at each call: a process made
// by fork has an id and a start of its own.
QString thisProcess() {
    if (!g_seams.process.isEmpty())
        return g_seams.process;
    const pid_t pid = ::getpid();
    const std::optional<qint64> start = ProcessStartTime(pid);
    return start ? QStringLiteral("%1.%2").arg(pid).arg(*start) : QString::number(pid);
}

// A hidden name beside target that is not taken yet.
QString hiddenSibling(const QString& target, const QString& kind) {
    const QFileInfo t(target);
    for (int n = 1;; ++n) {
        const QString candidate = t.path() + QStringLiteral("/.") + t.fileName() +
                                  QStringLiteral(".%1-%2-%3").arg(kind, thisProcess()).arg(n);
        if (!NameTaken(candidate))
            return candidate;
    }
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// Makes a folder: 0, or the error.
int makeFolder(const QString& path) {
    if (const int injected = vb::InjectedFileFault(vb::FileCall::MakeFolder, path))
        return injected;
    return ::mkdir(native(path).constData(), 0777) == 0 ? 0 : errno;
}

// Removes a file, or a folder while it is empty: 0, or the error.
int removeEntry(const QString& path, bool folder) {
    if (const int injected = vb::InjectedFileFault(vb::FileCall::Remove, path))
        return injected;
    const QByteArray name = native(path);
    return (folder ? ::rmdir(name.constData()) : ::unlink(name.constData())) == 0 ? 0 : errno;
}

// Renames: 0, or the error.
int renamePath(const QString& from, const QString& to) {
    if (const int injected = vb::InjectedFileFault(vb::FileCall::Rename, to))
        return injected;
    return std::rename(native(from).constData(), native(to).constData()) == 0 ? 0 : errno;
}

// A failed rename names the saved game's folder: the player knows no other.
void renameOrRaise(const QString& from, const QString& to, const QString& target) {
    if (const int error = renamePath(from, to))
        vb::RaiseFileSystemError(error, target);
}

// Flushes a file's or a folder's content to the disk: 0, or the error. A save counts
// as written only once it would survive a crash of the machine.
int flushToDisk(const QString& path) {
    if (const int injected = vb::InjectedFileFault(vb::FileCall::Sync, path))
        return injected;
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // A folder some file systems cannot flush is no failure.
    return result == 0 || error == EINVAL || error == EROFS ? 0 : error;
}

void syncPath(const QString& path) {
    if (const int error = flushToDisk(path))
        vb::RaiseFileSystemError(error, path);
}

// Exchanges two folders in one step: 0, or the error (EINVAL, ENOSYS, ENOTSUP where the
// file system cannot).
int exchange(const QString& a, const QString& b) {
    if (!g_seams.exchange)
        return EINVAL;
    if (const int injected = vb::InjectedFileFault(vb::FileCall::Rename, b))
        return injected;
#ifdef RENAME_EXCHANGE
    if (::renameat2(AT_FDCWD, native(a).constData(), AT_FDCWD, native(b).constData(), RENAME_EXCHANGE) == 0)
        return 0;
    return errno;
#else
    return ENOSYS;
#endif
}

bool cannotExchange(int error) {
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// An open folder, closed when the object goes: with it goes the lock taken on it.
struct OpenFolder {
    int fd = -1;
    OpenFolder() = default;
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    ~OpenFolder() {
        if (fd >= 0)
            ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

// Opens a folder (no link) for a lock or for the files in it: the descriptor, or -1.
int openFolder(const QString& path) {
    if (const int injected = vb::InjectedFileFault(vb::FileCall::OpenFolder, path)) {
        errno = injected;
        return -1;
    }
    return ::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Whether the folder open as fd still stands under path: a lock on a folder that has left
// the name since tells nothing about the name.
bool standsUnder(int fd, const QString& path) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(native(path).constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

enum class Lock {
    taken,       // this process holds it now
    busy,        // another holds it
    gone,        // the folder left the name, or another took its place
    unsupported, // the file system refuses locks, or path is no folder
};

// Takes the advisory lock on the folder open as fd without waiting, and checks that the
// folder locked still stands under path.
Lock lockOpenFolder(int fd, const QString& path) {
    int error = vb::InjectedFileFault(vb::FileCall::Lock, path);
    if (error == 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        error = errno;
    if (error != 0)
        return error == EWOULDBLOCK ? Lock::busy : Lock::unsupported;
    return standsUnder(fd, path) ? Lock::taken : Lock::gone;
}

// Opens the folder under path and takes its lock; the folder stays open only when the
// lock was taken.
Lock lockFolder(const QString& path, OpenFolder& folder) {
    folder.fd = openFolder(path);
    if (folder.fd < 0)
        return errno == ENOENT ? Lock::gone : Lock::unsupported;
    const Lock state = lockOpenFolder(folder.fd, path);
    if (state != Lock::taken)
        ::close(folder.release());
    return state;
}

// Whether a leftover belongs to a save that another process is running right now. After
// a restart its id may belong to another process: one that started at another time is
// not the one that saved. A name that carries no start (start < 0), or a process whose
// start cannot be read, counts by its id alone.
bool ofRunningSave(qint64 pid, qint64 start) {
    if (pid == ::getpid() || pid <= 0 || pid > 0x7fffffff)
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return false;
    const std::optional<qint64> running = start < 0 ? std::nullopt : ProcessStartTime(pid);
    return !running || *running == start;
}

// The names of the files a save writes.
bool savedFileName(const QString& name) {
    static const QRegularExpression planet(QStringLiteral("^Planet \\d\\d\\.qz$"));
    return name == QLatin1String("main.qz") || name == QLatin1String("Cosmos.qz") ||
           name == QLatin1String("Economy.qz") || planet.match(name).hasMatch();
}

// Whether folder is inner or holds it.
bool holds(const QString& folder, const QString& inner) {
    if (folder.isEmpty() || inner.isEmpty())
        return false;
    return inner == folder ||
           inner.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// Why a folder is one no save may replace because of where it lies: the folder of
// all saved games, the program's folder, or one that holds either.
QString guardedFolder(const QString& folder, const QString& saves, const QString& program) {
    if (holds(folder, program))
        return QStringLiteral("the folder holds the program and is not replaced by a saved game");
    if (holds(folder, saves))
        return QStringLiteral("the folder holds all saved games and is not replaced by one");
    return {};
}

// What a folder holds: the files of a saved game it holds, or why it holds more than
// those or cannot be listed.
struct Listing {
    QStringList files;
    QString foreign; // "holds \"x\", which is no file of a saved game", ...
    QString error;   // the listing failed: the cause in the runtime's words

    bool onlySavedFiles() const { return foreign.isEmpty() && error.isEmpty(); }
    // What is in the way, after "the folder" or "it".
    QString what() const {
        return error.isEmpty() ? foreign : QStringLiteral("could not be listed: ") + error;
    }
    // Why the folder is no save's to remove, for a message.
    QString why() const { return error.isEmpty() ? QStringLiteral("the folder ") + foreign : error; }
    // Why no save replaces it.
    QString notReplaced() const {
        return error.isEmpty() ? why() + QStringLiteral(", and is not replaced") : error;
    }
};

Listing listFolder(const QString& folder) {
    Listing listing;
    if (const int injected = vb::InjectedFileFault(vb::FileCall::ListFolder, folder)) {
        listing.error = vb::FileSystemErrorText(injected, folder);
        return listing;
    }
    DIR* dir = ::opendir(native(folder).constData());
    if (!dir) {
        listing.error = vb::FileSystemErrorText(errno, folder);
        return listing;
    }
    struct Closer {
        DIR* d;
        ~Closer() { ::closedir(d); }
    } closer{dir};
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            // A listing cut short could hide a file of the player's.
            if (errno != 0)
                listing.error = vb::FileSystemErrorText(errno, folder);
            return listing;
        }
        const QString name = QFile::decodeName(entry->d_name);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        if (!savedFileName(name)) {
            listing.foreign = QStringLiteral("holds \"%1\", which is no file of a saved game").arg(name);
            return listing;
        }
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // Gone since the folder was listed, as when another process's save removes
            // the files of a game it replaced while this one looks: nothing to keep.
            if (errno == ENOENT)
                continue;
            listing.error = vb::FileSystemErrorText(errno, folder + QLatin1Char('/') + name);
            return listing;
        }
        if (!S_ISREG(st.st_mode)) {
            listing.foreign = QStringLiteral("holds \"%1\", which is no regular file").arg(name);
            return listing;
        }
        listing.files << name;
    }
}

// Why the entries of a folder are not those of a saved game, or empty when they are
// (or there are none).
QString foreignContent(const QString& folder) {
    // Another process's save may put its folder under the name while this one looks,
    // and remove the files of the folder it replaced: what was listed then is a folder
    // that has left the name, half emptied. The look counts when the same folder stood
    // under the name before and after it; a few more are taken otherwise.
    Listing listing;
    const auto list = [&] { listing = listFolder(folder); };
    LookAtOneFolder(folder, list, 5);
    if (!listing.onlySavedFiles())
        return listing.notReplaced();
    if (!listing.files.isEmpty() && !listing.files.contains(QStringLiteral("main.qz")))
        return QStringLiteral("the folder holds no main.qz and is not replaced by a saved game");
    return {};
}

// Folders a save had to leave, to be named to the player once a run: those waiting to
// be named, and those named already while they stand.
std::vector<KeptFolder> g_kept;
std::set<QString> g_named;

// A name that comes again (the save numbers its hidden folders from 1) is another
// folder, to be named again.
void forgetGone() {
    std::erase_if(g_named, [](const QString& path) { return !NameTaken(path); });
}

void keep(const QString& path, const QString& why, bool yours = false) {
    if (g_named.count(path))
        return;
    for (KeptFolder& k : g_kept)
        if (k.path == path) {
            k.reason = why;
            k.yours = yours;
            return;
        }
    g_kept.push_back({path, why, yours});
}

// A folder a failed save's own message names: the saves after it do not repeat it.
void told(const QString& path) {
    std::erase_if(g_kept, [&](const KeptFolder& k) { return k.path == path; });
    g_named.insert(path);
}

// Removes a folder a save wrote or moved aside: the files of a saved game in it, then
// the folder. Anything else in it was put there by someone else, and a link or a file
// of that name is no save's work: such a folder is left whole, and so is one the
// system will not let go. The player is told of it (TakeKeptFolders). Returns whether
// it is gone.
bool removeSaveFolder(const QString& path) {
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0) {
        if (errno == ENOENT)
            return true;
        keep(path, vb::FileSystemErrorText(errno, path));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        keep(path, S_ISLNK(st.st_mode) ? QStringLiteral("the name is a link")
                                       : QStringLiteral("the name is no folder"));
        return false;
    }
    const Listing listing = listFolder(path);
    if (!listing.onlySavedFiles()) {
        keep(path, listing.why());
        return false;
    }
    for (const QString& file : listing.files) {
        const QString p = path + QLatin1Char('/') + file;
        if (const int error = removeEntry(p, false); error != 0 && error != ENOENT) {
            keep(path, vb::FileSystemErrorText(error, p));
            return false;
        }
    }
    if (const int error = removeEntry(path, true); error != 0 && error != ENOENT) {
        // Filled since it was listed: what came is not the save's to remove.
        const Listing now = listFolder(path);
        keep(path, now.onlySavedFiles() ? vb::FileSystemErrorText(error, path) : now.why());
        return false;
    }
    return true;
}

// Whether a name is a folder, not a link to one.
bool isFolder(const QString& path) {
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// What stands under the name of a stopped save's folders.
enum class Standing {
    noGame,
    // A folder (no link) that holds main.qz as a regular file, with files of the player's
    // beside it or not, and loads.
    game,
    // The same, but the game does not load.
    gameThatDoesNotLoad,
};

Standing standingUnder(const QString& path) {
    if (!isFolder(path))
        return Standing::noGame;
    struct stat st {};
    if (::lstat(native(path + QStringLiteral("/main.qz")).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return Standing::noGame;
    // A game of nothing but a save's files may be damaged all the same: only the game
    // itself tells whether it is whole.
    return SavedGameLoads(path) ? Standing::game : Standing::gameThatDoesNotLoad;
}

struct Leftover {
    QString path;
    QString kind;
    QDateTime modified;
    // The lock taken on it while it is finished or removed: a save that made the folder
    // and has not locked it yet finds it taken and makes another.
    std::shared_ptr<OpenFolder> lock;
};

// The leftovers of stopped saves in folder, by the name of the folder each was for,
// each locked by this process until the result goes. A name that a running save has a
// hidden folder for is not among them: that save may yet put its set in place, and
// what an older save left for the name may be what that save set aside. A save runs
// while it holds the lock on its folder; one that holds none, of an earlier version or
// on a file system without locks, while a process of its id and start runs. A folder
// that left its name since the listing is being moved by its save.
std::map<QString, std::vector<Leftover>> leftoversIn(const QString& folder) {
    std::map<QString, std::vector<Leftover>> byTarget;
    std::set<QString> running;
    const QDir dir(folder);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const auto m = leftoverName().match(info.fileName());
        if (!m.hasMatch() || running.count(m.captured(1)))
            continue;
        if (g_ownMarks.count(info.fileName())) {
            running.insert(m.captured(1));
            continue;
        }
        auto lock = std::make_shared<OpenFolder>();
        const Lock state = lockFolder(info.filePath(), *lock);
        const qint64 start = m.hasCaptured(4) ? m.captured(4).toLongLong() : -1;
        if (state == Lock::busy || state == Lock::gone || ofRunningSave(m.captured(3).toLongLong(), start))
            running.insert(m.captured(1));
        else
            byTarget[m.captured(1)].push_back({info.filePath(), m.captured(2), info.lastModified(), lock});
    }
    for (const QString& name : running)
        byTarget.erase(name);
    return byTarget;
}

// A stop between moving the old game aside and putting the new one in place leaves
// nothing under the name: the newest complete set takes it, else the old game comes
// back. The leftover put back, or none.
const Leftover* restoreTarget(const QString& target, const std::vector<Leftover>& leftovers) {
    if (NameTaken(target))
        return nullptr;
    const Leftover* best = nullptr;
    for (const char* kind : {"complete", "replaced"}) {
        for (const Leftover& l : leftovers)
            if (l.kind == QLatin1String(kind) && (!best || l.modified > best->modified))
                best = &l;
        if (best)
            break;
    }
    if (!best || std::rename(native(best->path).constData(), native(target).constData()) != 0)
        return nullptr;
    flushToDisk(QFileInfo(target).path());
    return best;
}

// Removes the folder under path while it is empty and no save holds it: the folder a
// save command made, found with the mark of a save that no longer runs. A save command
// elsewhere that has just made a folder of that name and finds it taken picks another
// name. `held` is the folder this clean-up holds locked already where it put it there
// itself, else -1.
void removeEmptyFolder(const QString& path, int held = -1) {
    OpenFolder folder;
    if (held >= 0 && !standsUnder(held, path))
        return;
    if (held < 0) {
        const Lock state = lockFolder(path, folder);
        if (state == Lock::busy || state == Lock::gone)
            return;
    }
    if (!isFolder(path))
        return;
    // Only an empty folder goes: one that holds a game, or anything, is refused.
    if (removeEntry(path, true) == 0)
        flushToDisk(QFileInfo(path).path());
}

// Why a complete set or a game moved aside is kept: while no saved game that loads
// stands under its name it may be the only copy of a game.
QString keptGame(const Leftover& leftover, const QString& target, Standing standing) {
    return (leftover.kind == QLatin1String("replaced")
                ? QStringLiteral("the game saved as %1 before a later save of it did not finish")
                : QStringLiteral("a game saved as %1 by a save that did not finish"))
               .arg(target) +
           (standing == Standing::gameThatDoesNotLoad
                ? QStringLiteral(", and the game under that name does not load")
                : QStringLiteral(", and no saved game stands under that name"));
}

// A game a stopped save command wrote, or found in the folder it made, that did not get
// the name: it is no earlier save of what stands there now, which another copy's command
// put there in that second. It takes a name of its own beside it, as the command names a
// new folder (the same name, with " (n)" after it), in a folder made for it first so that
// no copy's command takes that name meanwhile. Where that fails, it is kept and named.
// Whether it has a name now.
bool putUnderFreeName(const Leftover& leftover, const QString& target) {
    static const QRegularExpression numbered(QStringLiteral(" \\(\\d+\\)$"));
    const QFileInfo t(target);
    NewSaveFolder made;
    bool moved = false;
    try {
        const QString folder = made.makeFree(t.path(), t.fileName().remove(numbered));
        moved = renamePath(leftover.path, folder) == 0;
        made.end(moved);
    } catch (const vb::Error&) {
        // No folder could be made for it.
    }
    if (moved)
        flushToDisk(t.path());
    else
        keep(
            leftover.path,
            QStringLiteral("a game saved by a save that did not finish, for %1, which another game has taken")
                .arg(target),
            true);
    return moved;
}

// The program folder as the file system takes it.
QString programPath() {
    return QDir::cleanPath(vb::NativePath(vb::ProgramFolder()));
}

// The first folder from path up whose name marks it as left by a save, up to the
// folders that hold program.
QString leftoverUp(const QString& path, const QString& program) {
    for (QString p = path; !holds(p, program);) {
        if (IsSaveLeftover(p))
            return p;
        const QString up = QFileInfo(p).path();
        if (up == p)
            break;
        p = up;
    }
    return {};
}

// A path as the file system resolves the part of it that exists; empty when no part
// does.
QString resolvedPath(const QString& path) {
    QString rest;
    for (QString p = path;;) {
        if (const QString real = QFileInfo(p).canonicalFilePath(); !real.isEmpty())
            return rest.isEmpty() ? real : QDir::cleanPath(real + QLatin1Char('/') + rest);
        const QString up = QFileInfo(p).path();
        if (up == p)
            return {};
        rest = rest.isEmpty() ? QFileInfo(p).fileName() : QFileInfo(p).fileName() + QLatin1Char('/') + rest;
        p = up;
    }
}

// A failure to raise, or none.
struct Fault {
    int number = 0;
    QString description;
    QString source;

    explicit operator bool() const { return number != 0; }
    [[noreturn]] void raise() const { vb::raise(number, description, source); }
};

Fault fileSystemFault(int error, const QString& path) {
    return {vb::FileSystemErrorNumber(error, path), vb::FileSystemErrorText(error, path), path};
}

Fault missingFile(const QString& path) {
    return {vb::errFileNotFound, QStringLiteral("The file was written, but is missing now."), path};
}

// A file of the set a save wrote, as it was once written.
struct WrittenFile {
    QString name;
    struct stat st {};
};

// The set a save wrote: its folder, held open so that its files are found wherever it
// is moved, and every file as it was on the disk.
struct WrittenSet {
    OpenFolder folder;
    std::vector<WrittenFile> files;
};

// Flushes every file of the set, then its folder, to the disk and notes what each is.
// A file that is not there fails the save, named: something removed it since it was
// written.
void syncSet(const QString& written, const QStringList& files, WrittenSet& set) {
    set.folder.fd = openFolder(written);
    if (set.folder.fd < 0)
        vb::RaiseFileSystemError(errno, written);
    for (const QString& name : files) {
        const QString path = written + QLatin1Char('/') + name;
        WrittenFile file{name};
        if (::fstatat(set.folder.fd, native(name).constData(), &file.st, AT_SYMLINK_NOFOLLOW) != 0)
            (errno == ENOENT ? missingFile(path) : fileSystemFault(errno, path)).raise();
        syncPath(path);
        set.files.push_back(std::move(file));
    }
    syncPath(written);
}

// Where the folder open as fd stands now, as the system names it; empty when it cannot
// tell. A folder removed since is named so (" (deleted)" after its last name).
QString currentPath(int fd) {
    char buffer[4096];
    const QByteArray link = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer);
    return n > 0 && static_cast<size_t>(n) < sizeof buffer ? QFile::decodeName(QByteArray(buffer, n))
                                                           : QString();
}

// Whether the set open as fd stands under a hidden name of a save of target, beside it:
// a later save of the name that cannot exchange folders moves it there before it puts
// its own in place, and what stands under the name then is that save's to check.
bool setAsideForTarget(int fd, const QString& target) {
    const QFileInfo now(currentPath(fd));
    const QFileInfo t(target);
    // The system names the folder by its resolved path: links on the way to target are
    // followed to compare the two.
    const QString parent = QFileInfo(t.path()).canonicalFilePath();
    if (now.fileName().isEmpty() || now.path() != (parent.isEmpty() ? t.path() : parent))
        return false;
    const auto m = leftoverName().match(now.fileName());
    return m.hasMatch() && m.captured(1) == t.fileName();
}

// Why the set does not stand whole under target: a file of it missing there, or changed
// since it was written, or nothing under the name at all (something took the whole set
// off it). Nothing when it is whole, and nothing when another folder has taken the name
// since: a later save of the name replaced this one and removes its files, and what
// stands there now is that save's to check. That save takes the name before it removes
// anything, so the name is looked at after the files.
Fault notWholeUnder(const WrittenSet& set, const QString& target) {
    Fault fault;
    for (const WrittenFile& file : set.files) {
        const QString path = target + QLatin1Char('/') + file.name;
        struct stat now {};
        if (::fstatat(set.folder.fd, native(file.name).constData(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
            fault = errno == ENOENT ? missingFile(path) : fileSystemFault(errno, path);
            break;
        }
        // By its size and the time it was last written: some file systems (FAT) number a
        // file anew when the system has forgotten it for a while.
        if (now.st_size != file.st.st_size || now.st_mtim.tv_sec != file.st.st_mtim.tv_sec ||
            now.st_mtim.tv_nsec != file.st.st_mtim.tv_nsec) {
            fault = {vb::errPathFileAccess, QStringLiteral("The file was written, but has changed since."),
                     path};
            break;
        }
    }
    if (NameTaken(target))
        return standsUnder(set.folder.fd, target) ? fault : Fault{};
    // A later save of the name moves this set aside for a moment, and has put its own
    // under the name once this one is gone.
    if (setAsideForTarget(set.folder.fd, target) || NameTaken(target))
        return {};
    return {vb::errPathNotFound, QStringLiteral("The folder was written, but is missing now."), target};
}

// The set has taken a name under which nothing stood, or an empty folder that it
// replaced. Where it is not whole there, it leaves the name again, and nothing stands
// there after: an empty folder is no game to take the name back.
void checkPlaced(const WrittenSet& set, const QString& target) {
    SaveStep(QStringLiteral("placed"));
    const QString parent = QFileInfo(target).path();
    // The new game is in place: a folder that cannot be flushed changes nothing of that.
    flushToDisk(parent);
    if (const Fault fault = notWholeUnder(set, target)) {
        const QString off = hiddenSibling(target, QStringLiteral("saving"));
        if (renamePath(target, off) == 0) {
            flushToDisk(parent);
            removeSaveFolder(off);
        }
        fault.raise();
    }
}

// Whether the name is a folder (no link) that holds nothing.
bool isEmptyFolder(const QString& path) {
    if (!isFolder(path))
        return false;
    const Listing listing = listFolder(path);
    return listing.onlySavedFiles() && listing.files.isEmpty();
}

// How many folders a save makes before it gives up, where clean-ups elsewhere take
// each before it is locked.
constexpr int kWorkFolderAttempts = 50;

// Makes an empty hidden folder of that kind beside target and takes its lock: its path,
// with the open folder in fd (-1 where the file system refuses locks: its process's id
// and start alone then tell that it runs). `step` is reported once each folder is made.
// The folder stands unlocked for a moment after it is made: a clean-up in a process that
// cannot see this one may take it for a dead save's then, and lock it or remove it.
// Another is made then.
QString makeLockedHidden(const QString& target, const QString& kind, const QString& step, int& fd) {
    for (int attempt = 1;; ++attempt) {
        const QString hidden = hiddenSibling(target, kind);
        const int error = makeFolder(hidden);
        // Made at the same moment by a process of the same id and start elsewhere.
        if (error == EEXIST && attempt < kWorkFolderAttempts)
            continue;
        // Named as the folder the player chose: the hidden one is never shown.
        if (error != 0)
            vb::RaiseFileSystemError(error, target);
        if (!step.isEmpty())
            SaveStep(step);
        OpenFolder folder;
        switch (lockFolder(hidden, folder)) {
        case Lock::taken:
            fd = folder.release();
            return hidden;
        case Lock::unsupported:
            fd = -1;
            return hidden;
        case Lock::busy:
            // The clean-up that holds it removes it by its name, or, where it sees this
            // process run, leaves it empty for a later one. Freed here, the name could be
            // made again and that clean-up remove the new folder.
        case Lock::gone:
            break;
        }
        if (attempt == kWorkFolderAttempts)
            vb::raise(
                vb::errPathFileAccess,
                QStringLiteral("Saves in other programs took each folder the game began to write into."),
                target);
    }
}

} // namespace

SaveLocks::~SaveLocks() {
    for (const int fd : fds_)
        ::close(fd);
}

void SaveLocks::hold(int fd) {
    fds_.push_back(fd);
}

NewSaveFolder::~NewSaveFolder() {
    if (!mark_.isEmpty())
        g_ownMarks.erase(QFileInfo(mark_).fileName());
    for (const int fd : {folderFd_, markFd_})
        if (fd >= 0)
            ::close(fd);
}

QString NewSaveFolder::makeFree(const QString& parent, const QString& base) {
    // How often a name is picked again that another copy took the moment it was picked.
    constexpr int kNameAttempts = 50;
    for (int attempt = 1;; ++attempt) {
        const QString folder = parent + QLatin1Char('/') + FreeName(parent, base);
        SaveStep(QStringLiteral("named"));
        if (make(folder))
            return folder_;
        if (attempt == kNameAttempts)
            vb::raise(vb::errPathFileAccess,
                      QStringLiteral("Other copies of the game took each name it picked"), folder);
    }
}

bool NewSaveFolder::make(const QString& folder) {
    const QString path = QDir::cleanPath(folder);
    // The mark comes first, so that a kill before the folder is made leaves nothing the
    // player sees.
    mark_ = makeLockedHidden(path, kClaimed, {}, markFd_);
    g_ownMarks.insert(QFileInfo(mark_).fileName());
    SaveStep(QStringLiteral("marked"));
    const int error = makeFolder(path);
    if (error == EEXIST) {
        dropMark();
        return false;
    }
    if (error != 0) {
        dropMark();
        vb::RaiseFileSystemError(error, path);
    }
    folderFd_ = openFolder(path);
    if (folderFd_ < 0) {
        const int openError = errno;
        // Gone, or something other than a folder has the name: a clean-up elsewhere took
        // the folder the moment it was made, and another copy may have made one of that
        // name since. Whatever stands there is not this save's.
        const bool lost = openError == ENOENT || openError == ENOTDIR || openError == ELOOP;
        // Else it is the folder made a moment ago, which cannot be held: it goes while it
        // is empty, and the save with it.
        if (!lost)
            removeEntry(path, true);
        dropMark();
        if (lost)
            return false;
        vb::RaiseFileSystemError(openError, path);
    }
    const Lock state = lockOpenFolder(folderFd_, path);
    if (state == Lock::busy || state == Lock::gone) {
        // A clean-up elsewhere took it for the folder of a stopped save the moment it was
        // made: it is that clean-up's to remove.
        ::close(std::exchange(folderFd_, -1));
        dropMark();
        return false;
    }
    folder_ = path;
    return true;
}

void NewSaveFolder::end(bool saved) {
    // A failed save leaves what stood under the name: the empty folder made for it, which
    // goes as though it had not been made. Only that folder goes, and only while empty.
    if (!saved && folderFd_ >= 0 && standsUnder(folderFd_, folder_) && removeEntry(folder_, true) == 0)
        flushToDisk(QFileInfo(folder_).path());
    if (folderFd_ >= 0)
        ::close(std::exchange(folderFd_, -1));
    folder_.clear();
    dropMark();
}

void NewSaveFolder::dropMark() {
    if (mark_.isEmpty())
        return;
    removeSaveFolder(mark_);
    g_ownMarks.erase(QFileInfo(mark_).fileName());
    mark_.clear();
    if (markFd_ >= 0)
        ::close(std::exchange(markFd_, -1));
}

QString ReplaceRefusal(const QString& target) {
    // By name first, so that a way round ("Saves\x\..") is caught as well as a link.
    const QString folder = QDir::cleanPath(target);
    // A saved game under such a name, or in such a folder, would be taken for the work
    // of a stopped save: refused by a load, removed or renamed by the next save beside it.
    if (const QString leftover = SaveLeftoverOnTheWay(folder); leftover == folder)
        return QStringLiteral(
            "the name has the form of a save's hidden work folder and is not given to a saved game");
    else if (!leftover.isEmpty())
        return QStringLiteral("the name leads into %1, which has the form of a save's hidden work folder, "
                              "and is not given to a saved game")
            .arg(leftover);
    const QString saves = QDir::cleanPath(SavesFolder());
    const QString program = programPath();
    if (const QString guarded = guardedFolder(folder, saves, program); !guarded.isEmpty())
        return guarded;
    struct stat st {};
    if (::lstat(native(folder).constData(), &st) != 0) {
        // Nothing there to lose.
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        return vb::FileSystemErrorText(errno, folder);
    }
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("the name is a link and is not replaced by a saved game");
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("the name is no folder and is not replaced by a saved game");
    // Then as the file system resolves the folders on the way.
    if (const QString guarded =
            guardedFolder(QFileInfo(folder).canonicalFilePath(), QFileInfo(saves).canonicalFilePath(),
                          QFileInfo(program).canonicalFilePath());
        !guarded.isEmpty())
        return guarded;
    return foreignContent(folder);
}

bool NameTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString FreeName(const QString& folder, const QString& base) {
    QString candidate = base;
    for (int n = 2; NameTaken(folder + QLatin1Char('/') + candidate); ++n)
        candidate = base + QStringLiteral(" (%1)").arg(n);
    return candidate;
}

void MakeFolders(const QString& folder) {
    if (QFileInfo(folder).isDir())
        return;
    const QString up = QFileInfo(folder).path();
    if (up != folder)
        MakeFolders(up);
    int error = makeFolder(folder);
    // Made by another at the same time is as good as made.
    if (error == EEXIST && QFileInfo(folder).isDir())
        error = 0;
    if (error != 0)
        vb::RaiseFileSystemError(error, folder);
}

bool LookAtOneFolder(const QString& folder, const std::function<void()>& look, int times) {
    // What stands under the name: the same folder has the same device, number and
    // change time.
    using Identity = std::tuple<dev_t, ino_t, std::int64_t>;
    auto identity = [&]() -> std::optional<Identity> {
        struct stat st {};
        if (::stat(native(folder).constData(), &st) != 0)
            return std::nullopt;
        return Identity{st.st_dev, st.st_ino,
                        static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
    };
    for (int attempt = 1; attempt <= times; ++attempt) {
        const std::optional<Identity> standing = identity();
        look();
        if (identity() == standing)
            return true;
    }
    return false;
}

void SetSaveSeamsForTests(SaveSeams seams) {
    g_seams = std::move(seams);
}

void SaveStep(const QString& step) {
    if (g_seams.step)
        g_seams.step(step);
}

std::optional<qint64> ProcessStartTime(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "pid (name) state ppid ...": the name may hold blanks and parentheses, so the
    // fields are counted from the last ")". The start is the 22nd field, the 20th after it.
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = text.mid(close + 1).simplified().split(' ');
    if (fields.size() < 20)
        return std::nullopt;
    bool ok = false;
    const qint64 start = fields[19].toLongLong(&ok);
    return ok ? std::optional<qint64>(start) : std::nullopt;
}

bool IsSaveLeftover(const QString& folder) {
    return leftoverName().match(QFileInfo(folder).fileName()).hasMatch();
}

QString SaveLeftoverOnTheWay(const QString& folder) {
    // The program may lie in a folder of any name: only the folders below it, or beside
    // its path, are a save's to name.
    const QString program = programPath();
    const QString byName = QDir::cleanPath(folder);
    if (const QString found = leftoverUp(byName, program); !found.isEmpty())
        return found;
    // A link on the way may lead into such a folder.
    const QString real = resolvedPath(byName);
    const QString realProgram = QFileInfo(program).canonicalFilePath();
    return real.isEmpty() ? QString() : leftoverUp(real, realProgram.isEmpty() ? program : realProgram);
}

void CleanSaveLeftovers(const QString& folder) {
    const QDir dir(folder);
    const auto dead = leftoversIn(folder);
    if (g_seams.cleaning)
        g_seams.cleaning();
    for (const auto& [name, leftovers] : dead) {
        const QString target = dir.filePath(name);
        // The folder a stopped save command made holds no game while it is empty: it goes
        // before a set of that save takes the name, and again where the empty folder came
        // back from aside.
        const bool claimed = std::any_of(leftovers.begin(), leftovers.end(),
                                         [](const Leftover& l) { return l.kind == kClaimed; });
        if (claimed)
            removeEmptyFolder(target);
        if (const Leftover* back = restoreTarget(target, leftovers); back && claimed)
            removeEmptyFolder(target, back->lock->fd);
        // Kept where they stand: games of the save command's that found no name of their own.
        std::set<const Leftover*> nameless;
        if (claimed)
            for (const Leftover& l : leftovers)
                if (holdsGame(l.kind) && (l.lock->fd < 0 || standsUnder(l.lock->fd, l.path)) &&
                    isFolder(l.path) && !isEmptyFolder(l.path) && !putUnderFreeName(l, target))
                    nameless.insert(&l);
        // Unfinished sets go. A complete set or a game moved aside goes once a saved game
        // that loads stands under its name, as the save that put it there would have
        // removed it; until then it may be the only good copy of a game.
        const bool keeps = std::any_of(leftovers.begin(), leftovers.end(),
                                       [](const Leftover& l) { return holdsGame(l.kind); });
        const Standing standing = keeps ? standingUnder(target) : Standing::noGame;
        // The marks go last: a clean-up stopped before finds the folder's mark again. They
        // stay with a game that found no name, so that a later clean-up gives it one.
        for (const bool marks : {false, true})
            for (const Leftover& l : leftovers) {
                // A folder under that name since is not the one found dead.
                if ((l.kind == kClaimed) != marks || nameless.count(&l) || (marks && !nameless.empty()) ||
                    (l.lock->fd >= 0 && !standsUnder(l.lock->fd, l.path)))
                    continue;
                if (holdsGame(l.kind) && standing != Standing::game && isFolder(l.path))
                    keep(l.path, keptGame(l, target, standing), true);
                else
                    removeSaveFolder(l.path);
            }
    }
    forgetGone();
}

void RestoreStoppedSave(const QString& target) {
    if (NameTaken(target))
        return;
    const QFileInfo t(target);
    const auto byTarget = leftoversIn(t.path());
    if (const auto it = byTarget.find(t.fileName()); it != byTarget.end())
        restoreTarget(target, it->second);
}

std::vector<KeptFolder> TakeKeptFolders() {
    std::vector<KeptFolder> kept;
    kept.swap(g_kept);
    // Gone since it was kept (removed or put back by a later clean-up): nothing to name.
    std::erase_if(kept, [](const KeptFolder& k) { return !NameTaken(k.path); });
    for (const KeptFolder& k : kept)
        g_named.insert(k.path);
    return kept;
}

QString BeginSaveFolder(const QString& target, SaveLocks& locks) {
    CleanSaveLeftovers(QFileInfo(target).path());
    int fd = -1;
    const QString written = makeLockedHidden(target, QStringLiteral("saving"), QStringLiteral("made"), fd);
    if (fd >= 0)
        locks.hold(fd);
    return written;
}

void CommitSaveFolder(const QString& written, const QStringList& files, const QString& target,
                      SaveLocks& locks) {
    const QString parent = QFileInfo(target).path();
    WrittenSet set;
    syncSet(written, files, set);
    SaveStep(QStringLiteral("synced"));
    // Checked again at the last moment: the folder may have been filled since the save
    // began.
    if (const QString refusal = ReplaceRefusal(target); !refusal.isEmpty())
        vb::raise(vb::errPathFileAccess, refusal, target);
    if (!NameTaken(target)) {
        renameOrRaise(written, target, target);
        checkPlaced(set, target);
        return;
    }
    // The old game's folder is this save's until it is gone. Locked, it counts as part of
    // a running save when it has the work folder's name after the exchange, or stands
    // aside: a clean-up elsewhere leaves it. Another save of the name may hold it: it is
    // no cause to wait.
    if (OpenFolder old; lockFolder(target, old) == Lock::taken)
        locks.hold(old.release());
    // Where the old game stands once the new one has the name, and how the two change
    // places again: 0, or the error. Putting back names where the new set went, or
    // nothing while the new set still stands under the name.
    QString old;
    std::function<int(QString & newSet)> putBack;
    if (const int error = exchange(written, target); error == 0) {
        // The old game now stands under the written folder's name.
        SaveStep(QStringLiteral("exchanged"));
        old = written;
        putBack = [=](QString& newSet) {
            const int failed = exchange(written, target);
            newSet = failed == 0 ? written : QString();
            // Nothing left under the name to change places with: the old game takes it.
            if (failed == ENOENT && !NameTaken(target))
                return renamePath(written, target);
            return failed;
        };
    } else if (!cannotExchange(error)) {
        vb::RaiseFileSystemError(error, target);
    } else if (const int onto = isEmptyFolder(target) ? renamePath(written, target) : ENOTEMPTY; onto == 0) {
        // A rename replaces an empty folder in one step, as the folder the save command
        // made for this save: its name is never free, so no other copy's command can take
        // it while this save runs.
        checkPlaced(set, target);
        return;
    } else if (onto != ENOTEMPTY && onto != EEXIST) {
        vb::RaiseFileSystemError(onto, target);
    } else {
        const QString complete = hiddenSibling(target, QStringLiteral("complete"));
        renameOrRaise(written, complete, target);
        SaveStep(QStringLiteral("completed"));
        const QString aside = hiddenSibling(target, QStringLiteral("replaced"));
        try {
            renameOrRaise(target, aside, target);
        } catch (...) {
            removeSaveFolder(complete);
            throw;
        }
        SaveStep(QStringLiteral("moved aside"));
        if (const int failed = renamePath(complete, target)) {
            const bool back = renamePath(aside, target) == 0;
            // The save is not done: its set goes, so that no clean-up puts it in place of
            // the game last saved.
            removeSaveFolder(complete);
            // Something took the name between the moves. An empty folder was no game: it
            // goes. A game is the only copy of it, kept where it went and named here.
            if (back || removeEntry(aside, true) == 0)
                vb::RaiseFileSystemError(failed, target);
            told(aside);
            vb::raise(vb::FileSystemErrorNumber(failed, target),
                      vb::FileSystemErrorText(failed, target) +
                          QStringLiteral(".\r\nThe game saved there before could not take its name back and "
                                         "is kept in the hidden folder %1.")
                              .arg(aside),
                      target);
        }
        SaveStep(QStringLiteral("placed"));
        old = aside;
        putBack = [=](QString& newSet) {
            // Under a name no clean-up puts in place, so that a stop between the two
            // moves brings the old game back.
            newSet = hiddenSibling(target, QStringLiteral("saving"));
            if (const int failed = renamePath(target, newSet)) {
                newSet.clear();
                // Nothing left under the name to move off it: the old game takes it.
                if (failed == ENOENT && !NameTaken(target))
                    return renamePath(aside, target);
                return failed;
            }
            const int failed = renamePath(aside, target);
            // Where the old folder cannot take the name, the new game takes it again.
            if (failed != 0 && renamePath(newSet, target) == 0)
                newSet.clear();
            return failed;
        };
    }
    flushToDisk(parent);
    // The save is done only when the name holds its whole set: else the old game takes
    // the name back. So it does when anything but the old game's own files came into its
    // folder after the last check: nothing is replaced.
    const Fault fault = notWholeUnder(set, target);
    const Listing listing = fault ? Listing{} : listFolder(old);
    if (fault || !listing.onlySavedFiles()) {
        QString newSet;
        const int failed = putBack(newSet);
        flushToDisk(parent);
        if (failed == 0) {
            if (!newSet.isEmpty())
                removeSaveFolder(newSet);
            if (fault)
                fault.raise();
            vb::raise(vb::errPathFileAccess, listing.notReplaced(), target);
        }
        // Where neither folder could take the name back, no game stands under it: the old
        // folder is what a load or a clean-up puts back.
        const QString until =
            newSet.isEmpty() ? QString()
                             : QStringLiteral(" until a load of that name or the next save beside it puts "
                                              "it back");
        if (!newSet.isEmpty())
            removeSaveFolder(newSet);
        // An empty folder was no game, and is not kept.
        if (fault && removeEntry(old, true) == 0)
            fault.raise();
        if (fault) {
            // After an exchange the old game has the work folder's name, which a clean-up
            // takes for an unfinished set: set aside, it stays while the game under its name
            // does not load.
            if (old == written) {
                if (const QString aside = hiddenSibling(target, QStringLiteral("replaced"));
                    renamePath(old, aside) == 0)
                    old = aside;
            }
            told(old);
            vb::raise(
                fault.number,
                fault.description +
                    QStringLiteral("\r\nThe game saved there before could not take its name back (%1) and "
                                   "is kept in the hidden folder %2%3.")
                        .arg(vb::FileSystemErrorText(failed, target), old, until),
                fault.source);
        }
        if (!newSet.isEmpty()) {
            told(old);
            vb::raise(vb::FileSystemErrorNumber(failed, target),
                      vb::FileSystemErrorText(failed, target) +
                          QStringLiteral(
                              ".\r\nThe folder that stood there %1; it is kept in the hidden folder %2%3.")
                              .arg(listing.what(), old, until),
                      target);
        }
        // The new game keeps the name; the old folder stays whole under its hidden name,
        // and the player is told where it is.
        keep(old, QStringLiteral("the folder that was %1 until this save; it %2").arg(target, listing.what()),
             true);
        return;
    }
    removeSaveFolder(old);
}

void AbandonSaveFolder(const QString& written) {
    removeSaveFolder(written);
}

} // namespace modMain
