#include "machine/PollBracket.h"

#include "geometry/Settings.h"
#include "machine/MyCommu.h"
#include "platform/Timing.h"

CPollBracket::CPollBracket()
{
    g_Settings.m_bPollEnable = FALSE;
    Sleep(10);
    // The poll thread checks the flag under this lock, so once it is held no poll
    // transfer runs until the bracket ends.
    m_session = g_MyCommu.LockSession();
}

CPollBracket::~CPollBracket()
{
    m_session.unlock();
    g_Settings.m_bPollEnable = TRUE;
    Sleep(10);
}
