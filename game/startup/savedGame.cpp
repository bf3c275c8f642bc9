#include "game/startup/savedGame.h"

#include "game/startup/globals.h"
#include "game/startup/saveFolder.h"
#include "game/startup/serialise.h"
#include "game/startup/trace.h"
#include "game/world/clsEconomy.h"
#include "game/world/clsPlanet.h"
#include "game/world/clsSpace.h"
#include "game/world/invariants.h"
#include "platform/files/seqfile.h"
#include "platform/ui/services.h"
#include "platform/vb/runtime.h"

#include <QDir>
#include <QFileInfo>
#include <set>
#include <vector>

namespace modMain {

namespace {

const QString kMainFile = QStringLiteral("main.qz");
constexpr int kMaxFileNumber = 511;
// The line of the main file that holds the relation of colour 1 to colour 1.
constexpr int kFirstRelationLine = 61;

bool g_blinker = false;
std::function<bool()> g_getBlinker;
std::function<void(bool)> g_setBlinker;

bool blinker() {
    return g_getBlinker ? g_getBlinker() : g_blinker;
}
void setBlinker(bool b) {
    if (g_setBlinker)
        g_setBlinker(b);
    else
        g_blinker = b;
}

QString planetFileName(int i) {
    return QStringLiteral("Planet %1.qz").arg(i, 2, 10, QLatin1Char('0'));
}

// The saved game's folder as the file system takes it, and the name of its main file.
struct SavePath {
    QString folder;   // absolute, native
    QString mainName; // "main.qz"
};

bool splitName(const QString& sName, SavePath& out) {
    if (sName.size() <= kMainFile.size())
        return false;
    const QString prefix = sName.left(sName.size() - kMainFile.size());
    out.mainName = sName.right(kMainFile.size());
    QString folder = vb::NativePath(prefix);
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (folder.isEmpty())
        return false;
    if (!QDir::isAbsolutePath(folder))
        folder = SavesFolder() + QLatin1Char('/') + folder;
    out.folder = QDir::cleanPath(folder);
    return true;
}

// A file of a folder named for the classes' Save and load, which take their names
// relative to the Saves folder, as the program spells paths.
QString classFileName(const QString& folder, const QString& file) {
    return vb::ProgramPath(QDir(SavesFolder()).relativeFilePath(folder) + QLatin1Char('/') + file);
}

std::set<int> openFileNumbers() {
    std::set<int> open;
    for (int n = 1; n <= kMaxFileNumber; ++n)
        if (vb::IsOpen(n))
            open.insert(n);
    return open;
}

// Closes every file number opened since `before` was taken, after a failure.
void closeNewFiles(const std::set<int>& before) {
    for (int n = 1; n <= kMaxFileNumber; ++n)
        if (vb::IsOpen(n) && !before.count(n))
            vb::Discard(n);
}

QString errorDetail(const vb::Error& e) {
    QString text = e.description().isEmpty() ? vb::errorText(e.number()) : e.description();
    if (!e.source().isEmpty())
        text = e.source() + QStringLiteral(": ") + text;
    return text;
}

// How often a load reads a game again that other saves replaced while it was read.
constexpr int kReadAttempts = 5;

// A failed check of a value read from the main file.
struct BadValue {};

void writeMain(int f, bool part1) {
    if (part1) {
        vb::Print(f, blinker());
        vb::Print(f, iPlanetenAnzahl);
        vb::Print(f, iNebelMax);
        return;
    }
    vb::Print(f, bDusk);
    for (int i = 0; i <= 6; ++i)
        vb::Print(f, bytePlayerKind(i));
    vb::Print(f, sSaveReserve);
    vb::Print(f, bSaveReserve);
    mmPrint(f, mmGlobal);
    vb::Print(f, iAktuellerOrt);
    for (int i = 0; i <= 6; ++i)
        vb::Print(f, lMoney(i));
    vb::Print(f, iOrtAnzahl);
    vb::Print(f, iIndexAktuell);
    vb::Print(f, iIndexOrt);
    ipPrint(f, ipSaveReserve);
    vb::Print(f, iRunde);
    vb::Print(f, iIndexVorher);
    vb::Print(f, iKlickX);
    vb::Print(f, iKlickY);
    vb::Print(f, iOrtScroll);
    vb::Print(f, lPlanetZoom);
    for (int i = 1; i <= 7; ++i)
        for (int j = 1; j <= 7; ++j)
            vb::Print(f, iRelation(i, j));
}

// Everything of the main file from line 4 on, read before it is taken over.
struct MainRest {
    bool bDusk = false;
    vb::Array<vb::Byte> bytePlayerKind{0, 6};
    QString sSaveReserve;
    bool bSaveReserve = false;
    MoImobil mmGlobal;
    vb::Integer iAktuellerOrt;
    vb::Array<vb::Long> lMoney{0, 6};
    vb::Integer iOrtAnzahl, iIndexAktuell, iIndexOrt;
    IntegerPunkt ipSaveReserve;
    vb::Integer iRunde, iIndexVorher, iKlickX, iKlickY, iOrtScroll;
    vb::Long lPlanetZoom;
    vb::Array2<vb::Integer> iRelation{1, 7, 1, 7};
};

// The file and the line where a broken invariant of a loaded world lies, and why.
QString faultPlace(const QString& folder, const vb::Array<std::shared_ptr<clsPlanet>>& planets,
                   const world::InvariantFault& fault) {
    QString file = QStringLiteral("Economy.qz");
    QString what = fault.reason;
    int line = 0;
    switch (fault.where) {
    case world::InvariantFault::Where::Location:
        file = planetFileName(fault.index);
        // A fault of the map as a whole: the free-index count the table is measured by.
        line = 5;
        if (fault.record != 0) {
            line = clsPlanet::FileLineOfRecord(planets(fault.index)->iPlanetgroesse(), fault.record);
            what = QStringLiteral("object %1: %2").arg(fault.record).arg(fault.reason);
        }
        break;
    case world::InvariantFault::Where::Shares:
        line = clsEconomy::FileLineOfShare(fault.index, 1);
        what = QStringLiteral("company %1: %2").arg(fault.index).arg(fault.reason);
        break;
    case world::InvariantFault::Where::Points:
        line = clsEconomy::FileLineOfPoints(fault.index);
        what = QStringLiteral("colour %1: %2").arg(fault.index).arg(fault.reason);
        break;
    case world::InvariantFault::Where::Relation:
        file = kMainFile;
        line = kFirstRelationLine + 7 * (fault.index - 1) + (fault.record - 1);
        break;
    }
    return QStringLiteral("%1\r\nLine %2: %3.").arg(folder + QLatin1Char('/') + file).arg(line).arg(what);
}

void check(bool ok) {
    if (!ok)
        throw BadValue{};
}

// A save counts as done only when it loads again: a file larger than a load reads
// fails the save while the older save of the name still stands.
void checkWrittenSize(const QString& folder, const QString& file) {
    const QString path = folder + QLatin1Char('/') + file;
    if (QFileInfo(path).size() > kLargestSavedFile)
        vb::raise(vb::errPathFileAccess,
                  QStringLiteral("The file is larger than %1 bytes, too large to be loaded again.")
                      .arg(kLargestSavedFile),
                  path);
}

// A whole game as a load reads it, before it replaces the running one.
struct GameRead {
    bool newBlinker = false;
    vb::Integer n, nebelMax;
    vb::Array<std::shared_ptr<clsPlanet>> planets;
    std::shared_ptr<clsSpace> cosmos;
    std::shared_ptr<clsEconomy> economy;
    MainRest r;
};

// Reads the whole game saved in path: empty, or why it cannot be loaded.
QString readGame(const SavePath& path, GameRead& read) {
    read = GameRead{};
    auto& [newBlinker, n, nebelMax, planets, cosmos, economy, r] = read;
    const QString mainPath = path.folder + QLatin1Char('/') + path.mainName;
    const std::set<int> before = openFileNumbers();
    const int f = vb::FreeFile();
    try {
        vb::Open(vb::ProgramPath(mainPath), vb::OpenMode::Input, f, kLargestSavedFile);
    } catch (const vb::Error& e) {
        // Only a file that is not there is called missing: one the game may not read
        // says so.
        if (e.number() == vb::errFileNotFound || e.number() == vb::errPathNotFound)
            return mainPath + QStringLiteral(": the file does not exist.");
        return mainPath + QStringLiteral(": ") + e.description() + QLatin1Char('.');
    }
    // Where a failure lies: the main file with its line, or another file's own text.
    QString failure;
    // While false, another file is being read and its error names itself.
    bool inMain = true;
    auto mainLine = [&](const QString& what, bool pastEnd = false) {
        const int line = (vb::IsOpen(f) ? vb::LineNumber(f) : 0) + (pastEnd ? 1 : 0);
        return QStringLiteral("%1\r\nLine %2: %3.").arg(mainPath).arg(line).arg(what);
    };
    try {
        vb::Input(f, newBlinker);
        vb::Input(f, n);
        check(n >= 1 && n <= 30);
        vb::Input(f, nebelMax);
        check(nebelMax >= 1);

        inMain = false;
        planets.ReDim(1, 2 * n);
        for (int i = 1; i <= 2 * n; ++i) {
            auto planet = std::make_shared<clsPlanet>();
            QString error;
            if (!planet->load(classFileName(path.folder, planetFileName(i)), error)) {
                failure = error;
                break;
            }
            const int side = planet->iPlanetgroesse();
            if (side < 1 || side > 30) {
                failure = QStringLiteral("%1: the map side %2 lies outside 1 to 30.")
                              .arg(path.folder + QLatin1Char('/') + planetFileName(i))
                              .arg(side);
                break;
            }
            planets(i) = std::move(planet);
        }
        if (failure.isEmpty()) {
            cosmos = Cosmos ? std::make_shared<clsSpace>(*Cosmos) : std::make_shared<clsSpace>();
            cosmos->load(classFileName(path.folder, QStringLiteral("Cosmos.qz")));
            if (cosmos->iPlanetenzahl() != n)
                failure =
                    path.folder + QStringLiteral("/Cosmos.qz: the number of planets differs from main.qz.");
        }
        if (failure.isEmpty()) {
            economy = Economy ? std::make_shared<clsEconomy>(*Economy) : std::make_shared<clsEconomy>();
            economy->load(classFileName(path.folder, QStringLiteral("Economy.qz")));
        }
        inMain = true;
        if (failure.isEmpty()) {
            vb::Input(f, r.bDusk);
            for (int i = 0; i <= 6; ++i) {
                vb::Input(f, r.bytePlayerKind(i));
                check(r.bytePlayerKind(i) <= byteNotIncluded);
            }
            r.sSaveReserve = vb::LineInput(f);
            vb::Input(f, r.bSaveReserve);
            mmInput(f, r.mmGlobal);
            vb::Input(f, r.iAktuellerOrt);
            check(r.iAktuellerOrt >= 1 && r.iAktuellerOrt <= 2 * n);
            for (int i = 0; i <= 6; ++i)
                vb::Input(f, r.lMoney(i));
            vb::Input(f, r.iOrtAnzahl);
            check(r.iOrtAnzahl >= 0);
            // The selections may name an object of a location left since, or one
            // removed since: only the range of an object index is checked.
            vb::Input(f, r.iIndexAktuell);
            check(r.iIndexAktuell >= 0 && r.iIndexAktuell <= clsPlanet::iMaxObjects);
            vb::Input(f, r.iIndexOrt);
            check(r.iIndexOrt >= 0 && r.iIndexOrt <= clsPlanet::iMaxObjects);
            ipInput(f, r.ipSaveReserve);
            // Any round an Integer holds can be played: the last one, iLastRound,
            // does not end (frmMDI).
            vb::Input(f, r.iRunde);
            check(r.iRunde >= 0);
            vb::Input(f, r.iIndexVorher);
            check(r.iIndexVorher >= 0 && r.iIndexVorher <= clsPlanet::iMaxObjects);
            // A click may lie on a location left since: any field of the largest map.
            vb::Input(f, r.iKlickX);
            check(r.iKlickX >= 0 && r.iKlickX <= 30);
            vb::Input(f, r.iKlickY);
            check(r.iKlickY >= 0 && r.iKlickY <= 30);
            vb::Input(f, r.iOrtScroll);
            check(r.iOrtScroll >= 0);
            vb::Input(f, r.lPlanetZoom);
            // Whether the two entries of a pair agree is a rule of the world, checked
            // with the others below.
            for (int i = 1; i <= 7; ++i)
                for (int j = 1; j <= 7; ++j) {
                    vb::Input(f, r.iRelation(i, j));
                    check(r.iRelation(i, j) >= iRelationLowest && r.iRelation(i, j) <= iNoRelation);
                }
            // Nothing but empty lines may follow.
            while (!vb::Eof(f))
                if (!vb::LineInput(f).trimmed().isEmpty())
                    throw BadValue{};
        }
    } catch (const BadValue&) {
        failure = mainLine(QStringLiteral("the value is out of range"));
    } catch (const vb::Error& e) {
        if (!inMain)
            failure = errorDetail(e);
        else if (e.number() == vb::errInputPastEndOfFile && vb::IsOpen(f) && vb::LineNumber(f) == 0)
            failure = mainPath + QStringLiteral(": ") + QLatin1String(kEmptySavedFile);
        else if (e.number() == vb::errInputPastEndOfFile)
            failure = mainLine(QStringLiteral("the file ends early"), true);
        else
            failure = mainLine(e.description().isEmpty() ? vb::errorText(e.number()) : e.description());
    } catch (const std::exception& e) {
        failure = mainLine(QString::fromLocal8Bit(e.what()));
    }
    closeNewFiles(before);
    if (!failure.isEmpty())
        return failure;
    // Files that read well may still make a world no play could have made.
    if (const auto fault = world::CheckInvariants(planets, n, *economy, r.iRelation))
        return faultPlace(path.folder, planets, *fault);
    return {};
}

// Reads the game saved in path as one save wrote it: empty, or why it cannot be loaded.
// A save in another process may put a new folder in place of this one while it is read:
// what was read then may come from two saves, or miss the files that save removed. Such
// a read does not count, and the newer game is read again.
QString readWholeGame(const SavePath& path, GameRead& read) {
    QString failure;
    const auto readWhole = [&] { failure = readGame(path, read); };
    if (!LookAtOneFolder(path.folder, readWhole, kReadAttempts))
        failure = path.folder +
                  QStringLiteral(": the saved game was replaced by other saves each time it was read.");
    return failure;
}

// The save command's name for a new folder: "yyyy-mm-dd at hh_mm_ss" of the current time.
QString dateAndTimeName() {
    const vb::Date now = vb::Now();
    return vb::FormatDate(now, QStringLiteral("yyyy-mm-dd")) + QStringLiteral(" at ") +
           vb::TimeText(now).replace(QLatin1Char(':'), QLatin1Char('_'));
}

// Tells that the folder of a save could not be made (the error names it).
void tellFolderNotMade(const vb::Error& e) {
    ui::MsgBox(QStringLiteral("The game could not be saved:\r\nThe folder ") + e.source() +
                   QStringLiteral(" cannot be created: ") + e.description() + QLatin1Char('.'),
               ui::vbExclamation, QStringLiteral("Save"));
}

// A folder a save could not remove, or kept as it holds what is the player's, would
// otherwise stay hidden for good.
void tellKeptFolders(const QString& title) {
    std::vector<KeptFolder> notRemoved, yours;
    for (KeptFolder& k : TakeKeptFolders())
        (k.yours ? yours : notRemoved).push_back(std::move(k));
    // A part of the message: the folders between a head and an end, each worded for one
    // folder or for several.
    struct Wording {
        const char* head;
        const char* end;
    };
    QStringList parts;
    auto part = [&parts](const std::vector<KeptFolder>& kept, Wording one, Wording several) {
        if (kept.empty())
            return;
        const Wording& w = kept.size() == 1 ? one : several;
        QString text = QLatin1String(w.head) + QStringLiteral("\r\n");
        for (const KeptFolder& k : kept)
            text += k.path + QStringLiteral(": ") + k.reason + QStringLiteral(".\r\n");
        parts << text + QLatin1String(w.end);
    };
    part(notRemoved,
         {"a folder left by saving could not be removed:",
          "It is hidden and stays there until it is removed by hand."},
         {"folders left by saving could not be removed:",
          "They are hidden and stay there until they are removed by hand."});
    part(yours,
         {"a folder that holds what is yours is now under a hidden name:",
          "It is kept there, so that nothing of yours is lost."},
         {"folders that hold what is yours are now under hidden names:",
          "They are kept there, so that nothing of yours is lost."});
    if (parts.isEmpty())
        return;
    ui::MsgBox(QStringLiteral("The game was saved, but ") + parts.join(QStringLiteral("\r\nAlso, ")),
               ui::vbExclamation, title);
}

} // namespace

QString SavesFolder() {
    return vb::NativePath(vb::ProgramFolder() + QStringLiteral("\\Saves"));
}

QString SavedFilePath(const QString& smFile) {
    // Resolved by name, so that "Saves\..\" works while Saves does not exist.
    return vb::ProgramPath(
        QDir::cleanPath(vb::NativePath(vb::ProgramFolder() + QStringLiteral("\\Saves\\") + smFile)));
}

void SetBlinkerAccess(std::function<bool()> get, std::function<void(bool)> set) {
    g_getBlinker = std::move(get);
    g_setBlinker = std::move(set);
}

QString NewSaveFolderName() {
    return FreeName(SavesFolder(), dateAndTimeName());
}

bool SaveInNewFolder() {
    NewSaveFolder made;
    QString folder;
    try {
        MakeFolders(SavesFolder());
        folder = made.makeFree(SavesFolder(), dateAndTimeName());
    } catch (const vb::Error& e) {
        tellFolderNotMade(e);
        return false;
    }
    const bool saved = Save(QFileInfo(folder).fileName() + QStringLiteral("\\main.qz"));
    made.end(saved);
    return saved;
}

bool Save(const QString& sName) {
    Trace(QStringLiteral("modMain"), QStringLiteral("Save(") + sName + QStringLiteral(" As String)"));
    const QString title = QStringLiteral("Save");
    SavePath path;
    if (!splitName(sName, path)) {
        ui::MsgBox(QStringLiteral("The game could not be saved:\r\n") + sName +
                       QStringLiteral(" names no saved-game folder."),
                   ui::vbExclamation, title);
        return false;
    }
    if (const QString refusal = ReplaceRefusal(path.folder); !refusal.isEmpty()) {
        ui::MsgBox(QStringLiteral("The game could not be saved:\r\n") + path.folder + QStringLiteral(": ") +
                       refusal + QLatin1Char('.'),
                   ui::vbExclamation, title);
        return false;
    }
    try {
        MakeFolders(QFileInfo(path.folder).path());
    } catch (const vb::Error& e) {
        tellFolderNotMade(e);
        return false;
    }
    const std::set<int> before = openFileNumbers();
    // Held until the save is over, whichever way it ends.
    SaveLocks locks;
    QString temp;
    QString failure;
    try {
        temp = BeginSaveFolder(path.folder, locks);
        const int f = vb::FreeFile();
        vb::Open(vb::ProgramPath(temp + QLatin1Char('/') + path.mainName), vb::OpenMode::Output, f);
        writeMain(f, true);
        for (int i = 1; i <= 2 * iPlanetenAnzahl; ++i) {
            const QString file = classFileName(temp, planetFileName(i));
            if (Planeten.inBounds(i) && Planeten(i))
                Planeten(i)->Save(file);
            else
                clsPlanet().Save(file);
            checkWrittenSize(temp, planetFileName(i));
            SaveStep(planetFileName(i));
        }
        if (!Cosmos)
            Cosmos = std::make_shared<clsSpace>();
        Cosmos->Save(classFileName(temp, QStringLiteral("Cosmos.qz")));
        checkWrittenSize(temp, QStringLiteral("Cosmos.qz"));
        SaveStep(QStringLiteral("Cosmos.qz"));
        if (!Economy)
            vb::raise(vb::errObjectNotSet);
        Economy->Save(classFileName(temp, QStringLiteral("Economy.qz")));
        checkWrittenSize(temp, QStringLiteral("Economy.qz"));
        SaveStep(QStringLiteral("Economy.qz"));
        writeMain(f, false);
        vb::Close(f);
        checkWrittenSize(temp, path.mainName);
        SaveStep(path.mainName);
        QStringList files{path.mainName, QStringLiteral("Cosmos.qz"), QStringLiteral("Economy.qz")};
        for (int i = 1; i <= 2 * iPlanetenAnzahl; ++i)
            files << planetFileName(i);
        CommitSaveFolder(temp, files, path.folder, locks);
    } catch (const vb::Error& e) {
        failure = errorDetail(e);
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    }
    if (failure.isEmpty()) {
        tellKeptFolders(title);
        return true;
    }
    closeNewFiles(before);
    if (!temp.isEmpty()) {
        AbandonSaveFolder(temp);
        // The files are named as the player knows them.
        failure.replace(temp, path.folder);
    }
    ui::MsgBox(QStringLiteral("The game could not be saved:\r\n") + failure, ui::vbExclamation, title);
    return false;
}

bool SavedGameLoads(const QString& folder) {
    GameRead read;
    return readWholeGame({QDir::cleanPath(folder), kMainFile}, read).isEmpty();
}

bool Load(const QString& sName) {
    Trace(QStringLiteral("modMain"), QStringLiteral("Load(") + sName + QStringLiteral(" As String)"));
    const QString title = QStringLiteral("Load");
    auto refuse = [&](const QString& text) {
        ui::MsgBox(QStringLiteral("The saved game could not be loaded:\r\n") + text, ui::vbExclamation,
                   title);
        return false;
    };
    SavePath path;
    if (!splitName(sName, path))
        return refuse(sName + QStringLiteral(" names no saved-game folder."));
    if (IsSaveLeftover(path.folder))
        return refuse(path.folder + QStringLiteral(": the folder is left from a save that did not finish."));
    // A save stopped between moving the old game aside and putting the new one in its
    // place left nothing under the name: the game it set aside is still the player's.
    RestoreStoppedSave(path.folder);
    GameRead game;
    if (const QString failure = readWholeGame(path, game); !failure.isEmpty())
        return refuse(failure);
    auto& [newBlinker, n, nebelMax, planets, cosmos, economy, r] = game;

    // Everything read: the loaded game replaces the running one.
    setBlinker(newBlinker);
    bDisplay = true;
    bHumanTurn = true;
    bUseAIOnOwn = false;
    iPlanetenAnzahl = n;
    iNebelMax = nebelMax;
    iErsterOrbit = n + 1;
    Planeten = std::move(planets);
    if (Cosmos)
        *Cosmos = *cosmos;
    else
        Cosmos = cosmos;
    if (Economy)
        *Economy = *economy;
    else
        Economy = economy;
    tsAktuell.reset();
    bDusk = r.bDusk;
    bytePlayerKind = r.bytePlayerKind;
    sSaveReserve = r.sSaveReserve;
    bSaveReserve = r.bSaveReserve;
    mmGlobal = r.mmGlobal;
    iAktuellerOrt = r.iAktuellerOrt;
    lMoney = r.lMoney;
    iOrtAnzahl = r.iOrtAnzahl;
    iIndexAktuell = r.iIndexAktuell;
    iIndexOrt = r.iIndexOrt;
    ipSaveReserve = r.ipSaveReserve;
    iRunde = r.iRunde;
    iIndexVorher = r.iIndexVorher;
    iKlickX = r.iKlickX;
    iKlickY = r.iKlickY;
    iOrtScroll = r.iOrtScroll;
    lPlanetZoom = r.lPlanetZoom;
    iRelation = r.iRelation;

    // The turn belongs to a hot seat of the loaded game.
    const bool current =
        iAktuelleFarbe >= 1 && iAktuelleFarbe <= 7 && bytePlayerKind(iAktuelleFarbe - 1) == byteHotSeat;
    if (!current)
        for (int c = 1; c <= 7; ++c)
            if (bytePlayerKind(c - 1) == byteHotSeat) {
                iAktuelleFarbe = c;
                break;
            }
    return true;
}

} // namespace modMain
