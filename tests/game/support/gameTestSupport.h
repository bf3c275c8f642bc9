#pragma once
// Shared helpers of the game's tests: the application object, a fresh game state, a
// program folder with small pictures and name lists of our own, and the invariants
// of a whole world.
#include "game/startup/codes.h"
#include "game/startup/globals.h"
#include "game/startup/modMain.h"
#include "game/startup/pictureFiles.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsNamesList.h"
#include "game/world/clsPlanet.h"
#include "game/world/invariants.h"
#include "platform/files/seqfile.h"
#include "platform/ui/application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace gametest {

inline void EnsureApplication() {
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "game_tests";
        static char* argv[] = {name, nullptr};
        new ui::Application(argc, argv);
    }
}

// Colour of the unit figure of type t in the fixture pictures.
inline QRgb FigureColour(int type) {
    return qRgb(10 + type, 40, 90);
}
// Colour of colour c's background picture.
inline QRgb BackgroundColour(int colour) {
    return qRgb(30 * colour, 255 - 20 * colour, 5 * colour);
}
inline const QRgb kTransparent = qRgb(200, 200, 200);

// A program folder in a temporary directory, or in a folder of that name inside it
// (a Linux name: "bs\dir" is one folder).
class ProgramFolder {
public:
    explicit ProgramFolder(const QString& inner = {})
        : path_(inner.isEmpty() ? dir_.path() : dir_.path() + QLatin1Char('/') + inner) {
        QDir().mkpath(path_);
        vb::SetProgramFolder(path_);
    }
    ~ProgramFolder() { vb::SetProgramFolder({}); }

    QString path() const { return path_; }
    // A file of the program folder, named as the program writes it ("\images\...").
    QString file(const QString& programPath) const { return path_ + vb::NativePath(programPath); }

    void writeImage(const QString& programPath, const QImage& image) const {
        const QString p = file(programPath);
        QDir().mkpath(QFileInfo(p).path());
        ASSERT_TRUE(image.save(p, "BMP")) << p.toStdString();
    }
    void writeText(const QString& programPath, const QByteArray& content) const {
        const QString p = file(programPath);
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << p.toStdString();
        f.write(content);
    }
    void remove(const QString& programPath) const { ASSERT_TRUE(QFile::remove(file(programPath))); }

    static QImage Plain(QRgb colour, int w = 32, int h = 32) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        return img;
    }
    // A unit picture: the transparent colour with a figure in the middle.
    static QImage Unit(int type) {
        QImage img = Plain(kTransparent);
        for (int y = 8; y < 24; ++y)
            for (int x = 10; x < 22; ++x)
                img.setPixel(x, y, FigureColour(type));
        return img;
    }

    // Every picture the program loads at start-up, and the template.
    void writePictures() const {
        using namespace modMain;
        for (int i = 1; i <= 3; ++i)
            writeImage(ActionPictureFile(i), Plain(qRgb(i, 0, 0)));
        writeImage(BankPictureFile(), Plain(qRgb(0, 0, 8)));
        for (int c = 1; c <= iColourCount; ++c)
            writeImage(ColourPictureFile(c), Plain(BackgroundColour(c)));
        for (int t = 1; t <= iTerrainCount; ++t)
            writeImage(TerrainPictureFile(t), Plain(qRgb(0, t, 0)));
        for (int g = 1; g <= iGoodsCount; ++g)
            writeImage(ResourcePictureFile(g), Plain(qRgb(g, g, 0)));
        for (int t = 1; t <= otCity; ++t)
            writeImage(UnitPictureFile(t), Unit(t));
        writeImage(UnitPictureFile(otTradeStation), Unit(otTradeStation));
        writeImage(TemplatePictureFile(), Plain(qRgb(255, 255, 255)));
    }

    // The eleven name lists, each with a few names of its own.
    void writeNameLists() const {
        for (int i = 0; i < modMain::iNameListCount; ++i) {
            QByteArray content;
            for (int n = 1; n <= 3; ++n)
                content += "Name " + QByteArray::number(i) + "-" + QByteArray::number(n) + "\r\n";
            writeText(modMain::NameListFile(i), content);
        }
    }

private:
    QTemporaryDir dir_;
    QString path_;
};

// Reads the eleven name lists of the program folder into the game's lists.
inline void LoadNameLists() {
    using namespace modMain;
    for (int i = 0; i < iNameListCount; ++i) {
        NameLists(i) = std::make_shared<clsNamesList>();
        NameLists(i)->Generieren(vb::ProgramFolder() + NameListFile(i));
    }
}

// Every company's shares add up to 100, none negative.
inline void ExpectSharesConsistent() {
    const auto fault = world::CheckShares(*modMain::Economy);
    EXPECT_FALSE(fault) << fault->text().toStdString();
}

// The world's invariants (game/world/invariants.h): chains, counts, collections,
// running points and shares.
inline void ExpectWorldConsistent(const std::string& when) {
    using namespace modMain;
    const auto fault = world::CheckInvariants(Planeten, iPlanetenAnzahl, *Economy);
    EXPECT_FALSE(fault) << when << ": " << fault->text().toStdString();
}

} // namespace gametest
