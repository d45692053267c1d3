// The command of the piece-list strip: emptying the list of unplaced pieces (1410, from the
// strip's own menu).
#pragma once

class CMainFrame;

void RegisterListCommands(CMainFrame& frame);
