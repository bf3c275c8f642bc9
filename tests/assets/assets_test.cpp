// Checks the generated assets in the program folder: every file the game opens
// exists under the exact name it uses, and each file is of the kind and shape the
// game's loaders and compositions expect.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

// The transparent colour. keyPixels compares only its low 24 bits, while the corner check compares
// full values, which match because qRgb and RGB32 pixels both carry opaque alpha.
const QRgb kKey = qRgb(200, 200, 200);

QString programFolder() {
    // Resolves the running test binary through /proc/self/exe, so the lookup works only where that
    // link exists; the result is computed once.
    static const QString folder =
        QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
    return folder;
}

QString inBin(const QString& relative) {
    return programFolder() + "/" + relative;
}

// Gives an empty array when the file cannot be opened, so the size checks in the tests also report
// missing files.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Little-endian read; the caller must keep at + 3 inside the array.
uint32_t le32(const QByteArray& b, int at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t le16(const QByteArray& b, int at) {
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

const QStringList kTerrain = {
    "wueste.bmp",    "laub_ro.bmp",    "laub.bmp",      "tundra.bmp",    "arktis.bmp",   "nadel.bmp",
    "nadel_ro.bmp",  "berge.bmp",      "huegel.bmp",    "misch.bmp",     "misch_ro.bmp", "wiese.bmp",
    "wasser.bmp",    "tiefsee.bmp",    "berge_mi.bmp",  "huegel_mi.bmp", "laub_roa.bmp", "misch_roa.bmp",
    "nadel_roa.bmp", "tundra_roa.bmp", "wiese_roa.bmp", "Fluss.bmp"};

const QStringList kGoods = {
    "N_bestes_Holz.bmp", "N_Fisch.bmp", "N_Weizen.bmp",   "N_Oel.bmp",   "N_Bohnen.bmp",  "N_Kakao.bmp",
    "N_Tabak.bmp",       "Uran.bmp",    "Aluminium.bmp",  "Eisen.bmp",   "Kupfer.bmp",    "Gold.bmp",
    "Festung.bmp",       "Kakao.bmp",   "Schokolade.bmp", "Bohnen.bmp",  "Kaffee.bmp",    "Tabak.bmp",
    "Zigarren.bmp",      "Schwarz.bmp", "Laderaum.bmp",   "Strasse.bmp", "Rotanzeige.bmp"};

const QStringList kUnits = {"Mensch.bmp",         "Siedler.bmp",         "Bohnenpflanzer.bmp",
                            "Kaffeexperte.bmp",   "Kakaopflanzer.bmp",   "Schokoladenexperte.bmp",
                            "Tabakpflanzer.bmp",  "Zigarrenexperte.bmp", "Soldat.bmp",
                            "Farmer.bmp",         "Fischer.bmp",         "Seemann.bmp",
                            "Pilot.bmp",          "Raumfahrer.bmp",      "Bankier.bmp",
                            "Trucker.bmp",        "Bomber.bmp",          "Containerschiff.bmp",
                            "Faehre.bmp",         "Flugzeugtraeger.bmp", "Fregatte.bmp",
                            "Leichtflugzeug.bmp", "Musketen.bmp",        "Panzer.bmp",
                            "Rakete.bmp",         "Raumkreuzer.bmp",     "Segelboot.bmp",
                            "Truck.bmp",          "Werkzeuge.bmp",       "Stadt.bmp",
                            "Handelsposten.bmp"};

const QStringList kColours = {"braun.bmp",  "gelb.bmp", "grau.bmp", "gruen.bmp",
                              "orange.bmp", "rot.bmp",  "weiss.bmp"};

const QStringList kActions = {"direct fight.bmp", "distance fight.bmp", "terraforming.bmp", "bank.bmp"};

// Named without folder or extension; the sound test adds "Sounds/" and ".wav".
const QStringList kSounds = {
    "Explosion",        "ferry",       "frigate",  "Man",  "bomber",       "container vessel",
    "aircraft carrier", "light plane", "musketry", "tank", "rocket",       "space cruiser",
    "sail boat",        "truck",       "tools",    "city", "trade station"};

// File names without ".txt"; the non-ASCII name relies on the source being read as UTF-8.
const QStringList kNameLists = {"ALL",       "ÄGYPTEN",     "ANTARKTIS", "AUSTRALIEN",
                                "BRASILIEN", "DEUTSCHLAND", "FIDSCHI",   "GRIECHENLAND",
                                "NIGERIA",   "RUSSLAND",    "USA"};

struct PictureSet {
    const char* folder;
    const QStringList* files;
};

// Each folder with its expected names; images/template.bmp is outside these sets and is added by
// the first test.
const PictureSet kPictureSets[] = {
    {"images/land", &kTerrain},  {"images/resources", &kGoods}, {"images/colored", &kUnits},
    {"images/color", &kColours}, {"images/action", &kActions},
};

// Counts pixels equal to the key in their RGB part; a null image gives 0.
int keyPixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (kKey & 0xFFFFFF);
    return n;
}

// Converting to RGB32 makes pixel values and raw bytes comparable whatever depth the file has; a
// missing file gives a null image.
QImage load(const QString& relative) {
    return QImage(inBin(relative)).convertToFormat(QImage::Format_RGB32);
}

// ---- pictures ---------------------------------------------------------------------

TEST(AssetPictures, EveryMapPictureIsA24BitBmpOf32By32) {
    QStringList all;
    for (const auto& set : kPictureSets)
        for (const QString& f : *set.files)
            all << QString(set.folder) + "/" + f;
    all << "images/template.bmp";
    for (const QString& rel : all) {
        SCOPED_TRACE(rel.toStdString());
        const QByteArray bytes = readAll(inBin(rel));
        // A BMP's 14-byte file header and 40-byte info header take 54 bytes, so a file no longer
        // than that holds no pixels.
        ASSERT_GT(bytes.size(), 54) << "missing or truncated";
        EXPECT_EQ(bytes.left(2), QByteArray("BM"));
        // Byte 28 is the bits-per-pixel field of the info header.
        EXPECT_EQ(le16(bytes, 28), 24) << "bits per pixel";
        const QImage image(inBin(rel));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(32, 32));
    }
}

