#pragma once
// Saved games: a folder of text files under the program folder's "Saves" folder:
// "main.qz" with the global state, "Planet 01.qz" ... one per planet surface and
// orbit view, "Cosmos.qz" and "Economy.qz".
#include <QString>
#include <functional>

namespace modMain {

// Writes the whole game. sName is the folder & "\main.qz", relative to the Saves
// folder or a full path. The set is written into a temporary folder beside the
// target and renamed into place only when every file was written, so a failed save
// leaves no half-written game behind; an existing folder of that name is replaced.
// A failure shows a message; the result tells whether the game was saved.
bool Save(const QString& sName);

// Reads a whole game written by Save (sName as for Save). Every file is read into new
// objects and checked first, and the world they make must keep the invariants of a
// running game (world/invariants.h); only then the new world replaces the running
// game. Otherwise a message names the file and the line and the running game
// stays as it was. After a load, a current colour that is not a hot seat of the
// loaded game passes the turn to the lowest hot-seat colour.
bool Load(const QString& sName);

// The save command's folder name: "yyyy-mm-dd at hh_mm_ss" of the current time; when
// a folder of that name already exists in Saves, " (2)", " (3)", ... is appended.
QString NewSaveFolderName();
// The folder of the Saves folder as the file system takes it.
QString SavesFolder();

// The planet screen's bBlinker, line 1 of "main.qz". The planet screen installs its
// accessors; until then a value kept here is saved and loaded.
void SetBlinkerAccess(std::function<bool()> get, std::function<void(bool)> set);

} // namespace modMain
