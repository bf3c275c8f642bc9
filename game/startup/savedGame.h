#pragma once
// Saved games: a folder of text files under the program folder's "Saves" folder:
// "main.qz" with the global state, "Planet 01.qz" ... one per planet surface and
// orbit view, "Cosmos.qz" and "Economy.qz".
#include <QString>
#include <cstdint>
#include <functional>

namespace modMain {

// Writes the whole game. sName is the folder & "\main.qz", relative to the Saves
// folder or a full path. The set is written beside the target and put in place only
// when every file is complete on the disk (saveFolder.h), so a failed save, a full
// disk or a kill leaves the older save of the name as it was. An existing folder of
// that name is replaced only when it holds a saved game and nothing else, or nothing
// (ReplaceRefusal in saveFolder.h); any other is refused and left as it is. The save
// is done only once the name holds every file it wrote, whole; a file found missing or
// changed fails it, and the game saved there before stands again. A failure shows a
// message naming its cause; the result tells whether the game was saved. A save that
// succeeds names the hidden folders left that it could not remove, and those kept as
// they hold a game or files of the player's.
bool Save(const QString& sName);

// Reads a whole game written by Save (sName as for Save). Every file is read into new
// objects and checked first, and the world they make must keep the invariants of a
// running game (world/invariants.h); only then the new world replaces the running
// game. Otherwise a message names the file and the line and the running game stays as
// it was. A file that is no regular file or is larger than kLargestSavedFile is
// refused before it is read, and so is a folder left by a save that did not finish.
// A game in a folder within one that has such a name still loads: a save no longer
// writes there, but what was saved there before is the player's.
// A name under which a stopped save left nothing gets back the game that save set
// aside, as the next save beside it would do (not while another process that runs is
// saving under that name).
// What a load takes over comes whole from one save: where a save in another process
// puts a new game under the name while it is read, the new game is read again; where
// that happens at each of several reads, a message says so and the running game stays.
// After a load, a current colour that is not a hot seat of the loaded game passes
// the turn to the lowest hot-seat colour.
bool Load(const QString& sName);

// Whether the game saved in folder (its "main.qz" and the files beside it) loads: read
// and checked as Load does, without replacing the running game.
bool SavedGameLoads(const QString& folder);

// The largest file of a saved game that a load reads, and so the largest a save may
// write: a larger one fails the save. The largest file the game writes is the planet
// file of a 30 x 30 map with a full table of 999 objects, all of them cities or trade
// stations: 94,617 lines, every value but a name at most 8 bytes with its line end
// (an Integer "-32768"), and 999 names. Even with names of 1 KiB each that is 1.8 MB
// (a name list hands out at most 255 characters, clsNamesList.h); the main file,
// "Cosmos.qz" (at most 1000 nebulae) and "Economy.qz" (772 lines) are far smaller.
constexpr std::int64_t kLargestSavedFile = 4 * 1024 * 1024;

// What every load message says of a file of a saved game that holds nothing, after
// the file's name.
inline constexpr char kEmptySavedFile[] = "The file is empty.";

// The path of a file of a saved game named relative to the Saves folder, as the
// classes' Save and load take it, as vb::Open takes it (vb::NativePath names it to the
// player). The name may lead out of the Saves folder ("..\..\elsewhere\x.qz"); the
// Saves folder need not exist.
QString SavedFilePath(const QString& smFile);

// The save command's folder name: "yyyy-mm-dd at hh_mm_ss" of the current time; when
// a folder of that name already exists in Saves, " (2)", " (3)", ... is appended.
QString NewSaveFolderName();
// The save command's save: makes the folder NewSaveFolderName names in Saves and saves
// the game there (Save). The folder is made in one step that another copy of the game
// cannot also win (NewSaveFolder in saveFolder.h); where another made it first, the
// next name is taken. A save that fails leaves no new folder. Whether the game was saved.
bool SaveInNewFolder();
// The folder of the Saves folder as the file system takes it.
QString SavesFolder();

// The planet screen's bBlinker, line 1 of "main.qz". The planet screen installs its
// accessors; until then a value kept here is saved and loaded.
void SetBlinkerAccess(std::function<bool()> get, std::function<void(bool)> set);

} // namespace modMain
