/*
 * Runs the file commands: each asks for a path through the frame's dialog service, remembers its
 * folder in the settings, runs the document's import, open or export under a wait cursor, then
 * refreshes what the change needs. New and Open first let the document save its changes, and stop
 * when that fails or is cancelled. RegisterFileCommands ties each command id to a handler holding
 * the frame or document pointer, so both must outlive the router's handlers.
 */
#include "app/commands/FileCommands.h"

#include "app/commands/CommandIds.h"
#include "app/frame/DialogService.h"
#include "app/frame/MainFrame.h"
#include "app/frame/WaitCursor.h"
#include "app/view/TAVIView.h"
#include "document/TAVIDoc.h"
#include "geometry/Settings.h"
#include "machine/HpglExport.h"

namespace
{
const CFileFilter kPltFilter{"HP-GL(*.plt)", "*.plt"};
const CFileFilter kAllFilesFilter{"All file(*.*)", "*.*"};

// An open dialog in the plot and DXF folder; remembers the folder of the file chosen.
bool AskImportPath(CMainFrame& frame, CFileDialogOptions options, std::string& strPath)
{
    // Any folder the caller set is replaced by the plot and DXF folder; the new folder is stored
    // only after a file is chosen, so a cancelled dialog leaves the setting as it was.
    options.strFolder = g_Settings.m_strDefPltDxfDir;
    if (!frame.Dialogs().GetOpenFileName(options, strPath))
        return false;
    g_Settings.SetDefPltDxfDir(strPath);
    return true;
}

// Shared by the plot imports and the export: plot files first, then all files.
CFileDialogOptions PltOptions()
{
    CFileDialogOptions options;
    options.filters = {kPltFilter, kAllFilesFilter};
    return options;
}

// After the document changed as a whole: fresh screen copies, buttons and picture.
void ShowNewContents(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    doc.UpdateScreenPts();
    frame.UpdateModeButtons();
    frame.UpdateAllViews();
}
} // namespace

void OnImportFile(CMainFrame& frame)
{
    CFileDialogOptions options;
    // Plot, DXF and all files, so one dialog serves both kinds of drawing for ImportFile.
    options.filters = {kPltFilter, {"DXF-Files(*.dxf)", "*.dxf"}, kAllFilesFilter};
    std::string strPath;
    if (!AskImportPath(frame, options, strPath))
        return;
    CWaitCursor wait;
    frame.GetDoc()->ImportFile(frame.Drawing(), strPath);
}

void OnImportPlt(CMainFrame& frame)
{
    std::string strPath;
    if (!AskImportPath(frame, PltOptions(), strPath))
        return;
    CWaitCursor wait;
    frame.GetDoc()->ImportPlt(strPath);
}

void OnImportPltPaperCut(CMainFrame& frame)
{
    std::string strPath;
    if (!AskImportPath(frame, PltOptions(), strPath))
        return;
    CWaitCursor wait;
    frame.GetDoc()->ImportPltPaperCut(strPath);
}

void OnImportDxf(CMainFrame& frame)
{
    CFileDialogOptions options;
    options.strTitle = "Import DXF File";
    options.filters = {{"DXF file format(*.dxf)", "*.dxf"}, {"All Files (*.*)", "*.*"}};
    std::string strPath;
    if (!AskImportPath(frame, options, strPath))
        return;
    CWaitCursor wait;
    frame.GetDoc()->LoadDxf(frame.Drawing(), strPath);
}

void OnExportPlt(CMainFrame& frame)
{
    CFileDialogOptions options = PltOptions();
    // The export opens in the import folder but, unlike the imports, does not store the folder of
    // the file saved.
    options.strFolder = g_Settings.m_strDefPltDxfDir;
    options.strDefExt = ".plt";
    std::string strChosen;
    if (!PromptSaveFile(frame.Dialogs(), options, strChosen))
        return;
    CTAVIDoc& doc = *frame.GetDoc();
    {
        CWaitCursor wait;
        CHpglExport::ExportCurrentPage(doc, strChosen);
    }
    frame.UpdateModeButtons();
    frame.MainView()->Redraw();
}

void OnFileNew(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    // A project whose save failed or was cancelled stays.
    if (!doc.SaveModified())
        return;
    doc.OnNewDocument();
    ShowNewContents(frame);
}

void OnFileOpen(CMainFrame& frame)
{
    CTAVIDoc& doc = *frame.GetDoc();
    // Asked before the open dialog, so the current project is settled even when the dialog is then
    // cancelled.
    if (!doc.SaveModified())
        return;
    CFileDialogOptions options;
    options.strFolder = g_Settings.m_strDefPrjDir;
    options.filters = {{"mprj(*.mprj3)", "*.mprj3"}};
    std::string strPath;
    if (!frame.Dialogs().GetOpenFileName(options, strPath))
        return;
    // The project folder is stored before the file is opened, so it is kept whatever the opening
    // does.
    g_Settings.SetDefPrjDir(strPath);
    {
        CWaitCursor wait;
        doc.OpenDocumentFile(strPath);
    }
    ShowNewContents(frame);
}

void RegisterFileCommands(CMainFrame& frame)
{
    CCommandRouter& router = frame.Router();
    CMainFrame* pFrame = &frame;
    // The document pointer is taken once here; the save, save-as, undo and redo handlers call it
    // directly, with no refresh of views or buttons.
    CTAVIDoc* pDoc = frame.GetDoc();
    router.Register(ID_IMPORT_FILE, [pFrame] { OnImportFile(*pFrame); });
    router.Register(ID_IMPORT_PLT, [pFrame] { OnImportPlt(*pFrame); });
    router.Register(ID_IMPORT_PLT_PAPERCUT, [pFrame] { OnImportPltPaperCut(*pFrame); });
    router.Register(ID_IMPORT_DXF, [pFrame] { OnImportDxf(*pFrame); });
    router.Register(ID_EXPORT_PLT, [pFrame] { OnExportPlt(*pFrame); });
    router.Register(ID_FILE_NEW, [pFrame] { OnFileNew(*pFrame); });
    router.Register(ID_FILE_OPEN, [pFrame] { OnFileOpen(*pFrame); });
    router.Register(ID_FILE_SAVE, [pDoc] { pDoc->DoFileSave(); });
    router.Register(ID_FILE_SAVE_AS, [pDoc] { pDoc->DoSave(std::string()); });
    router.Register(ID_EDIT_UNDO, [pDoc] { pDoc->OnEditUndo(); });
    router.Register(ID_EDIT_REDO, [pDoc] { pDoc->OnEditRedo(); });
    router.Register(ID_APP_EXIT, [pFrame] { pFrame->close(); });
}
