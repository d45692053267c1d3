// The six private messages of the main frame as an interface. Worker threads and the
// document reach the frame only through these, delivered on the user-interface thread by
// CFrameEventPort; a worker that sends one waits until the frame has handled it.
#pragma once

enum FrameMessage : unsigned
{
    WM_USER = 0x400,
    WM_SIM_END = WM_USER + 101,
    WM_SIM_STEP = WM_USER + 102,
    WM_REFRESH_MODE = WM_USER + 103,
    WM_REPEAT_CUT = WM_USER + 104,
    WM_REPEAT_MONITOR_END = WM_USER + 105,
    WM_SELECT_MODE = WM_USER + 106,
};

class IFrameEvents
{
public:
    virtual ~IFrameEvents() = default;

    // The simulation has ended.
    virtual void OnSimEnd() = 0;
    // The view draws the current simulation step.
    virtual void OnSimStep() = 0;
    // The mode refresh.
    virtual void UpdateModeButtons() = 0;
    // The start procedure runs again without its prompt.
    virtual void OnRepeatCut() = 0;
    // The repeat-cut monitor has ended.
    virtual void OnRepeatMonitorEnd() = 0;
    // 1 curve selection, 2 piece selection, any other value nothing.
    virtual void OnSelectModeMsg(int nMode) = 0;
};

// Calls the handler of a message; an unknown message does nothing.
inline void DispatchFrameMessage(IFrameEvents& target, unsigned nMsg, int wParam)
{
    switch (nMsg)
    {
    case WM_SIM_END:
        target.OnSimEnd();
        break;
    case WM_SIM_STEP:
        target.OnSimStep();
        break;
    case WM_REFRESH_MODE:
        target.UpdateModeButtons();
        break;
    case WM_REPEAT_CUT:
        target.OnRepeatCut();
        break;
    case WM_REPEAT_MONITOR_END:
        target.OnRepeatMonitorEnd();
        break;
    case WM_SELECT_MODE:
        target.OnSelectModeMsg(wParam);
        break;
    default:
        break;
    }
}
