// CMeasureTool measures segments (edit mode 12): a click on a segment of a loose curve shows
// its length and angle.
#pragma once

#include "app/tools/PointInput.h"
#include "app/tools/ViewTool.h"

class CMeasureTool : public CViewTool
{
public:
    enum class State
    {
        Ready, // every click measures
    };

    CMeasureTool(IToolContext& ctx, CPointInput& input) : CViewTool(ctx), m_input(input) {}

    State GetState() const { return State::Ready; }

    void OnLButtonDown(const CPoint& pt, UINT nFlags) override;

private:
    CPointInput& m_input; // for its scratch curve
};
