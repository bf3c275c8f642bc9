#include "game/startup/saveFolder.h"

#include "game/startup/savedGame.h"
#include "platform/files/seqfile.h"
#include "platform/vb/error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace modMain {

namespace {

SaveSeams g_seams;

// "." & target name & "." & kind & "-" & process & "-" & n
const QRegularExpression& leftoverName() {
    static const QRegularExpression re(
        QStringLiteral("^\\.(.+)\\.(saving|complete|replaced)-(\\d+)-(\\d+)$"));
    return re;
}

bool occupied(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A hidden name beside target that is not taken yet.
QString hiddenSibling(const QString& target, const QString& kind) {
    const QFileInfo t(target);
    for (int n = 1;; ++n) {
        const QString candidate = t.path() + QStringLiteral("/.") + t.fileName() +
                                  QStringLiteral(".%1-%2-%3").arg(kind).arg(::getpid()).arg(n);
        if (!occupied(candidate))
            return candidate;
    }
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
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

void syncFolder(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        syncPath(dir.filePath(name));
    syncPath(folder);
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

// Whether a leftover belongs to a save that another process is running right now.
bool ofRunningSave(qint64 pid) {
    if (pid == ::getpid() || pid <= 0 || pid > 0x7fffffff)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void removeFolder(const QString& path) {
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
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

// Why the entries of a folder are not those of a saved game, or empty when they are
// (or there are none).
QString foreignContent(const QString& folder) {
    if (const int injected = vb::InjectedFileFault(vb::FileCall::ListFolder, folder))
        return vb::FileSystemErrorText(injected, folder);
    DIR* dir = ::opendir(native(folder).constData());
    if (!dir)
        return vb::FileSystemErrorText(errno, folder);
    struct Closer {
        DIR* d;
        ~Closer() { ::closedir(d); }
    } closer{dir};
    bool any = false;
    bool main = false;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            // A listing cut short could hide a file of the player's.
            if (errno != 0)
                return vb::FileSystemErrorText(errno, folder);
            break;
        }
        const QString name = QFile::decodeName(entry->d_name);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        any = true;
        if (!savedFileName(name))
            return QStringLiteral(
                       "the folder holds \"%1\", which is no file of a saved game, and is not replaced")
                .arg(name);
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return vb::FileSystemErrorText(errno, folder + QLatin1Char('/') + name);
        if (!S_ISREG(st.st_mode))
            return QStringLiteral("the folder holds \"%1\", which is no regular file, and is not replaced")
                .arg(name);
        main = main || name == QLatin1String("main.qz");
    }
    if (any && !main)
        return QStringLiteral("the folder holds no main.qz and is not replaced by a saved game");
    return {};
}

} // namespace

QString ReplaceRefusal(const QString& target) {
    // By name first, so that a way round ("Saves\x\..") is caught as well as a link.
    const QString folder = QDir::cleanPath(target);
    const QString saves = QDir::cleanPath(SavesFolder());
    const QString program = QDir::cleanPath(vb::NativePath(vb::ProgramFolder()));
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

void MakeFolders(const QString& folder) {
    if (QFileInfo(folder).isDir())
        return;
    const QString up = QFileInfo(folder).path();
    if (up != folder)
        MakeFolders(up);
    int error = vb::InjectedFileFault(vb::FileCall::MakeFolder, folder);
    if (error == 0 && ::mkdir(native(folder).constData(), 0777) != 0)
        error = errno;
    // Made by another at the same time is as good as made.
    if (error == EEXIST && QFileInfo(folder).isDir())
        error = 0;
    if (error != 0)
        vb::RaiseFileSystemError(error, folder);
}

void SetSaveSeamsForTests(SaveSeams seams) {
    g_seams = std::move(seams);
}

void SaveStep(const QString& step) {
    if (g_seams.step)
        g_seams.step(step);
}

bool IsSaveLeftover(const QString& folder) {
    return leftoverName().match(QFileInfo(folder).fileName()).hasMatch();
}

void CleanSaveLeftovers(const QString& folder) {
    struct Leftover {
        QString path;
        QString kind;
        QDateTime modified;
    };
    std::map<QString, std::vector<Leftover>> byTarget;
    const QDir dir(folder);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const auto m = leftoverName().match(info.fileName());
        if (!m.hasMatch() || ofRunningSave(m.captured(3).toLongLong()))
            continue;
        byTarget[m.captured(1)].push_back({info.filePath(), m.captured(2), info.lastModified()});
    }
    for (auto& [name, leftovers] : byTarget) {
        const QString target = dir.filePath(name);
        if (!occupied(target)) {
            // A stop between moving the old game aside and putting the new one in
            // place: the newest complete set wins, else the old game comes back.
            const Leftover* best = nullptr;
            for (const char* kind : {"complete", "replaced"}) {
                for (const Leftover& l : leftovers)
                    if (l.kind == QLatin1String(kind) && (!best || l.modified > best->modified))
                        best = &l;
                if (best)
                    break;
            }
            if (best && std::rename(native(best->path).constData(), native(target).constData()) == 0)
                flushToDisk(folder);
        }
        for (const Leftover& l : leftovers)
            if (occupied(l.path))
                removeFolder(l.path);
    }
}

QString BeginSaveFolder(const QString& target) {
    CleanSaveLeftovers(QFileInfo(target).path());
    const QString written = hiddenSibling(target, QStringLiteral("saving"));
    int error = vb::InjectedFileFault(vb::FileCall::MakeFolder, written);
    if (error == 0 && ::mkdir(native(written).constData(), 0777) != 0)
        error = errno;
    // Named as the folder the player chose: the hidden one is never shown.
    if (error != 0)
        vb::RaiseFileSystemError(error, target);
    return written;
}

void CommitSaveFolder(const QString& written, const QString& target) {
    const QString parent = QFileInfo(target).path();
    syncFolder(written);
    SaveStep(QStringLiteral("synced"));
    // Checked again at the last moment: the folder may have been filled since the save
    // began.
    if (const QString refusal = ReplaceRefusal(target); !refusal.isEmpty())
        vb::raise(vb::errPathFileAccess, refusal, target);
    if (!occupied(target)) {
        renameOrRaise(written, target, target);
        SaveStep(QStringLiteral("placed"));
    } else if (const int error = exchange(written, target); error == 0) {
        // The old game now stands under the written folder's name.
        SaveStep(QStringLiteral("exchanged"));
        flushToDisk(parent);
        removeFolder(written);
    } else if (!cannotExchange(error)) {
        vb::RaiseFileSystemError(error, target);
    } else {
        const QString complete = hiddenSibling(target, QStringLiteral("complete"));
        renameOrRaise(written, complete, target);
        SaveStep(QStringLiteral("completed"));
        const QString aside = hiddenSibling(target, QStringLiteral("replaced"));
        try {
            renameOrRaise(target, aside, target);
        } catch (...) {
            removeFolder(complete);
            throw;
        }
        SaveStep(QStringLiteral("moved aside"));
        if (const int failed = renamePath(complete, target)) {
            std::rename(native(aside).constData(), native(target).constData());
            removeFolder(complete);
            vb::RaiseFileSystemError(failed, target);
        }
        SaveStep(QStringLiteral("placed"));
        flushToDisk(parent);
        removeFolder(aside);
        return;
    }
    // The new game is in place: a folder that cannot be flushed changes nothing of that.
    flushToDisk(parent);
}

void AbandonSaveFolder(const QString& written) {
    removeFolder(written);
}

} // namespace modMain
