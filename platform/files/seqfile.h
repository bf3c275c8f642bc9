#pragma once
// Sequential text files by file number, and the program folder.
//
// Every value is one line ended by CR LF. Numbers are written plainly with a period
// as decimal separator; Booleans as "True"/"False"; strings as whole lines, so a
// text holding a comma survives. Reading a number skips leading blanks and ends at a
// blank, a comma or the end of the line; text that is no number raises the type
// mismatch error (13), reading past the end error 62. Paths are taken as the program
// spells them (ProgramPath below) and turned into the system's names at the
// file-system boundary (NativePath). An error that names a file names it as the
// system does, the name the player knows.
#include "platform/export.h"
#include "platform/vb/types.h"

#include <QString>
#include <functional>

namespace vb {

enum class OpenMode { Input, Output, Append };

// The program writes paths as on Windows: "\" separates the folders of a path, and
// a blank at the end of a path is no part of it. A name on Linux may hold either as a
// letter. Such a name (the program's folder, a folder the player picked) is carried
// through the program's strings with stand-ins, characters of a private-use block
// that the program's own text never holds: a "\" of the name as U+F05C, a blank at
// its end as U+F020. The one limit of such stand-ins is a name that holds one of them
// itself: it would come back as another name. Such a character keeps itself behind
// the escape U+F000, so that every name comes back whole:
// NativePath(ProgramPath(name)) == name.
//
// The way in: a path as the system names it, spelled as the program's strings carry
// it. "/" stays a separator.
PLATFORM_API QString ProgramPath(const QString& native);
// The way out: the path as the file system takes it and as the player is shown it.
// "\" becomes "/", blanks at the end are dropped, the stand-ins become their letters.
PLATFORM_API QString NativePath(const QString& path);

// The folder of the executable, unless a test set another, as the program spells it
// (ProgramPath).
PLATFORM_API QString ProgramFolder();
// For tests and hosts: the folder as the system names it (empty: the executable's).
PLATFORM_API void SetProgramFolder(const QString& folder);

// The largest file Open reads for input unless the caller names another limit.
constexpr std::int64_t kInputLimit = 256 * 1024 * 1024;

PLATFORM_API int FreeFile();
// Input reads the whole file at once: only a regular file of at most inputLimit
// bytes is read; anything else raises the access error (75) naming the file, without
// waiting for a device or pipe. Output and Append create the file. A file that cannot
// be opened or read raises the error of its cause (RaiseFileSystemError).
PLATFORM_API void Open(const QString& path, OpenMode mode, int fileNumber,
                       std::int64_t inputLimit = kInputLimit);
// Close writes what is still pending. Output that does not reach the disk raises the
// error of its cause, "Disk full" (61) when the disk is full; the file number is free
// again in any case. CloseAll closes every file and raises the first failure.
PLATFORM_API void Close(int fileNumber);
PLATFORM_API void CloseAll();
// Clean-up after a failure: closes the file number (if open) and drops what it has
// not written yet; never raises.
PLATFORM_API void Discard(int fileNumber);
// The run-time error number that says why a call of the file system for path (as the
// file system takes it) failed with error number `error` (errno): "Disk full" (61)
// for a full disk or quota, "Permission denied" (70) for a file or folder the program
// may not use or a disk it may not write, "File not found" (53), or "Path not found"
// (76) when a folder on the way is missing, "Too many files" (67), "Device I/O error"
// (57), "Device unavailable" (68), "File already exists" (58), "Can't rename with
// different drive" (74), "Out of memory" (7), else the access error (75).
PLATFORM_API int FileSystemErrorNumber(int error, const QString& path);
// Its text; the access error carries the system's reason.
PLATFORM_API QString FileSystemErrorText(int error, const QString& path);
// Raises that run-time error with that text and the path (as the file system takes
// it) as its source.
[[noreturn]] PLATFORM_API void RaiseFileSystemError(int error, const QString& path);
// The calls of the file system a test can make fail: opening a file, writing to it,
// closing it, making a folder, renaming, flushing to the disk, listing a folder,
// removing a file or an empty folder, locking a folder, opening a folder.
enum class FileCall { Open, Write, Close, MakeFolder, Rename, Sync, ListFolder, Remove, Lock, OpenFolder };
// For tests: `fault` is asked before each such call with the path it concerns (as the
// file system takes it; the new name of a rename); an error number (errno) it returns
// makes the call fail with that error as the system would, 0 lets it run. An empty
// function lifts it.
PLATFORM_API void SetFileFaultsForTests(std::function<int(FileCall call, const QString& path)> fault);
// The error a test makes this call fail with, 0 for none. Code that calls the file
// system itself asks it first.
PLATFORM_API int InjectedFileFault(FileCall call, const QString& path);
// For tests: from now on the disk takes only `bytes` more bytes of output (a write
// beyond them fails as on a full disk); a negative number lifts the limit.
PLATFORM_API void SetFreeSpaceForTests(std::int64_t bytes);
PLATFORM_API bool IsOpen(int fileNumber);
PLATFORM_API bool Eof(int fileNumber);

// Print #: one value, one line. Output goes to the disk in pieces; a piece that does
// not get there raises as Close does.
PLATFORM_API void PrintText(int fileNumber, const QString& text);
PLATFORM_API void Print(int fileNumber, const QString& value);
PLATFORM_API void Print(int fileNumber, const char* value);
PLATFORM_API void Print(int fileNumber, std::int64_t value);
PLATFORM_API void Print(int fileNumber, double value);
PLATFORM_API void Print(int fileNumber, float value);
PLATFORM_API void Print(int fileNumber, bool value);
inline void Print(int fileNumber, int value) {
    Print(fileNumber, static_cast<std::int64_t>(value));
}
inline void Print(int fileNumber, Integer value) {
    Print(fileNumber, static_cast<std::int64_t>(value.value()));
}
inline void Print(int fileNumber, Long value) {
    Print(fileNumber, static_cast<std::int64_t>(value.value()));
}
inline void Print(int fileNumber, Byte value) {
    Print(fileNumber, static_cast<std::int64_t>(value.value()));
}

// Line Input #: the next whole line.
PLATFORM_API QString LineInput(int fileNumber);
// Input #: the next value, of the type of the target.
PLATFORM_API void Input(int fileNumber, QString& value);
PLATFORM_API void Input(int fileNumber, double& value);
PLATFORM_API void Input(int fileNumber, float& value);
PLATFORM_API void Input(int fileNumber, bool& value);
PLATFORM_API void Input(int fileNumber, Integer& value);
PLATFORM_API void Input(int fileNumber, Long& value);
PLATFORM_API void Input(int fileNumber, Byte& value);
// The line number (from 1) of the line read last: error messages name it.
PLATFORM_API int LineNumber(int fileNumber);
// The path a file number was opened with, as the program spelt it.
PLATFORM_API QString FileName(int fileNumber);

PLATFORM_API bool FileExists(const QString& path);
PLATFORM_API bool FolderExists(const QString& path);
// MkDir raises error 75 when the folder exists, else the error of the cause when it
// cannot be made.
PLATFORM_API void MkDir(const QString& path);

} // namespace vb
