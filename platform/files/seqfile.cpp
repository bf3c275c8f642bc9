#include "platform/files/seqfile.h"
#include "platform/vb/runtime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>

namespace vb {

namespace {

struct OpenFile {
    QString name;
    OpenMode mode;
    QFile file;
    QByteArray data; // the whole content, for input
    qsizetype pos = 0;
    int line = 0;
};

std::map<int, std::unique_ptr<OpenFile>>& table() {
    static std::map<int, std::unique_ptr<OpenFile>> t;
    return t;
}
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
OpenFile& getFor(int n, bool input) {
    OpenFile& f = get(n);
    if ((f.mode == OpenMode::Input) != input)
        raise(errBadFileMode);
    return f;
}

// A number's text: leading blanks skipped, ended by a blank or a comma.
QString numberField(const QString& line) {
    QString s = line;
    qsizetype i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    qsizetype j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != ',' && s[j] != '\t')
        ++j;
    return s.mid(i, j - i);
}

double parseNumber(int n, const QString& line) {
    const QString field = numberField(line);
    if (field.isEmpty())
        return 0.0;
    bool ok = false;
    const double v = field.toDouble(&ok);
    if (!ok) {
        const QString lower = field.toLower();
        if (lower == QLatin1String("#true#") || lower == QLatin1String("true"))
            return -1.0;
        if (lower == QLatin1String("#false#") || lower == QLatin1String("false"))
            return 0.0;
        raise(errTypeMismatch, {}, FileName(n));
    }
    return v;
}

} // namespace

QString ProgramFolder() {
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), 0, -2);
}
void SetProgramFolder(const QString& folder) { programFolderOverride() = folder; }

QString NativePath(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (p.endsWith(QLatin1Char(' ')))
        p.chop(1);
    return p;
}

int FreeFile() {
    int n = 1;
    while (table().count(n))
        ++n;
    if (n > 511)
        raise(67, QStringLiteral("Too many files"));
    return n;
}

void Open(const QString& path, OpenMode mode, int n) {
    if (n < 1 || n > 511)
        raise(errBadFileNameOrNumber);
    if (table().count(n))
        raise(errFileAlreadyOpen);
    auto f = std::make_unique<OpenFile>();
    f->name = path;
    f->mode = mode;
    f->file.setFileName(NativePath(path));
    if (mode == OpenMode::Input) {
        if (!f->file.exists())
            raise(errFileNotFound, {}, path);
        if (!f->file.open(QIODevice::ReadOnly))
            raise(errPathFileAccess, {}, path);
        f->data = f->file.readAll();
        f->file.close();
    } else {
        const QIODevice::OpenMode m =
            mode == OpenMode::Append ? (QIODevice::WriteOnly | QIODevice::Append) : (QIODevice::WriteOnly | QIODevice::Truncate);
        if (!f->file.open(m))
            raise(QFileInfo(f->file.fileName()).dir().exists() ? errPathFileAccess : errPathNotFound, {}, path);
    }
    table()[n] = std::move(f);
}

void Close(int n) {
    auto it = table().find(n);
    if (it == table().end())
        return;
    if (it->second->file.isOpen())
        it->second->file.close();
    table().erase(it);
}

void CloseAll() {
    while (!table().empty())
        Close(table().begin()->first);
}

bool IsOpen(int n) { return table().count(n) > 0; }

bool Eof(int n) {
    OpenFile& f = get(n);
    if (f.mode != OpenMode::Input)
        return true;
    return f.pos >= f.data.size();
}

void PrintText(int n, const QString& text) {
    OpenFile& f = getFor(n, false);
    const QByteArray bytes = text.toUtf8() + "\r\n";
    if (f.file.write(bytes) != bytes.size())
        raise(errPathFileAccess, {}, f.name);
}

void Print(int n, const QString& value) { PrintText(n, value); }
void Print(int n, const char* value) { PrintText(n, QString::fromUtf8(value)); }
void Print(int n, std::int64_t value) { PrintText(n, QString::number(value)); }
void Print(int n, double value) { PrintText(n, CStr(value)); }
void Print(int n, float value) {
    // The shortest text that reads back to the same Single.
    for (int p = 1; p <= 9; ++p) {
        const QString s = QString::number(static_cast<double>(value), 'g', p);
        if (s.toFloat() == value || p == 9)
            return PrintText(n, s.toUpper());
    }
}
void Print(int n, bool value) { PrintText(n, value ? QStringLiteral("True") : QStringLiteral("False")); }

QString LineInput(int n) {
    OpenFile& f = getFor(n, true);
    if (f.pos >= f.data.size())
        raise(errInputPastEndOfFile, {}, f.name);
    qsizetype end = f.data.indexOf('\n', f.pos);
    qsizetype next = end < 0 ? f.data.size() : end + 1;
    if (end < 0)
        end = f.data.size();
    qsizetype stop = end;
    if (stop > f.pos && f.data[stop - 1] == '\r')
        --stop;
    const QString line = QString::fromUtf8(f.data.constData() + f.pos, stop - f.pos);
    f.pos = next;
    ++f.line;
    return line;
}

void Input(int n, QString& value) { value = LineInput(n); }
void Input(int n, double& value) { value = parseNumber(n, LineInput(n)); }
void Input(int n, float& value) { value = static_cast<float>(parseNumber(n, LineInput(n))); }
void Input(int n, bool& value) {
    const QString field = numberField(LineInput(n)).toLower();
    if (field == QLatin1String("true") || field == QLatin1String("#true#"))
        value = true;
    else if (field == QLatin1String("false") || field == QLatin1String("#false#") || field.isEmpty())
        value = false;
    else {
        bool ok = false;
        const double d = field.toDouble(&ok);
        if (!ok)
            raise(errTypeMismatch, {}, FileName(n));
        value = d != 0.0;
    }
}
void Input(int n, Integer& value) { value = Integer(parseNumber(n, LineInput(n))); }
void Input(int n, Long& value) { value = Long(parseNumber(n, LineInput(n))); }
void Input(int n, Byte& value) { value = Byte(parseNumber(n, LineInput(n))); }

int LineNumber(int n) { return get(n).line; }
QString FileName(int n) { return get(n).name; }

bool FileExists(const QString& path) { return QFileInfo(NativePath(path)).isFile(); }
bool FolderExists(const QString& path) { return QFileInfo(NativePath(path)).isDir(); }

void MkDir(const QString& path) {
    const QString p = NativePath(path);
    if (QFileInfo::exists(p) || !QDir().mkdir(p))
        raise(errPathFileAccess, {}, path);
}

} // namespace vb
