/*
 * Keeps the control registry file and creates controls, property pages and objects from it.
 * Readers go through Registry::entries, which caches the parsed file and parses it again only when
 * its FileStamp changes. find and lookup resolve an identifier to an entry, libraryPath turns that
 * into a library path, loadLibrary opens each path once and keeps it open, and createRaw calls the
 * library's exported creation function with the class name. Writers (add and removeTypeLibrary,
 * reached from RegisterTypeLibrary and UnregisterTypeLibrary) hold FileLock across the read, the
 * change and a QSaveFile write. Failures are raised with vb::raise, which the two registration
 * entry points turn into error numbers.
 */
#include "platform/com/registry.h"
#include "platform/files/fileStamp.h"
#include "platform/files/seqfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <dlfcn.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace com {

namespace {

// Guards only customPath(); entries() has its own mutex for its parse cache.
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
// Empty means the default ProgramFolder()/controls.reg; setPath with an empty string brings that
// back.
QString& customPath() {
    static QString p;
    return p;
}

// Reads line by line: "[name]" opens a new entry and key=value lines fill the current one. Blank
// lines, '#' comments, lines without '=' and key=value lines before the first header are skipped.
// Unknown keys are ignored, and a repeated key overwrites the earlier value.
std::vector<RegistryEntry> parse(const QString& text) {
    std::vector<RegistryEntry> out;
    // cur is taken again after each push_back because the push may reallocate and move the earlier
    // entries it pointed into.
    RegistryEntry* cur = nullptr;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            out.push_back({});
            cur = &out.back();
            // Only the outer line is trimmed, so "[ A.B ]" gives the progId " A.B " with its inner
            // spaces.
            cur->progId = line.mid(1, line.size() - 2);
            continue;
        }
        // Only the first '=' splits, so a value may itself contain '='.
        const int eq = line.indexOf(QLatin1Char('='));
        if (!cur || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // The name ends at the first space and the rest, trimmed, is the identifier: "_X {abc}"
        // gives name "_X" and id "{abc}", while "_X" alone gives an empty id.
        auto split = [&](QString& name, QString& id) {
            const int sp = value.indexOf(QLatin1Char(' '));
            name = sp < 0 ? value : value.left(sp);
            id = sp < 0 ? QString() : value.mid(sp + 1).trimmed();
        };
        if (key == QLatin1String("ClassId"))
            cur->clsid = value;
        else if (key == QLatin1String("Class"))
            cur->className = value;
        else if (key == QLatin1String("TypeLibrary"))
            cur->typeLibrary = value;
        else if (key == QLatin1String("Interface"))
            split(cur->interfaceName, cur->iid);
        else if (key == QLatin1String("Events"))
            split(cur->eventInterface, cur->eventIid);
        else if (key == QLatin1String("Library"))
            cur->library = value;
    }
    return out;
}

// Writes the form parse reads. ClassId, Class, TypeLibrary and Library are written even when
// empty; Interface and Events are left out when their name is empty. trimmed() drops the trailing
// space when the id is empty, so "Interface=_X" is written and read back with an empty iid.
QString format(const std::vector<RegistryEntry>& entries) {
    QString s = QStringLiteral("# Zarnith control registry: one block per class, written by regctl.\n");
    for (const RegistryEntry& e : entries) {
        s += QStringLiteral("\n[%1]\n").arg(e.progId);
        s += QStringLiteral("ClassId=%1\n").arg(e.clsid);
        s += QStringLiteral("Class=%1\n").arg(e.className);
        s += QStringLiteral("TypeLibrary=%1\n").arg(e.typeLibrary);
        if (!e.interfaceName.isEmpty())
            s +=
                QStringLiteral("Interface=%1 %2\n").arg(e.interfaceName, e.iid).trimmed() + QLatin1Char('\n');
        if (!e.eventInterface.isEmpty())
            s += QStringLiteral("Events=%1 %2\n").arg(e.eventInterface, e.eventIid).trimmed() +
                 QLatin1Char('\n');
        s += QStringLiteral("Library=%1\n").arg(e.library);
    }
    return s;
}

// A missing or unreadable file reads as no entries, so the first registration starts from an empty
// registry instead of failing.
std::vector<RegistryEntry> readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return parse(QString::fromUtf8(f.readAll()));
}

