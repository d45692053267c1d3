// An INI file read and written with the semantics of Windows private profiles:
// section and key names match without regard to case, surrounding blanks and matching
// quotes are dropped from values, a missing key yields the caller's default, and a write
// keeps every other line (comments included) as it was.
#pragma once

#include <string>
#include <vector>

class CProfileIni
{
public:
    // A missing file is an empty profile, not an error; other read failures are.
    bool Load(const std::string& strPath, std::string* pstrError = nullptr);
    // Writes atomically; a failure leaves the old file in place.
    bool Save(const std::string& strPath, std::string* pstrError = nullptr) const;

    void LoadFromText(const std::string& strText);
    std::string ToText() const;

    bool HasKey(const std::string& strSection, const std::string& strKey) const;
    std::string GetString(const std::string& strSection, const std::string& strKey,
                          const std::string& strDefault) const;
    // Leading blanks, an optional sign and decimal digits (or 0x and hex digits);
    // a value without digits reads as 0, a missing key or an empty value as nDefault.
    int GetInt(const std::string& strSection, const std::string& strKey, int nDefault) const;

    void WriteString(const std::string& strSection, const std::string& strKey,
                     const std::string& strValue);
    void WriteInt(const std::string& strSection, const std::string& strKey, int nValue);
    void DeleteKey(const std::string& strSection, const std::string& strKey);

private:
    // Index range [first, last) of a section's body lines, or false when absent.
    bool FindSection(const std::string& strSection, std::size_t& nFirst, std::size_t& nLast) const;
    // Index of the key's line within a section's body, or npos.
    std::size_t FindKey(std::size_t nFirst, std::size_t nLast, const std::string& strKey) const;

    std::vector<std::string> m_aLines;
};

// Parses an integer the way a profile read does; returns false when there are no digits.
bool ParseProfileInt(const std::string& strValue, int& nValue);
