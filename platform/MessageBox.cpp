/*
 * Routes every message through one process-wide hook guarded by a mutex, falling back to stderr
 * and a cautious answer when no hook is set. CMessageBoxRecorder installs itself as the hook when
 * built and puts the previous hook back when destroyed. Nested recorders therefore restore
 * correctly only when destroyed in reverse order. Each recorder logs every call and hands out its
 * queued answers first-in first-out.
 */
#include "platform/MessageBox.h"

#include <cstdio>

namespace
{
std::mutex g_hookMutex;
MessageBoxHook g_hook;

} // namespace

int CautiousMessageBoxAnswer(UINT nType)
{
    // Only the button bits decide: MB_YESNO|MB_ICONQUESTION (0x24) masks to 0x04 and yields IDNO.
    switch (nType & MB_TYPEMASK)
    {
    case MB_YESNO:
        return IDNO;
    case MB_YESNOCANCEL:
    case MB_OKCANCEL:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook)
{
    std::lock_guard lock(g_hookMutex);
    MessageBoxHook prev = std::move(g_hook);
    g_hook = std::move(hook);
    return prev;
}

int AfxMessageBox(const std::string& text, UINT nType, const std::string& caption)
{
    MessageBoxHook hook;
    {
        std::lock_guard lock(g_hookMutex);
        // The hook is copied under the lock and called outside it, so a hook may install another
        // hook or show a message itself without deadlocking.
        hook = g_hook;
    }
    if (hook)
        return hook(text, nType, caption);
    std::fprintf(stderr, "%s\n", text.c_str());
    return CautiousMessageBoxAnswer(nType);
}

const std::string& ChooseText(int nLanguage, const std::string& strChinese,
                              const std::string& strEnglish)
{
    return nLanguage != 0 ? strEnglish : strChinese;
}

CMessageBoxRecorder::CMessageBoxRecorder()
{
    m_prevHook =
        SetMessageBoxHook([this](const std::string& text, UINT nType, const std::string& caption)
                          { return OnMessage(text, nType, caption); });
}

CMessageBoxRecorder::~CMessageBoxRecorder()
{
    SetMessageBoxHook(std::move(m_prevHook));
}

void CMessageBoxRecorder::QueueAnswer(int nAnswer)
{
    std::lock_guard lock(m_mutex);
    m_aAnswers.push_back(nAnswer);
}

std::vector<CMessageBoxRecorder::Call> CMessageBoxRecorder::Calls() const
{
    std::lock_guard lock(m_mutex);
    return m_aCalls;
}

std::vector<std::string> CMessageBoxRecorder::Texts() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    texts.reserve(m_aCalls.size());
    for (const Call& call : m_aCalls)
        texts.push_back(call.strText);
    return texts;
}

void CMessageBoxRecorder::Clear()
{
    std::lock_guard lock(m_mutex);
    m_aCalls.clear();
    m_aAnswers.clear();
}

int CMessageBoxRecorder::OnMessage(const std::string& text, UINT nType, const std::string& caption)
{
    std::lock_guard lock(m_mutex);
    m_aCalls.push_back({text, nType, caption});
    // Once the scripted answers run out, each reply falls back to the cautious default.
    if (m_aAnswers.empty())
        return CautiousMessageBoxAnswer(nType);
    int nAnswer = m_aAnswers.front();
    m_aAnswers.pop_front();
    return nAnswer;
}
