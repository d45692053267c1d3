// The enable and check rules of the command table, over the machine state byte and the
// language setting as they are when asked.
#pragma once

#include "app/commands/CommandTable.h"
#include "app/commands/CommandTarget.h"

// Applies the rule to the state; the machine state is the last byte the machine reported.
void ApplyCommandRule(CmdRule rule, CCmdUI& cmdUI);
void ApplyCommandRule(CmdRule rule, int nMachineState, int nLanguage, CCmdUI& cmdUI);
