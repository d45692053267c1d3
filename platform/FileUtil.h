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

// Writes to a temporary file beside the target, flushes it, renames it over the target and
// syncs the folder, so a failed write leaves the old file as it was and a finished one
// survives a power cut. A symbolic link is written through to its target. A target
// without write permission (for root: without any write bit in its mode) is refused, since
// the rename would replace it all the same. The new file keeps the old one's mode, and its
// owner and group as far as the saver may give them: root both, a member of the old group
// that group. A new target gets the usual mode under the umask. Temporaries that a killed
// save of the same target left behind are removed first.
bool WriteFileAtomic(const std::string& strPath, std::string_view bytes,
                     std::string* pstrError = nullptr);

// What the temporaries of a save to strPath are named: this prefix (folder included,
// hidden, holding the target's name, or its start, and a hash of it) and six letters or
// digits. The whole name fits the file system's limit whatever the target's length.
std::string AtomicTempPrefix(const std::string& strPath);

bool FileExists(const std::string& strPath);
bool DeleteFileAt(const std::string& strPath);

// The per-user folder for the files the program writes: $XDG_CONFIG_HOME/tavi/ (default
// ~/.config/tavi/), created on first use; ends with '/'.
std::string UserDataDir();

// The folder of the running executable, ending with '/'.
std::string ExecutableDir();

// The folder part of a path, with its trailing '/', or "" when there is none.
std::string FolderOf(const std::string& strPath);
