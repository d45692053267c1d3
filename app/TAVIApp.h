// CTAVIApp is the application: start-up in its fixed order (paths and font files, single
// instance, settings, English resources, document and main window, command line), the
// first look at every input for the splash, and the orderly exit.
#pragma once

#include <memory>
#include <string>

#include <QObject>
#include <QStringList>
#include <QTranslator>

#include "platform/Types.h"

class CMainFrame;
class CSingleInstance;
class CTAVIDoc;

// What the command line asks for.
struct CCommandLineInfo
{
    bool bShowSplash = true;
    std::string strFileName; // a project to open, or empty for a new one
};

class CTAVIApp : public QObject
{
    Q_OBJECT

public:
    CTAVIApp();
    ~CTAVIApp() override;

    CTAVIApp(const CTAVIApp&) = delete;
    CTAVIApp& operator=(const CTAVIApp&) = delete;

    // FALSE ends the program at once: another instance runs, or the project on the command
    // line could not be opened.
    BOOL InitInstance(const QStringList& args);
    // Sets the exit flag, joins the worker threads and saves the settings; returns nCode.
    int ExitInstance(int nCode);

    static CCommandLineInfo ParseCommandLine(const QStringList& args);

    // The English translation beside the executable, loaded at every start.
    static constexpr const char* kTranslationFile = "tavi_en.qm";

    void LoadSettings();
    // False when the file could not be written; the user has been told once.
    bool SaveSettings();
    // Loads the English translation; with language 1 every text the user interface builds
    // from then on is English. A translation that cannot be loaded is reported.
    void LoadLanguageDll();
    bool UsesEnglishResources() const { return m_bEnglishResources; }

    // Brings the main window up from minimised and to the front.
    void RaiseMainWindow();

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    CTAVIDoc* Document() const { return m_pDoc.get(); }

    // Test seams: where the translation and the instance lock are looked for.
    void SetPackDirForTest(const std::string& strDir) { m_strPackDir = strDir; }
    void SetInstanceNameForTest(const std::string& strName) { m_strInstanceName = strName; }

protected:
    // The splash sees every key and mouse press first and swallows the one that hides it.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    std::string SettingsPath() const;

    std::string m_strPackDir;
    std::string m_strInstanceName;
    QTranslator m_translator;
    QTranslator m_qtTranslator; // Qt's own texts in Chinese
    bool m_bEnglishResources = false;
    bool m_bSettingsLoaded = false;
    std::unique_ptr<CSingleInstance> m_pInstance;
    std::unique_ptr<CTAVIDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pMainFrame;
};

// The one application object while it exists, else null.
CTAVIApp* AfxGetApp();
