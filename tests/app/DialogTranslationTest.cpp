// Every dialog in English: with the translation loaded and the language setting at 1, no
// caption, label, button, group, list entry or column shows a Chinese character.
#include <functional>
#include <memory>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <QTranslator>

#include "app/dialogs/DlgAddDrillTable.h"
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
#include "machine/Protocol.h"
#include "tests/app/AppTestUtil.h"
#include "tests/app/DialogTestUtil.h"
#include "tests/app/FrameTestUtil.h"

namespace
{
// Returns true at the first UTF-16 unit in one of three ranges: the common ideographs
// (0x4E00–0x9FFF), CJK symbols and punctuation (0x3000–0x303F), and fullwidth and halfwidth forms
// (0xFF00–0xFFEF). An untranslated fullwidth comma or ideographic full stop therefore fails the
// test just as a Chinese word would.
bool HasChinese(const QString& str)
{
    for (const QChar c : str)
    {
        const char16_t u = c.unicode();
        if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3000 && u <= 0x303F) ||
            (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// Every text the dialog shows.
QStringList ShownTexts(QDialog& dlg)
{
    // The title comes first, then the texts by widget kind. findChildren searches recursively, so
    // controls inside group boxes are included. QAbstractButton covers push buttons, check boxes
    // and radio buttons alike. For tables only the column headers are read, not the cells.
    QStringList texts{dlg.windowTitle()};
    for (const QLabel* p : dlg.findChildren<QLabel*>())
        texts << p->text();
    for (const QAbstractButton* p : dlg.findChildren<QAbstractButton*>())
        texts << p->text();
    for (const QGroupBox* p : dlg.findChildren<QGroupBox*>())
        texts << p->title();
    for (const QComboBox* p : dlg.findChildren<QComboBox*>())
        for (int i = 0; i < p->count(); ++i)
            texts << p->itemText(i);
    for (const QTableWidget* p : dlg.findChildren<QTableWidget*>())
        for (int i = 0; i < p->columnCount(); ++i)
            texts << p->horizontalHeaderItem(i)->text();
    return texts;
}

using Factory = std::function<std::unique_ptr<CBoundDialog>(IDialogService&)>;

// These build the same dialogs as the shared table but return CBoundDialog. WithDialogs hands the
// test's dialog service to the constructors that take one.
template <class D> Factory Plain()
{
    return [](IDialogService&) { return std::make_unique<D>(); };
}
template <class D> Factory WithDialogs()
{
    return [](IDialogService& dialogs) { return std::make_unique<D>(dialogs); };
}

TEST(DialogTranslation, EveryDialogIsEnglishInLanguageOne)
{
    CSettingsScope scope;
    CMessageBoxRecorder messages;
    // The setting and the translator are both in place before the loop, so every dialog is
    // constructed already in English.
    g_Settings.m_nLanguage = LANG_ENGLISH;
    g_bMachineConnected = 0;
    QTranslator translator;
    // ASSERT returns before the translator is installed, so a missing translation file stops the
    // test instead of failing every text.
    ASSERT_TRUE(translator.load(QString::fromUtf8(TAVI_TRANSLATION)));
    QCoreApplication::installTranslator(&translator);
    CScriptedDialogs dialogs;
    const std::pair<const char*, Factory> all[] = {
        {"DlgAddDrillTable", Plain<CDlgAddDrillTable>()},
        {"DlgGetInput", Plain<CDlgGetInput>()},
        {"DlgOLPV1", WithDialogs<CDlgOLPV1>()},
        {"DlgOLPV2", WithDialogs<CDlgOLPV2>()},
        {"DlgOLPV3", Plain<CDlgOLPV3>()},
        {"DlgParaMac", WithDialogs<CDlgParaMac>()},
        {"DlgParaSoft", Plain<CDlgParaSoft>()},
        {"DlgPlatformProp", Plain<CDlgPlatformProp>()},
        {"DlgPropAddOft", Plain<CDlgPropAddOft>()},
        {"DlgPropEclipse", Plain<CDlgPropEclipse>()},
        {"DlgPropLineAdd", Plain<CDlgPropLineAdd>()},
        {"DlgPropLineCopy", Plain<CDlgPropLineCopy>()},
        {"DlgPropLineExpand", Plain<CDlgPropLineExpand>()},
        {"DlgPropRect", Plain<CDlgPropRect>()},
        {"DlgPropSlot", Plain<CDlgPropSlot>()},
        {"DlgPropTextAdd", Plain<CDlgPropTextAdd>()},
        {"DlgPwdInput", Plain<CDlgPwdInput>()},
        {"DlgRefPos", Plain<CDlgRefPos>()},
        {"DlgSegInfo", Plain<CDlgSegInfo>()},
    };
    for (const auto& [pszName, make] : all)
    {
        SCOPED_TRACE(pszName);
        std::unique_ptr<CBoundDialog> pDlg = make(dialogs);
        // Each dialog must carry the name it is listed under; a failure here means the table names
        // the wrong class.
        EXPECT_EQ(pDlg->objectName(), pszName);
        // Shown before its texts are read, as it would be on screen; reject then closes it before
        // the unique_ptr destroys it.
        pDlg->show();
        for (const QString& str : ShownTexts(*pDlg))
            EXPECT_FALSE(HasChinese(str)) << str.toStdString();
        pDlg->reject();
    }
    QCoreApplication::removeTranslator(&translator);
}
} // namespace
