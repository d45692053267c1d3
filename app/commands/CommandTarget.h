// What the command routing talks to: a target that may run a command and refine its
// enabled and checked state, and the handler map through which the program's modules give
// each target its commands.
#pragma once

#include <functional>
#include <unordered_map>

// The state of one command's menu items, buttons and accelerator.
struct CCmdUI
{
    int m_nID = 0;
    bool m_bEnabled = true;
    int m_nCheck = -1; // -1 no check mark, 0 off, 1 on

    void Enable(bool bOn = true) { m_bEnabled = bOn; }
    void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }
};

class ICommandTarget
{
public:
    virtual ~ICommandTarget() = default;

    // Whether this target runs nId; the first target in the routing order that does wins.
    virtual bool HasHandler(int nId) const = 0;
    // Refines the state the command table's rule gave, for a command this target runs.
    virtual void UpdateState(CCmdUI& cmdUI) const { (void)cmdUI; }
    virtual void Run(int nId) = 0;
};

// A target made of registered functions: each module adds the commands it handles.
class CCommandHandlers : public ICommandTarget
{
public:
    using RunFn = std::function<void()>;
    using UpdateFn = std::function<void(CCmdUI&)>;

    // Adds or replaces the handler of nId; fnUpdate, when given, runs after the table's rule.
    void Add(int nId, RunFn fnRun, UpdateFn fnUpdate = {});
    void Remove(int nId);

    bool HasHandler(int nId) const override;
    void UpdateState(CCmdUI& cmdUI) const override;
    void Run(int nId) override;

private:
    struct Entry
    {
        RunFn fnRun;
        UpdateFn fnUpdate;
    };
    std::unordered_map<int, Entry> m_handlers;
};
