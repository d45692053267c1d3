// The program-wide undo list: whole-document snapshots in the project file's bytes.
#pragma once

#include <string>
#include <vector>

// The list never holds more snapshots than this.
constexpr int UNDO_MAX = 100;

// The snapshots, oldest first; each holds the bytes of one saved project. New and Open
// start it again with their own project as the only snapshot.
extern std::vector<std::string> g_arrUndo;
// Index of the snapshot that matches the current document.
extern int g_nUndoPos;
