// CDlgDemoCtrl is the small modeless panel of the cutting simulation: it is shown while a
// simulation runs and makes its steps slower or faster or ends it. The frame creates it
// hidden and hides it again when the simulation has ended.
#pragma once

#include <QDialog>

class CShadeButtonST;

class CDlgDemoCtrl : public QDialog
{
    Q_OBJECT

public:
    // Control ids of the three buttons.
    enum : int
    {
        IDC_FASTER = 1237,
        IDC_SLOWER = 1238,
        IDC_EXIT = 1239,
    };

    explicit CDlgDemoCtrl(QWidget* pParent = nullptr);
    ~CDlgDemoCtrl() override;

    CShadeButtonST* Button(int nId) const;

    // Shows the panel at the top right corner of rcArea (global pixels) the first time, and
    // where the user left it afterwards.
    void ShowBeside(const QRect& rcArea);

    // The buttons: the delay after each step halves or doubles while a simulation runs; the
    // exit button asks the simulation to end.
    void OnFaster();
    void OnSlower();
    void OnExit();

protected:
    // Closing the panel ends the simulation it controls.
    void closeEvent(QCloseEvent* pEvent) override;
    void reject() override;

private:
    CShadeButtonST* m_pSlower = nullptr;
    CShadeButtonST* m_pFaster = nullptr;
    CShadeButtonST* m_pExit = nullptr;
    bool m_bPlaced = false;
};