TEST(AssetPictures, TerrainIsOpaqueEverywhere) {
    // Terrain is drawn with the map's transparent colour left out: one such pixel
    // would be a hole in the map.
    for (const QString& f : kTerrain) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_EQ(keyPixels(load("images/land/" + f)), 0);
    }
}

TEST(AssetPictures, OwnerColoursAndActionPicturesHoldNoTransparentPixel) {
    // The owner colour lies under every unit figure and is itself drawn keyed.
    for (const QString& f : kColours) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_EQ(keyPixels(load("images/color/" + f)), 0);
    }
    for (const QString& f : kActions) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_EQ(keyPixels(load("images/action/" + f)), 0);
    }
}

TEST(AssetPictures, FiguresAndMarkersStandOnTheTransparentColour) {
    for (const auto& set : {PictureSet{"images/colored", &kUnits}, PictureSet{"images/resources", &kGoods}}) {
        for (const QString& f : *set.files) {
            SCOPED_TRACE(f.toStdString());
            const QImage image = load(QString(set.folder) + "/" + f);
            // All four corners must be exactly the key colour.
            for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
                EXPECT_EQ(image.pixel(corner), kKey) << corner.x() << "," << corner.y();
            // a figure, not an empty or a full tile
            const int key = keyPixels(image);
            // 32 * 32 / 5 is 204 in integer division, so more than 204 key pixels and fewer than
            // 984 are needed: between 41 and 819 figure pixels.
            EXPECT_GT(key, 32 * 32 / 5);
            EXPECT_LT(key, 32 * 32 - 40);
        }
    }
}

