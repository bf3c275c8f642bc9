#pragma once
// What tells whether a file changed since it was read: which file it is, its size and
// its modification time. A file replaced by a rename is another file.
#include <QFile>
#include <QString>
#include <optional>
#include <sys/stat.h>

namespace files {

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
    // The stamp of a regular file; none for a missing file or any other kind.
    static std::optional<FileStamp> of(const QString& nativePath) {
        struct stat st {};
        if (::stat(QFile::encodeName(nativePath).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            return std::nullopt;
        return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
    }
};

} // namespace files
