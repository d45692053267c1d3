// Writes the English translation of the command and menu tables as a Qt .ts file, so that
// the tables stay the one place where a command's texts are declared. Fails when one Chinese
// text is given two different English texts.
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "app/commands/CommandTable.h"
#include "app/commands/MenuTable.h"

namespace
{
// Replaces the four characters that would break the XML markup; every other byte, including UTF-8
// Chinese text, is copied unchanged.
std::string Escape(const std::string& strText)
{
    std::string out;
    for (const char c : strText)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

using Messages = std::map<std::string, std::string>; // source -> translation

// Null or empty sources are skipped, and a null translation counts as empty. A repeated source is
// accepted when its translation matches the first one and rejected when it differs, e.g. the same
// Chinese text mapped first to "Open" and then to "Load".
bool Add(Messages& messages, const char* pszSource, const char* pszTranslation)
{
    if (!pszSource || !*pszSource)
        return true;
    const auto [it, bNew] = messages.emplace(pszSource, pszTranslation ? pszTranslation : "");
    if (!bNew && it->second != (pszTranslation ? pszTranslation : ""))
    {
        std::fprintf(stderr, "tsgen: \"%s\" has two translations\n", pszSource);
        return false;
    }
    return true;
}

void WriteContext(std::ofstream& out, const char* pszName, const Messages& messages)
{
    out << "<context>\n    <name>" << pszName << "</name>\n";
    // The map keeps sources sorted by byte value, so the file comes out in the same order on every
    // run.
    for (const auto& [strSource, strTranslation] : messages)
    {
        out << "    <message>\n        <source>" << Escape(strSource)
            << "</source>\n        <translation>" << Escape(strTranslation)
            << "</translation>\n    </message>\n";
    }
    out << "</context>\n";
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: tsgen output.ts\n");
        return 2;
    }
    bool bOk = true;
    Messages commands;
    for (const CCommandInfo& info : CommandTable())
    {
        // Accumulating with &= instead of returning at once reports every conflicting text in a
        // single run.
        bOk &= Add(commands, info.pszText, info.pszTextEn);
        bOk &= Add(commands, info.pszPrompt, info.pszPromptEn);
    }
    Messages menus;
    for (const CMenuResource& menu : MenuResources())
    {
        for (const CMenuItem& item : menu.items)
            bOk &= Add(menus, item.pszText, item.pszTextEn);
    }
    // On any conflict the output file is neither created nor truncated.
    if (!bOk)
        return 1;

    // Binary mode writes each \n as it is, with no line-ending conversion on any platform.
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
           "<TS version=\"2.1\" language=\"en\" sourcelanguage=\"zh_CN\">\n";
    WriteContext(out, kCommandContext, commands);
    WriteContext(out, kMenuContext, menus);
    out << "</TS>\n";
    out.close();
    // Checking after close catches a file that could not be opened as well as a failed write or
    // flush.
    if (!out)
    {
        std::fprintf(stderr, "tsgen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