TEST(AssetPictures, NoTwoPicturesOfOneKindAreAlike) {
    // Duplicates are looked for within each set only; the same picture in two different sets
    // passes.
    for (const auto& set : kPictureSets) {
        QSet<QByteArray> seen;
        for (const QString& f : *set.files) {
            SCOPED_TRACE(f.toStdString());
            const QImage image = load(QString(set.folder) + "/" + f);
            // Every picture in a set is 32 by 32 RGB32 after load, so equal pictures give equal
            // byte arrays.
            const QByteArray pixels(reinterpret_cast<const char*>(image.constBits()),
                                    int(image.sizeInBytes()));
            EXPECT_FALSE(seen.contains(pixels)) << "same picture as an earlier one";
            seen.insert(pixels);
        }
    }
}

TEST(AssetPictures, AboutFramesAnimate) {
    QImage previous;
    for (int i = 1; i <= 5; ++i) {
        const QString rel = QString("ueber_%1.bmp").arg(i);
        SCOPED_TRACE(rel.toStdString());
        const QByteArray bytes = readAll(inBin(rel));
        ASSERT_GT(bytes.size(), 54);
        EXPECT_EQ(le16(bytes, 28), 24);
        const QImage frame = load(rel);
        ASSERT_FALSE(frame.isNull());
        EXPECT_EQ(frame.size(), QSize(128, 128));
        if (!previous.isNull()) {
            // Only neighbouring frames are compared, so frames 1 and 3 could still be identical.
            EXPECT_NE(frame, previous) << "a frame repeats the one before it";
        }
        previous = frame;
    }
}

// The main window's picture: a JPEG of 2093 by 1409 pixels, dark like space but not
// one plain colour.
TEST(AssetPictures, MainWindowPictureIsALargeJpeg) {
    const QByteArray bytes = readAll(inBin("images/frmMDI.jpg"));
    ASSERT_GT(bytes.size(), 3);
    // 0xFF 0xD8 is the JPEG start-of-image marker.
    EXPECT_EQ(uint8_t(bytes[0]), 0xFF);
    EXPECT_EQ(uint8_t(bytes[1]), 0xD8);
    const QImage picture = load("images/frmMDI.jpg");
    ASSERT_EQ(picture.size(), QSize(2093, 1409));
    EXPECT_LT(qGray(picture.pixel(20, 20)), 60);
    QSet<QRgb> colours;
    // Steps of 41 and 37 give 52 columns and 39 rows, 2028 samples in all, of which more than 100
    // must differ.
    for (int y = 0; y < picture.height(); y += 37)
        for (int x = 0; x < picture.width(); x += 41)
            colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 100);
}

// ---- sounds -----------------------------------------------------------------------

