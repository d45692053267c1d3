// The file commands of the tool bar and the File menu: import, open, new, save, save as,
// export of the current page, undo, redo and exit.
#pragma once

class CMainFrame;

void RegisterFileCommands(CMainFrame& frame);

void OnImportFile(CMainFrame& frame);
void OnImportPlt(CMainFrame& frame);
void OnImportPltPaperCut(CMainFrame& frame);
void OnImportDxf(CMainFrame& frame);
void OnExportPlt(CMainFrame& frame);
void OnFileNew(CMainFrame& frame);
void OnFileOpen(CMainFrame& frame);
