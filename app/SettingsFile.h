// The settings file: every persisted member of g_Settings and g_ClrSet as a key of
// section "Para" of "setting.ini" in the per-user folder, read at start and written at exit.
// The keys, their members and defaults come from the one list in geometry/SettingsFields.h.
#pragma once

#include <string>

class CProfileIni;

constexpr const char* kSettingsFileName = "setting.ini";
constexpr const char* kSettingsSection = "Para";

// Reads every key into the records; a missing key gives its default. A table size of 0
// would divide the fit by zero, so it falls back to its default too.
void ReadSettings(const CProfileIni& ini);
// Writes every key the program owns from the records (OverCutLen before BreakAngle); keys
// that are only read, such as the access code, are left as the file has them.
void WriteSettings(CProfileIni& ini);

// A missing or unreadable file leaves every default.
void LoadSettingsFile(const std::string& strPath);
// Keeps the file's other lines, replaces it atomically; false with a reason on failure.
bool SaveSettingsFile(const std::string& strPath, std::string* pstrError = nullptr);
