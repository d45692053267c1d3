// Helpers of the tests that work the drawing view with the mouse and keys: scripted answers
// for the drawing tools' dialogs, and mouse gestures sent to a widget.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "app/tools/ToolContext.h"
#include "tests/app/AppTestUtil.h"

// Answers the drawing tools' questions from a script: each Ask runs its function, when set,
// on the values the tool preset (and records them); without one the question is cancelled.
class CScriptedPrompts : public IToolPrompts
{
public:
    bool AskRefPos(CRefPos& ref) override
    {
        m_aAsked.push_back("RefPos");
        return m_fnRefPos && m_fnRefPos(ref);
    }
    bool AskLineProps(CLineProps& props) override
    {
        m_aAsked.push_back("LineProps");
        m_lineShown = props;
        return m_fnLine && m_fnLine(props);
    }
    bool AskRectSize(double& dWidth, double& dHeight) override
    {
        m_aAsked.push_back("RectSize");
        m_adShown = {dWidth, dHeight};
        return m_fnRect && m_fnRect(dWidth, dHeight);
    }
    bool AskEllipseAxes(double& dA, double& dB) override
    {
        m_aAsked.push_back("EllipseAxes");
        m_adShown = {dA, dB};
        return m_fnEllipse && m_fnEllipse(dA, dB);
    }
    bool AskText() override
    {
        m_aAsked.push_back("Text");
        return m_fnText && m_fnText();
    }
    void ShowSegmentInfo(const CPoint& p0, const CPoint& p1) override
    {
        m_aAsked.push_back("SegmentInfo");
        m_aSegments.push_back({p0, p1});
    }

    std::function<bool(CRefPos&)> m_fnRefPos;
    std::function<bool(CLineProps&)> m_fnLine;
    std::function<bool(double&, double&)> m_fnRect;
    std::function<bool(double&, double&)> m_fnEllipse;
    std::function<bool()> m_fnText;

    std::vector<std::string> m_aAsked;
    CLineProps m_lineShown;
    std::vector<double> m_adShown;
    std::vector<std::pair<CPoint, CPoint>> m_aSegments;
};

inline QPoint Q(const CPoint& pt)
{
    return QPoint(pt.x, pt.y);
}

// A mouse move with the buttons and keys given, as the window system sends it.
inline void MouseMoveTo(QWidget* pWidget, const QPoint& pt, Qt::MouseButtons buttons = Qt::NoButton,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(pt), QPointF(pWidget->mapToGlobal(pt)),
                      Qt::NoButton, buttons, modifiers);
    QApplication::sendEvent(pWidget, &event);
}

// Press, a move on the way, and release, with the left button.
inline void DragLeft(QWidget* pWidget, const QPoint& from, const QPoint& to,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mousePress(pWidget, Qt::LeftButton, modifiers, from);
    MouseMoveTo(pWidget, (from + to) / 2, Qt::LeftButton, modifiers);
    MouseMoveTo(pWidget, to, Qt::LeftButton, modifiers);
    QTest::mouseRelease(pWidget, Qt::LeftButton, modifiers, to);
}

// The four messages of a double-click: press, release, double-click, release.
inline void DoubleClickLeft(QWidget* pWidget, const QPoint& pt)
{
    QTest::mouseClick(pWidget, Qt::LeftButton, Qt::NoModifier, pt);
    QTest::mouseDClick(pWidget, Qt::LeftButton, Qt::NoModifier, pt);
    QTest::mouseRelease(pWidget, Qt::LeftButton, Qt::NoModifier, pt);
}

inline void ClickRight(QWidget* pWidget, const QPoint& press, const QPoint& release)
{
    QTest::mousePress(pWidget, Qt::RightButton, Qt::NoModifier, press);
    if (press != release)
        MouseMoveTo(pWidget, release, Qt::RightButton);
    QTest::mouseRelease(pWidget, Qt::RightButton, Qt::NoModifier, release);
}
