/*
 * Calls each module's registration on the frame's router once. The order matters only when two
 * modules register the same id: Add overwrites, so the later module's handler wins.
 */
#include "app/commands/CommandModules.h"

#include "app/commands/AppCommands.h"
#include "app/commands/DialogCommands.h"
#include "app/commands/FileCommands.h"
#include "app/commands/ListCommands.h"
#include "app/commands/MachineCommands.h"
#include "app/commands/ModeCommands.h"
#include "app/commands/ViewCommands.h"

void RegisterCommandModules(CMainFrame& frame)
{
    RegisterModeCommands(frame);
    RegisterFileCommands(frame);
    RegisterAppCommands(frame);
    RegisterDialogCommands(frame);
    RegisterListCommands(frame);
    RegisterViewCommands(frame);
    RegisterMachineCommands(frame);
}
