// Every dialog of the program by name with a way to make it, for the tests that go over
// all of them, and a scope that switches the interface to a language the way the program
// does at start (English from the translation the build made).
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDialog>
#include <QTranslator>

#include <gtest/gtest.h>

#include "app/dialogs/AboutDlg.h"
#include "app/dialogs/DlgAddDrillTable.h"
#include "app/dialogs/DlgDemoCtrl.h"
#include "app/dialogs/DlgGetInput.h"
#include "app/dialogs/DlgOLPV1.h"
#include "app/dialogs/DlgOLPV2.h"
#include "app/dialogs/DlgOLPV3.h"
#include "app/dialogs/DlgParaMac.h"
#include "app/dialogs/DlgParaSoft.h"
#include "app/dialogs/DlgPlatformProp.h"
#include "app/dialogs/DlgPropAddOft.h"
#include "app/dialogs/DlgPropEclipse.h"
#include "app/dialogs/DlgPropLineAdd.h"
#include "app/dialogs/DlgPropLineCopy.h"
#include "app/dialogs/DlgPropLineExpand.h"
#include "app/dialogs/DlgPropRect.h"
#include "app/dialogs/DlgPropSlot.h"
#include "app/dialogs/DlgPropTextAdd.h"
#include "app/dialogs/DlgPwdInput.h"
#include "app/dialogs/DlgRefPos.h"
#include "app/dialogs/DlgSegInfo.h"
#include "app/frame/DialogService.h"
#include "geometry/Settings.h"

using DialogFactory = std::function<std::unique_ptr<QDialog>(IDialogService&)>;

template <class D> DialogFactory MakeDialog()
{
    return [](IDialogService&) { return std::make_unique<D>(); };
}
template <class D> DialogFactory MakeDialogWithService()
{
    return [](IDialogService& dialogs) { return std::make_unique<D>(dialogs); };
}

inline std::vector<std::pair<const char*, DialogFactory>> EveryDialog()
{
    return {
        {"AboutDlg", MakeDialog<CAboutDlg>()},
        {"DlgAddDrillTable", MakeDialog<CDlgAddDrillTable>()},
        {"DlgDemoCtrl", MakeDialog<CDlgDemoCtrl>()},
        {"DlgGetInput", MakeDialog<CDlgGetInput>()},
        {"DlgOLPV1", MakeDialogWithService<CDlgOLPV1>()},
        {"DlgOLPV2", MakeDialogWithService<CDlgOLPV2>()},
        {"DlgOLPV3", MakeDialog<CDlgOLPV3>()},
        {"DlgParaMac", MakeDialogWithService<CDlgParaMac>()},
        {"DlgParaSoft", MakeDialog<CDlgParaSoft>()},
        {"DlgPlatformProp", MakeDialog<CDlgPlatformProp>()},
        {"DlgPropAddOft", MakeDialog<CDlgPropAddOft>()},
        {"DlgPropEclipse", MakeDialog<CDlgPropEclipse>()},
        {"DlgPropLineAdd", MakeDialog<CDlgPropLineAdd>()},
        {"DlgPropLineCopy", MakeDialog<CDlgPropLineCopy>()},
        {"DlgPropLineExpand", MakeDialog<CDlgPropLineExpand>()},
        {"DlgPropRect", MakeDialog<CDlgPropRect>()},
        {"DlgPropSlot", MakeDialog<CDlgPropSlot>()},
        {"DlgPropTextAdd", MakeDialog<CDlgPropTextAdd>()},
        {"DlgPwdInput", MakeDialog<CDlgPwdInput>()},
        {"DlgRefPos", MakeDialog<CDlgRefPos>()},
        {"DlgSegInfo", MakeDialog<CDlgSegInfo>()},
    };
}

// The interface in one language while it lives: the setting, and for English the
// translation installed as the program installs it.
class CLanguageScope
{
public:
    explicit CLanguageScope(int nLanguage) : m_nBefore(g_Settings.m_nLanguage)
    {
        g_Settings.m_nLanguage = nLanguage;
        if (nLanguage == LANG_ENGLISH)
        {
            EXPECT_TRUE(m_translator.load(QString::fromUtf8(TAVI_TRANSLATION)));
            m_bInstalled = QCoreApplication::installTranslator(&m_translator);
        }
    }
    ~CLanguageScope()
    {
        if (m_bInstalled)
            QCoreApplication::removeTranslator(&m_translator);
        g_Settings.m_nLanguage = m_nBefore;
    }
    CLanguageScope(const CLanguageScope&) = delete;
    CLanguageScope& operator=(const CLanguageScope&) = delete;

private:
    int m_nBefore;
    QTranslator m_translator;
    bool m_bInstalled = false;
};
