/*
 * Maps each rule of the command table to an enable or check decision. The four-argument form
 * depends only on its arguments, so any machine state and language can be tried with it. The
 * two-argument form passes in the current machine state and language setting.
 */
#include "app/commands/CommandRules.h"

#include "geometry/Settings.h"
#include "machine/Protocol.h"

void ApplyCommandRule(CmdRule rule, int nMachineState, int nLanguage, CCmdUI& cmdUI)
{
    const bool bReady = nMachineState == MS_READY;
    const bool bWorking = nMachineState == MS_WORKING;
    const bool bPaused = nMachineState == MS_PAUSED;
    // Always leaves cmdUI untouched. The machine rules set only the enabled flag and the language
    // rules set only the check.
    switch (rule)
    {
    case CmdRule::Always:
        break;
    case CmdRule::MachineReadyOrPaused:
        cmdUI.Enable(bReady || bPaused);
        break;
    case CmdRule::MachineWorking:
        cmdUI.Enable(bWorking);
        break;
    case CmdRule::MachineWorkingOrPaused:
        cmdUI.Enable(bWorking || bPaused);
        break;
    // This is the only machine rule that enables in a state other than ready, working or paused.
    case CmdRule::MachineNotBusy:
        cmdUI.Enable(!bWorking && !bPaused);
        break;
    case CmdRule::MachineReady:
        cmdUI.Enable(bReady);
        break;
    case CmdRule::CheckLanguageChinese:
        cmdUI.SetCheck(nLanguage == LANG_CHINESE ? 1 : 0);
        break;
    case CmdRule::CheckLanguageEnglish:
        cmdUI.SetCheck(nLanguage == LANG_ENGLISH ? 1 : 0);
        break;
    }
}

void ApplyCommandRule(CmdRule rule, CCmdUI& cmdUI)
{
    ApplyCommandRule(rule, g_nMachineState.load(), g_Settings.m_nLanguage.load(), cmdUI);
}
