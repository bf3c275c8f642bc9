/*
 * Keeps a process-wide table from file numbers 1 to 511 to open files and implements the
 * sequential file statements on it. An input file is read whole into memory at Open, and later
 * reads walk a byte position through it line by line. Output and Append files keep a descriptor
 * and collect bytes, writing them once 16 KiB are pending and writing the rest at Close. Every
 * system error goes through FileSystemErrorNumber to a run-time error naming the native path, and
 * the test hooks are consulted before each real call.
 */
#include "platform/files/seqfile.h"
#include "platform/vb/runtime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <limits>
#include <map>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

namespace {

// Which fields matter depends on mode: an input entry uses data and pos and keeps fd at -1, so
// Close and Discard have no descriptor to close for it.
struct OpenFile {
    QString name;   // as the program spelt it
    QString native; // as the file system takes it: what errors name
    OpenMode mode;
    int fd = -1;     // output: the open file; -1 once closed
    QByteArray data; // input: the whole content; output: what is not yet written
    // Input only: the byte offset of the next unread line in data; Eof holds once it reaches
    // data.size().
    qsizetype pos = 0;
    // Counts the lines nextLine has returned, so it is the 1-based number of the last line read,
    // and 0 before any read.
    int line = 0;
};

// The stand-ins of ProgramPath: U+F000 plus the letter they stand for, as some Unix
// layers carry the characters a Windows name cannot hold. U+F000 itself (the stand-in
// of NUL, which no name holds) is the escape.
constexpr char16_t kEscape = 0xF000;
constexpr char16_t kBackslash = 0xF05C;
constexpr char16_t kBlank = 0xF020;

// These three letters get the escape prefix in ProgramPath, because NativePath would otherwise
// turn each of them into another letter.
bool needsEscape(QChar c) {
    return c == kEscape || c == kBackslash || c == kBlank;
}

// Output is written in pieces of this size, and the rest when the file is closed.
constexpr qsizetype kWriteChunk = 16 * 1024;

// What the file system still takes, for tests; negative: no limit of our own.
std::int64_t g_freeSpace = -1;
std::function<int(FileCall, const QString&)> g_faults;

// Writes the pending output to the file. When a byte of it does not get there, the
// rest stays pending and the failure is raised.
void flushOutput(OpenFile& f) {
    qsizetype done = 0;
    int error = 0;
    while (done < f.data.size() && error == 0) {
        qsizetype n = f.data.size() - done;
        if (g_freeSpace >= 0)
            n = std::min<qsizetype>(n, static_cast<qsizetype>(g_freeSpace));
        if (n == 0) {
            error = ENOSPC;
            break;
        }
        if (const int injected = InjectedFileFault(FileCall::Write, f.native)) {
            error = injected;
            break;
        }
        const ssize_t written = ::write(f.fd, f.data.constData() + done, static_cast<size_t>(n));
        if (written < 0) {
            // On EINTR the same write is retried; any other errno sets error, and the while
            // condition then ends the loop.
            if (errno != EINTR)
                error = errno;
            continue;
        }
        if (g_freeSpace >= 0)
            g_freeSpace -= written;
        done += written;
    }
    // Only the written bytes are dropped. With 20000 pending and a budget of 5000, the first pass
    // writes 5000, the next sees n == 0 and sets ENOSPC, and 15000 bytes stay pending.
    f.data.remove(0, done);
    if (error != 0)
        RaiseFileSystemError(error, f.native);
}

void appendOutput(OpenFile& f, const char* bytes, qsizetype len) {
    f.data.append(bytes, len);
    // Small prints stay in memory until 16384 bytes are pending or the file is closed.
    if (f.data.size() >= kWriteChunk)
        flushOutput(f);
}

// Reads a whole regular file of at most limit bytes. Anything else (a device, a pipe,
// a folder) is refused before a byte is read, and opening never waits for a writer.
// path is as the file system takes it.
QByteArray readWholeFile(const QString& path, std::int64_t limit) {
    // An injected fault replaces the open itself, so the raised error looks as if the system had
    // returned it.
    const int injected = InjectedFileFault(FileCall::Open, path);
    const int fd =
        injected ? -1
                 : ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        RaiseFileSystemError(injected ? injected : errno, path);
    // Closes the descriptor on every way out of this function, including each raise below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        RaiseFileSystemError(errno, path);
    if (!S_ISREG(st.st_mode))
        raise(errPathFileAccess, QStringLiteral("The file is not a regular file"), path);
    auto tooLarge = [&] {
        raise(errPathFileAccess, QStringLiteral("The file is larger than %1 bytes").arg(limit), path);
    };
    if (st.st_size > limit)
        tooLarge();
    QByteArray data;
    // One byte more than the measured size, so reaching a full buffer shows the file grew; a file
    // that kept its size ends with read returning 0 at got == st_size.
    data.resize(static_cast<qsizetype>(st.st_size) + 1);
    qsizetype got = 0;
    for (;;) {
        if (got == data.size()) {
            // The file grew since it was measured.
            if (got > limit)
                tooLarge();
            // Doubles the buffer but caps it at limit + 1. With limit 100 and a measured size of
            // 10, the buffer goes 11, 22, 44, 88, 101, and filling all 101 bytes raises above.
            data.resize(std::min<qsizetype>(2 * data.size(), static_cast<qsizetype>(limit) + 1));
        }
        const ssize_t n = ::read(fd, data.data() + got, static_cast<size_t>(data.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            RaiseFileSystemError(errno, path);
        if (n == 0)
            break;
        got += n;
    }
    if (got > limit)
        tooLarge();
    data.resize(got);
    return data;
}

// The map is ordered, so begin() is the lowest open number, which CloseAll relies on to close in
// ascending order.
std::map<int, std::unique_ptr<OpenFile>>& table() {
    static std::map<int, std::unique_ptr<OpenFile>> t;
    return t;
}
// Holds the folder in the system's spelling; empty means none is set.
QString& programFolderOverride() {
    static QString f;
    return f;
}

OpenFile& get(int n) {
    auto it = table().find(n);
    if (it == table().end())
        raise(errBadFileNameOrNumber);
    return *it->second;
}
// Input entries serve only reads and Output/Append entries only writes; the wrong kind raises the
// bad file mode error.
OpenFile& getFor(int n, bool input) {
    OpenFile& f = get(n);
    if ((f.mode == OpenMode::Input) != input)
        raise(errBadFileMode);
    return f;
}

// The next line of an input file as bytes, without its CR LF; raises error 62 at the end.
std::string_view nextLine(OpenFile& f) {
    if (f.pos >= f.data.size())
        raise(errInputPastEndOfFile, {}, f.native);
    const char* begin = f.data.constData() + f.pos;
    const qsizetype rest = f.data.size() - f.pos;
    const char* nl = static_cast<const char*>(std::memchr(begin, '\n', static_cast<size_t>(rest)));
    qsizetype len = nl ? nl - begin : rest;
    // Moves past the LF but never past the end. For data "a\r\nb" the first call returns "a" with
    // pos 3, the second returns "b" with pos 4 == size, and a third raises.
    f.pos += nl ? len + 1 : len;
    // Drops at most one CR, and only when it is directly before the LF or at the very end.
    if (len > 0 && begin[len - 1] == '\r')
        --len;
    ++f.line;
    return {begin, static_cast<size_t>(len)};
}

// A number's text: leading blanks skipped, ended by a blank or a comma.
std::string_view numberField(std::string_view line) {
    // Tabs count as blanks on both sides, so "  12,3" yields "12".
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != ',' && line[j] != '\t')
        ++j;
    return line.substr(i, j - i);
}

// Only a is folded to lower case, so b must already be lower case: "TRUE" matches "true", but
// "true" does not match "TRUE".
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i])
            return false;
    return true;
}

