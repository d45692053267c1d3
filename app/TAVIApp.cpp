/*
 * Runs the program's start-up and shutdown around one document and one main window. InitInstance
 * resolves paths and stroke-font files, then claims the single-instance lock and ends when another
 * instance holds it. It loads settings and translators, creates the document and frame, and opens
 * either a new document or the file named on the command line. ExitInstance raises the exiting
 * flag, stops the workers and the status poll, and saves settings only if they were loaded. The
 * application-wide event filter lets the splash swallow the first key or mouse press.
 */
#include "app/TAVIApp.h"

#include <filesystem>

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>

#include "app/AppPaths.h"
#include "app/SettingsFile.h"
#include "app/SingleInstance.h"
#include "app/Splash.h"
#include "app/frame/MainFrame.h"
#include "document/TAVIDoc.h"
#include "geometry/Settings.h"
#include "machine/StatusPoll.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"

namespace
{
CTAVIApp* g_pApp = nullptr;
} // namespace

CTAVIApp* AfxGetApp()
{
    return g_pApp;
}

CTAVIApp::CTAVIApp() : m_strPackDir(ExecutableDir())
{
    g_pApp = this;
    if (qApp)
        qApp->installEventFilter(this);
}

CTAVIApp::~CTAVIApp()
{
    if (qApp)
    {
        qApp->removeEventFilter(this);
        QCoreApplication::removeTranslator(&m_translator);
    }
    // Detaches the frame from the document before either is destroyed, so the document cannot call
    // back into a deleted window.
    if (m_pDoc)
        m_pDoc->SetNotify(nullptr);
    m_pMainFrame.reset();
    m_pDoc.reset();
    if (g_pApp == this)
        g_pApp = nullptr;
}

CCommandLineInfo CTAVIApp::ParseCommandLine(const QStringList& args)
{
    CCommandLineInfo info;
    // Index 0 is the program. Only the first non-flag argument is kept: "tavi --nologo a.mprj3
    // b.mprj3" opens a.mprj3 without the splash. Unknown flags are skipped, and a lone "-" counts
    // as a file name.
    for (qsizetype i = 1; i < args.size(); ++i)
    {
        const QString& arg = args[i];
        if (arg.startsWith('-') && arg.size() > 1)
        {
            // One or two dashes are accepted and case is ignored, so "-NoLogo" works too.
            QString strFlag = arg.mid(arg.startsWith(QStringLiteral("--")) ? 2 : 1);
            if (strFlag.compare(QStringLiteral("nologo"), Qt::CaseInsensitive) == 0)
                info.bShowSplash = false;
            continue;
        }
        if (info.strFileName.empty())
            info.strFileName = arg.toStdString();
    }
    return info;
}

BOOL CTAVIApp::InitInstance(const QStringList& args)
{
    const std::string strFontsFailed = InitPaths();

    const std::string strName =
        m_strInstanceName.empty()
            ? CSingleInstance::InstanceName(g_Settings.m_strExeDir, g_Settings.m_strExePath)
            : m_strInstanceName;
    m_pInstance = std::make_unique<CSingleInstance>(strName, UserDataDir());
    // A later instance has already passed its arguments on; returning FALSE ends it before
    // settings or windows are touched.
    if (!m_pInstance->Acquire(args))
        return FALSE;
    connect(m_pInstance.get(), &CSingleInstance::activationRequested, this,
            [this](const QStringList&) { RaiseMainWindow(); });

    LoadSettings();
    // Reported after LoadSettings, so the message follows the saved language.
    if (!strFontsFailed.empty())
        AfxMessageBox(ChooseText(g_Settings.m_nLanguage, "无法写入字库文件:\n",
                                 "Could not write the stroke-font files:\n") +
                          strFontsFailed,
                      MB_ICONWARNING);
    LoadLanguageDll();
    // The .mprj3 association is installed with the program (desktop entry and MIME type).

    const CCommandLineInfo info = ParseCommandLine(args);
    CSplashWnd::EnableSplash(info.bShowSplash);

    m_pDoc = std::make_unique<CTAVIDoc>();
    m_pMainFrame = std::make_unique<CMainFrame>(m_pDoc.get());
    // Set only once the frame exists, so the document has a window to report to when opening
    // begins.
    m_pDoc->SetNotify(m_pMainFrame.get());
    BOOL bOpened = FALSE;
    if (info.strFileName.empty())
    {
        bOpened = m_pDoc->OnNewDocument();
    }
    else
    {
        std::error_code ec;
        // Made absolute against the current directory; if that fails, the name is used as given.
        const std::filesystem::path path = std::filesystem::absolute(info.strFileName, ec);
        bOpened = m_pDoc->OpenDocumentFile(ec ? info.strFileName : path.string());
    }
    if (!bOpened)
        return FALSE;
    m_pMainFrame->OnInitialUpdate();
    m_pMainFrame->showMaximized();
    return TRUE;
}

