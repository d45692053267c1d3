// The one route by which the engine shows a message to the user: a replaceable hook.
// The application installs a dialog implementation; tests install CMessageBoxRecorder.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Types.h"

enum : UINT
{
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_TYPEMASK = 0x0F,
};

enum : int
{
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

// text and caption are UTF-8; an empty caption means the program's own name. The result is
// one of the ID* answers.
using MessageBoxHook =
    std::function<int(const std::string& text, UINT nType, const std::string& caption)>;

// Installs a hook and returns the previous one (empty for the default).
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// Shows a message through the installed hook. Without a hook the text goes to stderr and
// the answer is the cautious one: OK for a notice, No or Cancel for a question.
int AfxMessageBox(const std::string& text, UINT nType = MB_OK, const std::string& caption = {});

// The answer when nobody can be asked: OK for a notice, No or Cancel for a question.
int CautiousMessageBoxAnswer(UINT nType);

// Picks the Chinese or the English twin of a message by the language setting.
const std::string& ChooseText(int nLanguage, const std::string& strChinese,
                              const std::string& strEnglish);

// Records every message while it lives and answers with scripted replies (then the default).
class CMessageBoxRecorder
{
public:
    struct Call
    {
        std::string strText;
        UINT nType = 0;
        std::string strCaption; // empty: the program's own name
    };

    CMessageBoxRecorder();
    ~CMessageBoxRecorder();
    CMessageBoxRecorder(const CMessageBoxRecorder&) = delete;
    CMessageBoxRecorder& operator=(const CMessageBoxRecorder&) = delete;

    void QueueAnswer(int nAnswer);
    std::vector<Call> Calls() const;
    std::vector<std::string> Texts() const;
    void Clear();

private:
    int OnMessage(const std::string& text, UINT nType, const std::string& caption);

    mutable std::mutex m_mutex;
    std::vector<Call> m_aCalls;
    std::deque<int> m_aAnswers;
    MessageBoxHook m_prevHook;
};
