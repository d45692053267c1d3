// The frame commands that open the settings and figure dialogs: software settings (1411),
// machine settings (1041), the drill array (1405), the two alignment test figures (1417,
// 1406), the serpentine line (1404) and the tool compensation of the pieces (1073).
#pragma once

class CMainFrame;

void RegisterDialogCommands(CMainFrame& frame);

void OnSoftwareSettings(CMainFrame& frame);
void OnMachineSettings(CMainFrame& frame);
void OnAddDrillArray(CMainFrame& frame);
void OnKnifePenTest(CMainFrame& frame);
void OnMillPenTest(CMainFrame& frame);
void OnSerpentine(CMainFrame& frame);
void OnSetToolComp(CMainFrame& frame);