// Tries an int64, then a finite double, then the Boolean words as -1 and 0; an empty field reads
// as 0.
double parseNumber(const OpenFile& f, std::string_view line) {
    std::string_view field = numberField(line);
    if (field.empty())
        return 0.0;
    // Drops a leading plus, because from_chars accepts a leading minus but not a plus.
    std::string_view digits = field.front() == '+' ? field.substr(1) : field;
    std::int64_t whole = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
    if (ec == std::errc() && end == digits.data() + digits.size())
        return static_cast<double>(whole);
    double value = 0.0;
    auto [dend, dec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole field must parse, so "12abc" is no number. "inf" and "nan" parse but fail isfinite
    // and end in the type mismatch error.
    if (dec == std::errc() && dend == digits.data() + digits.size() && std::isfinite(value))
        return value;
    if (equalsNoCase(field, "#true#") || equalsNoCase(field, "true"))
        return -1.0;
    if (equalsNoCase(field, "#false#") || equalsNoCase(field, "false"))
        return 0.0;
    raise(errTypeMismatch, {}, f.native);
}

} // namespace

// end marks where the trailing blanks begin. Those blanks become kBlank, which NativePath turns
// back into blanks after it has cut the plain ones.
QString ProgramPath(const QString& native) {
    qsizetype end = native.size();
    while (end > 0 && native[end - 1] == QLatin1Char(' '))
        --end;
    QString p;
    p.reserve(native.size());
    for (qsizetype i = 0; i < native.size(); ++i) {
        const QChar c = native[i];
        // A name character that is itself one of the three private-use letters gets kEscape first,
        // so NativePath copies it back unchanged.
        if (needsEscape(c))
            p += QChar(kEscape);
        if (c == QLatin1Char('\\'))
            p += QChar(kBackslash);
        else if (i >= end)
            p += QChar(kBlank);
        else
            p += c;
    }
    return p;
}

