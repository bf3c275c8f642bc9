#pragma once
// Putting a saved game's folder in place. The files are written into a hidden folder
// beside the target ("." & name & ".saving-" & process & "-" & n, where process is the
// id of the process and the time it started, ProcessStartTime), made durable, and
// only then take the target's name: in one exchange of the two folders where the
// file system has it, so that at every moment the old or the new game stands under
// its name. Elsewhere an empty folder (the one the save command made for the save) is
// replaced by the set in one rename, which leaves the name free at no moment; any other
// old folder is moved aside (".replaced-") once the complete set is renamed
// ".complete-", and the new one put in its place.
//
// A save that was stopped half-way (the process killed) leaves such hidden folders. The
// next save beside them finishes or removes them: a missing target is restored from the
// newest complete set, else from the set moved aside; a game a stopped save command
// left, whose name another copy's game has taken since, gets a name of its own beside
// it (NewSaveFolder). Unfinished sets go; a complete set or a game moved aside goes
// only once a saved game that loads stands under its name (files of the player's may
// lie beside it), as it may be the only copy of a game, and is otherwise kept and named
// to the player. The folders of a name that a save still running has hidden folders for
// are left alone, as that save may yet put them in place. A save is known to run by the
// advisory lock (flock) it holds on its work folder and on the folder it replaces
// (SaveLocks), which every process that shares the folder sees, in whatever pid
// namespace or on whatever machine, and which the system lets go when the process ends,
// however it ends. A save of an earlier version holds none; nor does one on a file
// system that refuses locks: its folders count as running while a process of the id and
// start in their names runs (a process that has the same id but started at another
// time, after a restart, is not that save).
//
// A save counts as done only once the name holds every file it wrote, whole; else the
// game that stood there before takes the name back and the save fails.
//
// A save removes only what a save writes: the files of a saved game, then their folder
// once it is empty. A folder that holds anything else, or that the system will not let
// go, is left whole and named to the player (TakeKeptFolders).
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace modMain {

// Why a save may not put its set in place of target, for a message; empty when it
// may. A save replaces only what holds nothing but a saved game: a folder (no link)
// whose entries are the main file "main.qz" and other files a save writes ("Planet
// 01.qz" ..., "Cosmos.qz", "Economy.qz"), all of them regular files; an empty folder;
// or nothing at all. The folder of all saved games, the program's folder and every
// folder that holds either are never replaced, by whatever name or link they are
// reached. Nor is a name of the form of the hidden folders above given to a saved game,
// nor one that leads through such a folder (SaveLeftoverOnTheWay).
QString ReplaceRefusal(const QString& target);
// Whether anything has that name: a file, a folder or a link, also one that leads
// nowhere.
bool NameTaken(const QString& path);
// The first of base, base & " (2)", base & " (3)", ... that nothing in folder has.
QString FreeName(const QString& folder, const QString& base);
// Makes a folder and the folders on the way to it. Raises the run-time error of the
// cause, naming the folder that could not be made.
void MakeFolders(const QString& folder);

// The locks a save holds on its folders, from the moment its work folder is made until
// the object goes: a save that fails, is stopped by an exception or is killed lets
// them go at once, and its leftovers are then a dead save's.
class SaveLocks {
public:
    SaveLocks() = default;
    ~SaveLocks();
    SaveLocks(const SaveLocks&) = delete;
    SaveLocks& operator=(const SaveLocks&) = delete;
    // Keeps an open folder whose lock this save holds.
    void hold(int fd);

private:
    std::vector<int> fds_;
};

// The folder of a new saved game that the save command makes in Saves before it saves
// there: made in one step that only one process can win, so that two copies of the game
// that save in the same second never save under one name. While the save runs, a hidden
// mark beside it ("." & name & ".claimed-" & process & "-" & n), made first and locked
// as a save's work folder is, tells that the folder is that save's: a clean-up that
// finds the mark of a save that no longer runs removes the folder while it is empty (a
// game put there stays), so that a kill leaves no folder that the load command offers
// and that holds no game.
class NewSaveFolder {
public:
    NewSaveFolder() = default;
    // As after a kill: the locks go, and what was made stays for a clean-up.
    ~NewSaveFolder();
    NewSaveFolder(const NewSaveFolder&) = delete;
    NewSaveFolder& operator=(const NewSaveFolder&) = delete;
    // Makes an empty folder in parent for this save, under the first name of base that
    // nothing has (FreeName); where another process takes that name the moment it is
    // picked, under the next. Its path. Raises the run-time error of the cause, naming the
    // folder, when it cannot be made.
    QString makeFree(const QString& parent, const QString& base);
    // The save is over: where it failed, the folder goes while it is still the empty one
    // made; then the mark.
    void end(bool saved);

private:
    // Makes folder; false when something had the name already, or the folder was taken
    // the moment it was made (a clean-up elsewhere removed it or holds it).
    bool make(const QString& folder);
    void dropMark();

    QString folder_;
    QString mark_;
    int folderFd_ = -1;
    int markFd_ = -1;
};

// The hidden folder a save of target writes into, made empty and locked in `locks`;
// the leftovers of stopped saves beside it are cleaned first. Raises a run-time error
// naming the chosen folder when it cannot be made.
QString BeginSaveFolder(const QString& target, SaveLocks& locks);
// Makes the written set (the files named `files`, every one of which the save wrote)
// durable and puts it in place of target; the old game's files go, and its folder with
// them. Raises a run-time error naming target when the set cannot be put in place,
// also when target is no longer one a save may replace (ReplaceRefusal), when the old
// folder, once it has left the name, is found to hold more than a saved game, and when
// a file of the set is missing or has changed once the set has the name, or the set is
// no longer under the name at all: the old game then takes the name back. In each case
// target still holds the old game (or nothing, where there was none), or, where it
// could not take its name back (something else took the name between the moves), the
// message names the hidden folder it is kept in. An empty folder is no game: where it
// cannot take its name back it goes, and no message names it. A save that is done
// never leaves nothing under target's name.
void CommitSaveFolder(const QString& written, const QStringList& files, const QString& target,
                      SaveLocks& locks);
// Removes a set that will not be committed.
void AbandonSaveFolder(const QString& written);
// When a running process started, in clock ticks since the machine started, as the
// system tells it (/proc); nothing when it cannot be read, as for a process that ended.
std::optional<qint64> ProcessStartTime(qint64 pid);
// Whether a folder's name marks it as left by a save (never a saved game to offer).
bool IsSaveLeftover(const QString& folder);
// The folder on the way to folder, folder itself included, whose name marks it as left
// by a save, by the name as written or as the file system resolves it; empty when
// there is none. The folders that hold the program are not looked at: the program's
// own place is no save's work.
QString SaveLeftoverOnTheWay(const QString& folder);
// Calls look until one folder stood under folder's name all through it, at most
// `times` times; whether the last look saw one folder. A save in another process that
// puts its folder under the name changes what stands there (its number, or, where the
// number of one removed comes again, the time it took the name), and a save never
// writes into a folder once it has the name: a look (a load, a check) that finds the
// same folder before and after it saw one folder, not parts of two.
bool LookAtOneFolder(const QString& folder, const std::function<void()>& look, int times);

// Finishes or removes the leftovers of stopped saves in folder.
void CleanSaveLeftovers(const QString& folder);
// When nothing stands under target's name, puts there what the next save beside it
// would: the set a stopped save left for it. The other leftovers stay as they are, and
// nothing is put there while another process that runs has hidden folders for it.
void RestoreStoppedSave(const QString& target);

// A folder a save left in place because it was not the save's to remove, or could not
// be removed, and why.
struct KeptFolder {
    QString path;
    QString reason;
    // Kept because it holds what is the player's under a hidden name (a game that could
    // not take its own name, the old folder of a game with files of the player's),
    // rather than because it could not be removed.
    bool yours = false;
};
// The folders left so since the last call that still stand, each named once a run: a
// save that cannot remove a folder tells so, and the saves after it do not repeat it.
std::vector<KeptFolder> TakeKeptFolders();

// For tests: `step` is called with the name of each step of a save as it is reached
// (a test throws from it to stop the save there, as a kill would); `exchange` false
// commits as on a file system without the exchange of two folders; `process`, when
// not empty, is what the hidden folders carry in place of this process's id and start,
// as a process in another pid namespace or on another machine names its folders;
// `cleaning` is called when a clean-up of leftovers has locked those it found dead and
// has not yet touched them.
struct SaveSeams {
    std::function<void(const QString& step)> step;
    bool exchange = true;
    QString process = {};
    std::function<void()> cleaning = {};
};
void SetSaveSeamsForTests(SaveSeams seams);
// Reports a step to the test hook.
void SaveStep(const QString& step);

} // namespace modMain
