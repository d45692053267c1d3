// File helpers: whole-file reads with a size cap, atomic replacement for everything the
// program saves, and the folders the program keeps its files in.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The one way every reader opens a file: the open does not block (a FIFO without a
// writer would hold the caller forever), only a regular file is accepted, and the
// descriptor is then switched to blocking reads. Returns the descriptor, or -1 with a
// reason in *pstrError.
int OpenFileForReading(const std::string& strPath, std::string* pstrError = nullptr);

// Reads a whole file. Fails (with a reason) when it cannot be opened or is larger than
// nMaxBytes, so a huge file never becomes a huge allocation.
bool ReadWholeFile(const std::string& strPath, std::string& strBytes, std::size_t nMaxBytes,
                   std::string* pstrError = nullptr);

// Reads at most nMaxBytes from the start of a file, whatever its size: for records whose
// readers ignore what follows them.
bool ReadFileHead(const std::string& strPath, std::string& strBytes, std::size_t nMaxBytes,
                  std::string* pstrError = nullptr);

// Writes to a temporary file beside the target, flushes it and renames it over the target,
// so a failed write leaves the old file as it was.
bool WriteFileAtomic(const std::string& strPath, std::string_view bytes,
                     std::string* pstrError = nullptr);

bool FileExists(const std::string& strPath);
bool DeleteFileAt(const std::string& strPath);

// The per-user folder for the files the program writes: $XDG_CONFIG_HOME/tavi/ (default
// ~/.config/tavi/), created on first use; ends with '/'.
std::string UserDataDir();

// The folder of the running executable, ending with '/'.
std::string ExecutableDir();

// The folder part of a path, with its trailing '/', or "" when there is none.
std::string FolderOf(const std::string& strPath);