// Holds an exclusive lock on <registry>.lock for one read-modify-write of the registry.
class FileLock {
public:
    // The lock is taken on a separate file next to the registry because writeFile replaces the
    // registry by rename, and a lock on the replaced file would not bind anyone who opens the new
    // one.
    explicit FileLock(const QString& registryPath) {
        const QByteArray lockPath = QFile::encodeName(registryPath + QStringLiteral(".lock"));
        fd_ = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0)
            vb::raise(vb::errPathFileAccess, QStringLiteral("Cannot lock the control registry"));
        // flock waits until no other holder remains; a wait interrupted by a signal (EINTR) is
        // retried, and any other error closes the descriptor before raising.
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                vb::raise(vb::errPathFileAccess, QStringLiteral("Cannot lock the control registry"));
            }
        }
    }
    // Runs on scope exit, including when writeFile raises, so a failed write does not leave the
    // lock held.
    ~FileLock() {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
    // Not copyable: a copy would unlock and close the same descriptor twice.
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

// Readers see either the old file or the new one, never a half-written file. A failed open or
// commit raises and leaves the old file in place.
void writeFile(const QString& path, const std::vector<RegistryEntry>& entries) {
    QSaveFile f(path); // a temporary file renamed over the old one
    if (!f.open(QIODevice::WriteOnly))
        vb::raise(vb::errPathFileAccess, QStringLiteral("Cannot write the control registry"));
    f.write(format(entries).toUtf8());
    if (!f.commit())
        vb::raise(vb::errPathFileAccess, QStringLiteral("Cannot write the control registry"));
}

// ---- Libraries ----
using CreateFn = Dispatch* (*)(const char*, QWidget*);
using TypeLibFn = const TypeLibrary* (*)();

// Handles are cached by path and not closed here, and RTLD_NOW resolves every symbol at load, so a
// library with a missing symbol fails here with dlerror's text in the message.
void* loadLibrary(const QString& path) {
    static std::mutex m;
    static std::map<QString, void*> loaded; // libraries stay loaded: their objects may live anywhere
    std::lock_guard lock(m);
    auto it = loaded.find(path);
    if (it != loaded.end())
        return it->second;
    void* h = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!h)
        vb::raise(vb::errCannotCreateObject, vb::errorText(vb::errCannotCreateObject) + QStringLiteral(" (") +
                                                 QString::fromUtf8(dlerror()) + QLatin1Char(')'));
    loaded[path] = h;
    return h;
}

// An unknown identifier raises 429 with no further text.
RegistryEntry lookup(const QString& progId) {
    auto e = Registry::find(progId);
    if (!e)
        vb::raise(vb::errCannotCreateObject);
    return *e;
}

// A missing creation export and a null result raise the same error; the caller owns the object
// that is returned.
Dispatch* createRaw(const RegistryEntry& e, QWidget* parent) {
    void* h = loadLibrary(Registry::libraryPath(e));
    auto create = reinterpret_cast<CreateFn>(::dlsym(h, "zarnith_create_instance"));
    if (!create)
        vb::raise(vb::errCannotCreateObject);
    Dispatch* d = create(e.className.toUtf8().constData(), parent);
    if (!d)
        vb::raise(vb::errCannotCreateObject);
    return d;
}

} // namespace

// Read under the mutex so a concurrent setPath is never seen half done.
QString Registry::path() {
    std::lock_guard lock(registryMutex());
    if (!customPath().isEmpty())
        return customPath();
    return QDir(vb::NativePath(vb::ProgramFolder())).filePath(QStringLiteral("controls.reg"));
}

void Registry::setPath(const QString& p) {
    std::lock_guard lock(registryMutex());
    customPath() = p;
}

std::vector<RegistryEntry> Registry::entries() {
    // Every control a screen creates looks its class up here, and a screen may be
    // built hundreds of times in one command: the file is parsed again only when it
    // was replaced or changed.
    struct Parsed {
        QString path;
        files::FileStamp stamp;
        std::vector<RegistryEntry> entries;
    };
    static Parsed parsed;
    static std::mutex m;
    // A missing registry file returns no entries without touching the cache, so a file that
    // appears later is parsed on the next call.
    const QString p = path();
    const auto stamp = files::FileStamp::of(p);
    if (!stamp)
        return {};
    std::lock_guard lock(m);
    // Parsed again when setPath changed the path or the stamp differs; the caller gets a copy,
    // which stays valid after a later reparse.
    if (parsed.path != p || !(parsed.stamp == *stamp))
        parsed = Parsed{p, *stamp, readFile(p)};
    return parsed.entries;
}

// The first match in file order wins. progIds compare without regard to case and class identifiers
// exactly; an entry with no clsid matches only by progId.
std::optional<RegistryEntry> Registry::find(const QString& key) {
    for (const RegistryEntry& e : entries())
        if (e.progId.compare(key, Qt::CaseInsensitive) == 0 || (!e.clsid.isEmpty() && e.clsid == key))
            return e;
    return std::nullopt;
}

// A relative Library value is resolved against the registry file's folder, not the working
// directory: with the registry at /opt/app/controls.reg, "libX.so" gives /opt/app/libX.so.
QString Registry::libraryPath(const RegistryEntry& e) {
    if (QFileInfo(e.library).isAbsolute())
        return e.library;
    return QFileInfo(path()).absoluteDir().filePath(e.library);
}