int CTAVIApp::ExitInstance(int nCode)
{
    g_Settings.m_bExiting = TRUE;
    // Workers end on the flag and are joined before the frame and the links go away.
    if (m_pMainFrame)
        m_pMainFrame->StopWorkers();
    g_StatusPoll.Stop();
    // A start that ended before LoadSettings writes nothing, so the settings file keeps what it
    // had.
    if (m_bSettingsLoaded)
        SaveSettings();
    if (qApp)
        qApp->removeEventFilter(this);
    return nCode;
}

std::string CTAVIApp::SettingsPath() const
{
    return UserDataDir() + kSettingsFileName;
}

void CTAVIApp::LoadSettings()
{
    InitPaths();
    LoadSettingsFile(SettingsPath());
    m_bSettingsLoaded = true;
}

bool CTAVIApp::SaveSettings()
{
    std::string strError;
    const std::string strPath = SettingsPath();
    if (SaveSettingsFile(strPath, &strError))
        return true;
    AfxMessageBox(ChooseText(g_Settings.m_nLanguage, "无法保存设置文件 ", "Could not save ") +
                      strPath + ":\n" + strError,
                  MB_ICONWARNING);
    return false;
}

void CTAVIApp::LoadLanguageDll()
{
    QCoreApplication::removeTranslator(&m_translator);
    QCoreApplication::removeTranslator(&m_qtTranslator);
    m_bEnglishResources = false;
    // Qt's own texts (message-box buttons, file dialogs) follow the Chinese interface when
    // the system has Qt's translations; without them they stay English.
    if (g_Settings.m_nLanguage != LANG_ENGLISH &&
        m_qtTranslator.load(QStringLiteral("qtbase_zh_CN"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtTranslator);
    if (!m_translator.load(QString::fromStdString(m_strPackDir + kTranslationFile)))
    {
        AfxMessageBox("加载英文语言包失败!");
        return;
    }
    // Language 1 takes its texts from the translation; any other keeps the program's own.
    if (g_Settings.m_nLanguage == LANG_ENGLISH)
        m_bEnglishResources = QCoreApplication::installTranslator(&m_translator);
}

void CTAVIApp::RaiseMainWindow()
{
    if (!m_pMainFrame)
        return;
    if (m_pMainFrame->isMinimized())
        m_pMainFrame->setWindowState(m_pMainFrame->windowState() & ~Qt::WindowMinimized);
    m_pMainFrame->show();
    m_pMainFrame->raise();
    m_pMainFrame->activateWindow();
}

bool CTAVIApp::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A key that would trigger a shortcut comes as a key press while the splash is up, so
    // that the press hides the splash and does nothing else.
    if (pEvent->type() == QEvent::ShortcutOverride && CSplashWnd::Current())
    {
        // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress instead of a shortcut,
        // and that KeyPress then hides the splash below.
        pEvent->accept();
        return true;
    }
    if (CSplashWnd::HideOnUserInput(pEvent))
        return true;
    return QObject::eventFilter(pWatched, pEvent);
}
