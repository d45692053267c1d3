// Keeps the status-poll thread off the link for one user command or command sequence:
// polling is switched off, a poll transfer under way is waited for, and polling is
// switched on again when the scope ends, whatever the command's result.
#pragma once

#include <mutex>

class CPollBracket
{
public:
    CPollBracket();
    ~CPollBracket();

    CPollBracket(const CPollBracket&) = delete;
    CPollBracket& operator=(const CPollBracket&) = delete;

private:
    std::unique_lock<std::recursive_mutex> m_session;
};