QString NativePath(const QString& path) {
    qsizetype end = path.size();
    while (end > 0 && path[end - 1] == QLatin1Char(' '))
        --end;
    QString p;
    p.reserve(end);
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = path[i];
        // An escape copies the next character as it is. An escape in the last kept position has no
        // partner, so it falls through and is copied itself by the final else.
        if (c == kEscape && i + 1 < end)
            p += path[++i];
        else if (c == QLatin1Char('\\'))
            p += QLatin1Char('/');
        else if (c == kBackslash)
            p += QLatin1Char('\\');
        else if (c == kBlank)
            p += QLatin1Char(' ');
        else
            p += c;
    }
    return p;
}

// Uses the first available of: the override, the running application's folder, or the folder of
// the /proc/self/exe link target when no QCoreApplication exists.
QString ProgramFolder() {
    if (!programFolderOverride().isEmpty())
        return ProgramPath(programFolderOverride());
    if (QCoreApplication::instance())
        return ProgramPath(QCoreApplication::applicationDirPath());
    return ProgramPath(
        QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), 0, -2));
}
void SetProgramFolder(const QString& folder) {
    programFolderOverride() = folder;
}

// Returns the lowest unused number; when all of 1 to 511 are taken, n reaches 512 and the call
// raises.
int FreeFile() {
    int n = 1;
    while (table().count(n))
        ++n;
    if (n > 511)
        raise(errTooManyFiles);
    return n;
}

