// zarnith_assetgen <name list folder> <program folder>
// Writes every picture, sound, name list and the rules document that the game
// reads from its program folder.
#include "generators.h"

#include <QGuiApplication>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <name list folder> <program folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString namesSource = QString::fromLocal8Bit(argv[1]);
    const QString bin = QString::fromLocal8Bit(argv[2]);
    try {
        const QString images = bin + "/images";
        assetgen::writeTerrain(images);
        assetgen::writeUnits(images);
        assetgen::writeGoods(images);
        assetgen::writeColoursAndActions(images);
        assetgen::writeMainWindowPicture(images);
        assetgen::writeAbout(bin);
        assetgen::writeSounds(bin + "/Sounds");
        assetgen::writeNames(namesSource, bin + "/NamesLists");
        assetgen::writeRules(bin + "/Zarnith 7 Rules.pdf");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zarnith_assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
