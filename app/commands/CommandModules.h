// Where the program's command modules give the frame's router their handlers. A module
// adds a registration function of its own and one line to RegisterCommandModules.
#pragma once

class CMainFrame;

void RegisterCommandModules(CMainFrame& frame);
