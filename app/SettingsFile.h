// The settings file: every persisted member of g_Settings and g_ClrSet as a key of
// section "Para" of "setting.ini" in the per-user folder, read at start and written at exit.
#pragma once

#include <string>

class CProfileIni;

constexpr const char* kSettingsFileName = "setting.ini";
constexpr const char* kSettingsSection = "Para";

// The keys in the order they are read.
extern const char* const kSettingsKeys[29];

// Reads every key into the records; a missing key gives its default. A table size of 0
// would divide the fit by zero, so it falls back to its default too.
void ReadSettings(const CProfileIni& ini);
// Writes every key from the records (OverCutLen before BreakAngle).
void WriteSettings(CProfileIni& ini);

// A missing or unreadable file leaves every default.
void LoadSettingsFile(const std::string& strPath);
// Keeps the file's other lines, replaces it atomically; false with a reason on failure.
bool SaveSettingsFile(const std::string& strPath, std::string* pstrError = nullptr);
