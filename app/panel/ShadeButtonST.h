// CShadeButtonST is the control panel's shaded push button: a CButtonST whose face carries
// a soft bump shading that brightens while the pointer is over it and sinks while it is
// pressed. It keeps the base's press and release reports, so the jog buttons are made of it.
#pragma once

#include "app/panel/ButtonST.h"

class CShadeButtonST : public CButtonST
{
    Q_OBJECT

public:
    explicit CShadeButtonST(const QString& strText = QString(), QWidget* pParent = nullptr);
    ~CShadeButtonST() override;

protected:
    void DrawBackground(QPainter& painter, QRect& rc) override;
    void DrawBorder(QPainter& painter, const QRect& rc) override;
};