// The entry goes into the table only after the open or read succeeds, so a raise leaves the number
// free.
void Open(const QString& path, OpenMode mode, int n, std::int64_t inputLimit) {
    if (n < 1 || n > 511)
        raise(errBadFileNameOrNumber);
    if (table().count(n))
        raise(errFileAlreadyOpen);
    auto f = std::make_unique<OpenFile>();
    f->name = path;
    f->native = NativePath(path);
    f->mode = mode;
    if (mode == OpenMode::Input) {
        f->data = readWholeFile(f->native, inputLimit);
    } else {
        // Append keeps the content and writes at the end, Output truncates it, and both create a
        // missing file with 0666 less the umask.
        const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (mode == OpenMode::Append ? O_APPEND : O_TRUNC);
        const int injected = InjectedFileFault(FileCall::Open, f->native);
        f->fd = injected ? -1 : ::open(QFile::encodeName(f->native).constData(), flags, 0666);
        if (f->fd < 0)
            RaiseFileSystemError(injected ? injected : errno, f->native);
    }
    table()[n] = std::move(f);
}

void Close(int n) {
    auto it = table().find(n);
    if (it == table().end())
        return;
    // The number is free again whatever happens; a failure still raises.
    std::unique_ptr<OpenFile> f = std::move(it->second);
    table().erase(it);
    // An input entry has no descriptor, so there is nothing to write or close.
    if (f->fd < 0)
        return;
    // When the flush fails, the descriptor is still closed before the error propagates, and the
    // unwritten bytes are freed with f.
    try {
        flushOutput(*f);
    } catch (...) {
        ::close(f->fd);
        throw;
    }
    if (const int injected = InjectedFileFault(FileCall::Close, f->native)) {
        ::close(f->fd);
        RaiseFileSystemError(injected, f->native);
    }
    if (::close(f->fd) != 0 && errno != EINTR)
        RaiseFileSystemError(errno, f->native);
}

void Discard(int n) {
    auto it = table().find(n);
    if (it == table().end())
        return;
    if (it->second->fd >= 0)
        ::close(it->second->fd);
    table().erase(it);
}

void CloseAll() {
    // Every file is closed; the first failure is raised afterwards.
    std::exception_ptr first;
    // Close erases the entry before it can raise, so every pass shrinks the table and the loop
    // ends.
    while (!table().empty()) {
        try {
            Close(table().begin()->first);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

void SetFileFaultsForTests(std::function<int(FileCall, const QString&)> fault) {
    g_faults = std::move(fault);
}

int InjectedFileFault(FileCall call, const QString& path) {
    return g_faults ? g_faults(call, path) : 0;
}

void SetFreeSpaceForTests(std::int64_t bytes) {
    g_freeSpace = bytes;
}

int FileSystemErrorNumber(int error, const QString& path) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return errDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return errPermissionDenied;
    case ENOENT:
        // A missing folder on the way is the path's fault, not the file's.
        return QFileInfo(QFileInfo(path).path()).isDir() ? errFileNotFound : errPathNotFound;
    case ENOTDIR:
        return errPathNotFound;
    case EMFILE:
    case ENFILE:
        return errTooManyFiles;
    case EIO:
        return errDeviceIO;
    case ENXIO:
    case ENODEV:
        return errDeviceUnavailable;
    case EEXIST:
        return errFileAlreadyExists;
    case EXDEV:
        return errRenameAcrossDrives;
    case ENOMEM:
        return errOutOfMemory;
    default:
        return errPathFileAccess;
    }
}

QString FileSystemErrorText(int error, const QString& path) {
    const int number = FileSystemErrorNumber(error, path);
    // The access error says nothing by itself: the system's reason goes with it.
    if (number == errPathFileAccess)
        return errorText(number) + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error)) +
               QLatin1Char(')');
    return errorText(number);
}

void RaiseFileSystemError(int error, const QString& path) {
    raise(FileSystemErrorNumber(error, path), FileSystemErrorText(error, path), path);
}

bool IsOpen(int n) {
    return table().count(n) > 0;
}

// An Output or Append file always reports end of file.
bool Eof(int n) {
    OpenFile& f = get(n);
    if (f.mode != OpenMode::Input)
        return true;
    return f.pos >= f.data.size();
}

void PrintText(int n, const QString& text) {
    OpenFile& f = getFor(n, false);
    // The text is written as UTF-8, followed by CR LF.
    const QByteArray bytes = text.toUtf8() + "\r\n";
    appendOutput(f, bytes.constData(), bytes.size());
}

