// CPieceSelectTool is piece selection (edit mode 2): clicks and boxes select pieces; a
// double-click picks a piece up, the mouse carries it, and the next click drops it, sliding
// it back toward where it came from until it keeps the piece distance (Ctrl keeps it where
// it is put). The right button cancels a pick-up; Delete deletes the selected pieces.
#pragma once

#include <memory>

#include "app/tools/ViewTool.h"

class CPiece;

class CPieceSelectTool : public CViewTool
{
public:
    enum class State
    {
        Idle,
        Pressed,         // the left button is down: the box follows the mouse
        PickingUp,       // a piece was picked up; the release of the double-click is ignored
        Carrying,        // a piece floats and follows the mouse
        CarryingPressed, // the button is down to drop it
    };

    using CViewTool::CViewTool;
    ~CPieceSelectTool() override;

    State GetState() const { return m_state; }
    // The copy of the floating piece where it was picked up; null when none is carried.
    const CPiece* GetBackup() const { return m_pBackup.get(); }

    void OnLButtonDown(const CPoint& pt, UINT nFlags) override;
    void OnLButtonUp(const CPoint& pt, UINT nFlags) override;
    void OnLButtonDblClk(const CPoint& pt, UINT nFlags) override;
    void OnMouseMove(const CPoint& pt, UINT nFlags) override;
    void OnKeyUp(UINT nChar, UINT nFlags) override;
    void OnViewMoved() override;
    void OnDeactivate() override;

    // The right button: a floating piece goes back where it was picked up.
    void CancelPickUp();

private:
    bool IsCarrying() const;
    // A piece the document no longer has floating (undone, page changed, mode left) is no
    // longer carried.
    void ForgetLostPiece();
    void DragPiece(const CPoint& pt);
    void Drop(UINT nFlags);
    void SelectByClickOrBox(const CPoint& pt, UINT nFlags);
    void ShowFloatingPiece();

    State m_state = State::Idle;
    CPoint m_ptPress;
    CPoint m_ptGrab; // units: where the mouse holds the floating piece
    std::unique_ptr<CPiece> m_pBackup;
};
