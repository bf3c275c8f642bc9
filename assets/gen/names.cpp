// The eleven name lists. Their text lives with the sources under ASCII file names;
// here they are checked and written under the names the game opens.
#include "generators.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <stdexcept>

namespace assetgen {

void writeNames(const QString& sourceDir, const QString& namesDir) {
    const struct {
        const char* source;
        const char* target; // UTF-8
    } lists[] = {
        {"ALL.txt", "ALL.txt"},
        {"AEGYPTEN.txt", "\xC3\x84GYPTEN.txt"},
        {"ANTARKTIS.txt", "ANTARKTIS.txt"},
        {"AUSTRALIEN.txt", "AUSTRALIEN.txt"},
        {"BRASILIEN.txt", "BRASILIEN.txt"},
        {"DEUTSCHLAND.txt", "DEUTSCHLAND.txt"},
        {"FIDSCHI.txt", "FIDSCHI.txt"},
        {"GRIECHENLAND.txt", "GRIECHENLAND.txt"},
        {"NIGERIA.txt", "NIGERIA.txt"},
        {"RUSSLAND.txt", "RUSSLAND.txt"},
        {"USA.txt", "USA.txt"},
    };
    QDir().mkpath(namesDir);
    for (const auto& l : lists) {
        QFile in(sourceDir + "/" + l.source);
        if (!in.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read name list " + in.fileName().toStdString());
        const QString text = QString::fromUtf8(in.readAll());
        QStringList names = text.split('\n');
        for (QString& n : names)
            n = n.trimmed();
        while (!names.isEmpty() && names.last().isEmpty())
            names.removeLast();
        // The game reads at most 100 names per list and hands them out one per line.
        if (names.isEmpty() || names.size() > 100)
            throw std::runtime_error("name list " + std::string(l.source) + " must hold 1 to 100 names");
        for (const QString& n : names)
            if (n.isEmpty() || n.contains(','))
                throw std::runtime_error("name list " + std::string(l.source) +
                                         " holds an empty name or a comma");
        QFile out(namesDir + "/" + QString::fromUtf8(l.target));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write " + out.fileName().toStdString());
        out.write((names.join('\n') + '\n').toUtf8());
    }
}

} // namespace assetgen