void Print(int n, const QString& value) {
    PrintText(n, value);
}
void Print(int n, const char* value) {
    PrintText(n, QString::fromUtf8(value));
}
void Print(int n, std::int64_t value) {
    OpenFile& f = getFor(n, false);
    char buffer[24];
    // Leaves 2 of the 24 bytes for CR LF; the longest int64 text, "-9223372036854775808" at 20
    // characters, fits in the 22 that remain.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 2, value);
    (void)ec;
    *end++ = '\r';
    *end++ = '\n';
    appendOutput(f, buffer, end - buffer);
}
void Print(int n, double value) {
    PrintText(n, CStr(value));
}
void Print(int n, float value) {
    // The shortest text that reads back to the same Single.
    for (int p = 1; p <= 9; ++p) {
        const QString s = QString::number(static_cast<double>(value), 'g', p);
        // Stops at the first precision that reads back exactly, so 0.1f prints as "0.1" at p = 1;
        // 9 digits always suffice for a float, and toUpper writes any exponent as "E".
        if (s.toFloat() == value || p == 9)
            return PrintText(n, s.toUpper());
    }
}
void Print(int n, bool value) {
    PrintText(n, value ? QStringLiteral("True") : QStringLiteral("False"));
}

QString LineInput(int n) {
    const std::string_view line = nextLine(getFor(n, true));
    return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

void Input(int n, QString& value) {
    value = LineInput(n);
}
namespace {
double inputNumber(int n) {
    OpenFile& f = getFor(n, true);
    return parseNumber(f, nextLine(f));
}
} // namespace
void Input(int n, double& value) {
    value = inputNumber(n);
}
void Input(int n, float& value) {
    // Reads a double first, so a value beyond the Single range raises the overflow error instead
    // of becoming infinity.
    const double v = inputNumber(n);
    if (std::fabs(v) > std::numeric_limits<float>::max())
        raise(errOverflow, {}, get(n).native);
    value = static_cast<float>(v);
}
void Input(int n, bool& value) {
    OpenFile& f = getFor(n, true);
    // The Boolean words are checked first, so "True" gives true and an empty field gives false;
    // any other field must parse as a number and is true when nonzero.
    const std::string_view field = numberField(nextLine(f));
    if (equalsNoCase(field, "true") || equalsNoCase(field, "#true#"))
        value = true;
    else if (field.empty() || equalsNoCase(field, "false") || equalsNoCase(field, "#false#"))
        value = false;
    else
        value = parseNumber(f, field) != 0.0;
}
void Input(int n, Integer& value) {
    value = Integer(inputNumber(n));
}
void Input(int n, Long& value) {
    value = Long(inputNumber(n));
}
void Input(int n, Byte& value) {
    value = Byte(inputNumber(n));
}

int LineNumber(int n) {
    return get(n).line;
}
QString FileName(int n) {
    return get(n).name;
}

bool FileExists(const QString& path) {
    return QFileInfo(NativePath(path)).isFile();
}
bool FolderExists(const QString& path) {
    return QFileInfo(NativePath(path)).isDir();
}

void MkDir(const QString& path) {
    const QString p = NativePath(path);
    // As in VB, a folder that is there already is the access error.
    if (QFileInfo::exists(p))
        raise(errPathFileAccess, {}, p);
    int error = InjectedFileFault(FileCall::MakeFolder, p);
    // An injected fault replaces the mkdir call, which is then skipped.
    if (error == 0 && ::mkdir(QFile::encodeName(p).constData(), 0777) != 0)
        error = errno;
    // EEXIST from the call itself, such as a folder made between the check above and the call,
    // raises the same access error as the check.
    if (error == EEXIST)
        raise(errPathFileAccess, {}, p);
    if (error != 0)
        RaiseFileSystemError(error, p);
}

} // namespace vb
