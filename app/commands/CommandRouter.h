// CCommandRouter delivers a command to the first target that runs it, in the order control
// panel, tool bar, view, document, frame, application, and works out every command's
// enabled and checked state: the table's rule first, then the handling target's own update.
// A command that no target runs is disabled.
#pragma once

#include <array>
#include <functional>

#include "app/commands/CommandTable.h"
#include "app/commands/CommandTarget.h"

class CCommandRouter
{
public:
    CCommandRouter();

    CCommandRouter(const CCommandRouter&) = delete;
    CCommandRouter& operator=(const CCommandRouter&) = delete;

    // The handler map of one owner; modules add their commands here.
    CCommandHandlers& Handlers(CmdOwner owner);
    // Adds a handler under the owner the command table names for nId.
    void Register(int nId, CCommandHandlers::RunFn fnRun, CCommandHandlers::UpdateFn fnUpdate = {});
    // Puts another target in an owner's place (a bar that handles its own commands, a test
    // double); null puts the owner's handler map back.
    void SetTarget(CmdOwner owner, ICommandTarget* pTarget);

    // The first target in routing order that runs nId, or null.
    ICommandTarget* FindTarget(int nId) const;
    CCmdUI QueryState(int nId) const;
    // Runs nId when it is enabled now; false when nothing ran.
    bool Execute(int nId);

    // Called after a command ran, with its id (the window refreshes its states).
    void SetAfterCommand(std::function<void(int)> fn) { m_fnAfterCommand = std::move(fn); }

private:
    std::array<CCommandHandlers, kCmdOwnerCount> m_handlers;
    std::array<ICommandTarget*, kCmdOwnerCount> m_targets{};
    std::function<void(int)> m_fnAfterCommand;
};
