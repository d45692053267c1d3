// CPieceOrderTool is the piece cutting order (edit mode 3): each click puts the piece under
// it at the next place of the page's list, from the first place on; a click after the last
// place keeps the order in the undo list.
#pragma once

#include "app/tools/ViewTool.h"

class CPieceOrderTool : public CViewTool
{
public:
    enum class State
    {
        Ordering, // places are still to be given
        Complete, // every place was given and the order kept
    };

    using CViewTool::CViewTool;

    State GetState() const;
    // The order starts again from the first place (the piece-order command).
    void Restart() { m_nNextOrder = 0; }
    int GetNextOrder() const { return m_nNextOrder; }

    void OnLButtonDown(const CPoint& pt, UINT nFlags) override;

private:
    int m_nNextOrder = 0;
};