// An entry is replaced by progId, ignoring case, and keeps its place in the file; new progIds are
// appended in the given order. If the same progId appears twice in added, the later one wins.
void Registry::add(const std::vector<RegistryEntry>& added) {
    const QString p = path();
    FileLock lock(p);
    std::vector<RegistryEntry> all = readFile(p);
    for (const RegistryEntry& n : added) {
        bool replaced = false;
        for (RegistryEntry& e : all)
            if (e.progId.compare(n.progId, Qt::CaseInsensitive) == 0) {
                e = n;
                replaced = true;
            }
        if (!replaced)
            all.push_back(n);
    }
    writeFile(p, all);
}

// Type library names compare exactly, and the file is rewritten only when something was removed,
// so unregistering an unknown library leaves it untouched.
int Registry::removeTypeLibrary(const QString& typeLibrary) {
    const QString p = path();
    FileLock lock(p);
    std::vector<RegistryEntry> all = readFile(p);
    const auto before = all.size();
    std::erase_if(all, [&](const RegistryEntry& e) { return e.typeLibrary == typeLibrary; });
    const int removed = static_cast<int>(before - all.size());
    if (removed)
        writeFile(p, all);
    return removed;
}

// Adds one entry per class of lib in a single locked write. Run-time errors are returned as their
// number, and other exceptions pass through.
int RegisterTypeLibrary(const TypeLibrary& lib, const char* libraryPath) {
    try {
        const QFileInfo libInfo(QString::fromUtf8(libraryPath ? libraryPath : ""));
        // The library is stored by file name alone only when its canonical folder equals the
        // registry's existing folder; libraryPath then resolves it against that folder. Otherwise
        // the absolute path is stored.
        const QString folder = QFileInfo(Registry::path()).absoluteDir().canonicalPath();
        const QString stored = libInfo.absoluteDir().canonicalPath() == folder && !folder.isEmpty()
                                   ? libInfo.fileName()
                                   : libInfo.absoluteFilePath();
        std::vector<RegistryEntry> added;
        for (const ClassInfo& c : lib.classes) {
            RegistryEntry e;
            e.progId = lib.progId(c.name);
            e.clsid = c.clsid;
            e.className = c.name;
            e.typeLibrary = lib.name;
            e.interfaceName = c.defaultInterface;
            // An interface name the library does not declare leaves the iid empty, and the entry
            // is still registered.
            if (const InterfaceInfo* i = lib.interface(c.defaultInterface))
                e.iid = i->iid;
            e.eventInterface = c.eventInterface;
            if (const InterfaceInfo* i = lib.interface(c.eventInterface))
                e.eventIid = i->iid;
            e.library = stored;
            added.push_back(e);
        }
        Registry::add(added);
        return 0;
    } catch (const vb::Error& e) {
        return e.number();
    }
}

// The count removed is discarded, so unregistering a library that was never registered also
// returns 0.
int UnregisterTypeLibrary(const TypeLibrary& lib) {
    try {
        Registry::removeTypeLibrary(lib.name);
        return 0;
    } catch (const vb::Error& e) {
        return e.number();
    }
}

// The entry and the library folder are resolved before PlaceControl calls the factory. An object
// that is not a Control is deleted before the raise so it does not leak.
std::shared_ptr<ControlSite> CreateControl(const QString& progId, QWidget* parent, const PropertyBag* bag,
                                           const Ambient& ambient) {
    const RegistryEntry e = lookup(progId);
    const QString folder = QFileInfo(Registry::libraryPath(e)).absolutePath();
    return PlaceControl(
        [&](QWidget* p) -> Control* {
            Dispatch* d = createRaw(e, p);
            auto* c = dynamic_cast<Control*>(d);
            if (!c) {
                delete d;
                vb::raise(vb::errCannotCreateObject);
            }
            c->setLibraryFolder(folder);
            return c;
        },
        parent, bag, ambient);
}

// Same check as CreateControl, but without a site: an object that is not a property page is
// deleted and 429 raised.
std::shared_ptr<PropertyPage> CreatePropertyPage(const QString& progId, QWidget* parent) {
    Dispatch* d = createRaw(lookup(progId), parent);
    auto* page = dynamic_cast<PropertyPage*>(d);
    if (!page) {
        delete d;
        vb::raise(vb::errCannotCreateObject);
    }
    return std::shared_ptr<PropertyPage>(page);
}

// The created Dispatch is not checked for a more specific type and has no widget parent.
vb::Object CreateObject(const QString& progId) {
    return vb::Object(createRaw(lookup(progId), nullptr));
}

// A missing export or a null pointer raises. The reference stays usable because loadLibrary keeps
// the library loaded.
const TypeLibrary& LoadTypeLibrary(const QString& progId) {
    const RegistryEntry e = lookup(progId);
    void* h = loadLibrary(Registry::libraryPath(e));
    auto fn = reinterpret_cast<TypeLibFn>(::dlsym(h, "zarnith_type_library"));
    if (!fn || !fn())
        vb::raise(vb::errCannotCreateObject);
    return *fn();
}

} // namespace com