struct Wave {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

// Parses a RIFF/WAVE file chunk by chunk; returns false when it is not one.
bool parseWave(const QByteArray& b, Wave& w) {
    // 44 bytes is the smallest file with a RIFF header of 12 bytes, a 16-byte fmt chunk and a data
    // chunk header, each chunk with its 8-byte header.
    if (b.size() < 44 || b.left(4) != "RIFF" || b.mid(8, 4) != "WAVE")
        return false;
    // The RIFF size field must equal the file size minus 8, so a truncated or extended file fails.
    if (le32(b, 4) != uint32_t(b.size() - 8))
        return false;
    bool haveFormat = false, haveData = false;
    int at = 12;
    while (at + 8 <= b.size()) {
        const QByteArray id = b.mid(at, 4);
        const uint32_t size = le32(b, at + 4);
        // A chunk that runs past the end fails the parse; the 64-bit sum keeps a huge size from
        // wrapping.
        if (at + 8 + qint64(size) > b.size())
            return false;
        if (id == "fmt ") {
            // Offsets inside the fmt body: format at 0, channels at 2, rate at 4, bits per sample
            // at 14, after the byte rate and block alignment.
            w.format = le16(b, at + 8);
            w.channels = le16(b, at + 10);
            w.rate = le32(b, at + 12);
            w.bits = le16(b, at + 22);
            haveFormat = true;
        } else if (id == "data") {
            // Reads little-endian 16-bit pairs whatever the bits field says, skipping an odd last
            // byte; a second data chunk appends to the samples.
            for (uint32_t i = 0; i + 1 < size; i += 2)
                w.samples.push_back(int16_t(le16(b, at + 8 + int(i))));
            haveData = true;
        }
        // Chunks of odd size carry a pad byte: a chunk of size 5 moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + int(size) + int(size & 1);
    }
    return haveFormat && haveData;
}

TEST(AssetSounds, EverySoundIsAShortAudibleMonoPcmWave) {
    QSet<QByteArray> seen;
    for (const QString& name : kSounds) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = readAll(inBin("Sounds/" + name + ".wav"));
        Wave w;
        ASSERT_TRUE(parseWave(bytes, w)) << "missing or not a RIFF/WAVE file";
        EXPECT_EQ(w.format, 1) << "PCM";
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 22050u);
        EXPECT_EQ(w.bits, 16);
        // With the expected rate of 22050, more than 4410 and at most 33075 samples are allowed.
        const double seconds = double(w.samples.size()) / 22050;
        EXPECT_GT(seconds, 0.2);
        EXPECT_LE(seconds, 1.5);
        double sum = 0;
        int peak = 0;
        for (int16_t s : w.samples) {
            sum += double(s) * s;
            peak = std::max(peak, std::abs(int(s)));
        }
        // The max with 1 keeps an empty data chunk from dividing by zero.
        const double rms = std::sqrt(sum / std::max<size_t>(1, w.samples.size()));
        EXPECT_GT(rms, 800) << "too quiet";
        EXPECT_GT(peak, 16000);
        // Whole files are compared, headers included.
        EXPECT_FALSE(seen.contains(bytes)) << "same sound as an earlier one";
        seen.insert(bytes);
    }
}

// ---- name lists -------------------------------------------------------------------

TEST(AssetNameLists, ElevenListsOfOneToHundredNamesWithoutCommas) {
    for (const QString& list : kNameLists) {
        SCOPED_TRACE(list.toStdString());
        const QByteArray bytes = readAll(inBin("NamesLists/" + list + ".txt"));
        ASSERT_FALSE(bytes.isEmpty()) << "missing";
        const QString text = QString::fromUtf8(bytes);
        // Bytes that are not valid UTF-8 decode to replacement characters and do not encode back
        // to the same bytes.
        EXPECT_EQ(text.toUtf8(), bytes) << "not UTF-8";
        QStringList lines = text.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast(); // the line end of the last name
        EXPECT_GE(lines.size(), 1);
        EXPECT_LE(lines.size(), 100);
        QSet<QString> unique;
        for (const QString& line : lines) {
            EXPECT_FALSE(line.trimmed().isEmpty()) << "empty name";
            EXPECT_EQ(line, line.trimmed()) << line.toStdString();
            EXPECT_FALSE(line.contains(',')) << line.toStdString();
            // Only LF line ends are accepted, since a CR would stay at the end of each name.
            EXPECT_FALSE(line.contains('\r')) << line.toStdString();
            EXPECT_FALSE(unique.contains(line)) << "twice: " << line.toStdString();
            unique.insert(line);
        }
        if (list == "ALL") {
            EXPECT_GE(unique.size(), 30) << "one name per planet of the largest galaxy";
        }
    }
}

// ---- rules document ---------------------------------------------------------------

TEST(AssetRules, RulesDocumentIsAPdf) {
    const QByteArray bytes = readAll(inBin("Zarnith 7 Rules.pdf"));
    ASSERT_GT(bytes.size(), 10000) << "missing or nearly empty";
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Looks for the end marker in the last 64 bytes, so trailing line ends or spaces after it
    // still pass.
    EXPECT_TRUE(bytes.right(64).contains("%%EOF"));
}

} // namespace
