/*
 * Keeps one handler map per command owner and a parallel array of targets that starts out pointing
 * at those maps. Routing scans the targets in owner order, and Execute asks for the state again
 * before running.
 */
#include "app/commands/CommandRouter.h"

#include <cassert>

#include "app/commands/CommandRules.h"

void CCommandHandlers::Add(int nId, RunFn fnRun, UpdateFn fnUpdate)
{
    // Registering an id again replaces both of its functions.
    m_handlers[nId] = Entry{std::move(fnRun), std::move(fnUpdate)};
}

void CCommandHandlers::Remove(int nId)
{
    m_handlers.erase(nId);
}

bool CCommandHandlers::HasHandler(int nId) const
{
    return m_handlers.count(nId) != 0;
}

void CCommandHandlers::UpdateState(CCmdUI& cmdUI) const
{
    const auto it = m_handlers.find(cmdUI.m_nID);
    // A handler with no update function leaves the state as the table rule set it.
    if (it != m_handlers.end() && it->second.fnUpdate)
        it->second.fnUpdate(cmdUI);
}

void CCommandHandlers::Run(int nId)
{
    const auto it = m_handlers.find(nId);
    if (it == m_handlers.end())
        return;
    // A copy: the handler may replace its own registration.
    const RunFn fnRun = it->second.fnRun;
    fnRun();
}

CCommandRouter::CCommandRouter()
{
    // Each slot starts at its own handler map, so FindTarget never meets a null target.
    for (std::size_t i = 0; i < m_targets.size(); ++i)
        m_targets[i] = &m_handlers[i];
}

CCommandHandlers& CCommandRouter::Handlers(CmdOwner owner)
{
    return m_handlers[static_cast<std::size_t>(owner)];
}

void CCommandRouter::Register(int nId, CCommandHandlers::RunFn fnRun,
                              CCommandHandlers::UpdateFn fnUpdate)
{
    const CCommandInfo* pInfo = FindCommand(nId);
    assert(pInfo && "a command is declared in the command table before it gets a handler");
    // In builds without asserts, an unknown id falls back to the frame's map rather than being
    // dropped.
    const CmdOwner owner = pInfo ? pInfo->owner : CmdOwner::Frame;
    Handlers(owner).Add(nId, std::move(fnRun), std::move(fnUpdate));
}

void CCommandRouter::SetTarget(CmdOwner owner, ICommandTarget* pTarget)
{
    const auto i = static_cast<std::size_t>(owner);
    // Null restores the owner's own map, and any handlers registered there become reachable again.
    m_targets[i] = pTarget ? pTarget : &m_handlers[i];
}

ICommandTarget* CCommandRouter::FindTarget(int nId) const
{
    // The first match in owner order wins, so an earlier target shadows a later one that handles
    // the same id.
    for (ICommandTarget* pTarget : m_targets)
    {
        if (pTarget->HasHandler(nId))
            return pTarget;
    }
    return nullptr;
}

CCmdUI CCommandRouter::QueryState(int nId) const
{
    CCmdUI cmdUI;
    cmdUI.m_nID = nId;
    const ICommandTarget* pTarget = FindTarget(nId);
    if (!pTarget)
    {
        // Never silently dead: a command nobody runs yet shows as unavailable.
        cmdUI.Enable(false);
        return cmdUI;
    }
    // The rule decides first and the target's update may then override it. Example: Pause has the
    // MachineWorking rule, so while the machine is paused the rule disables it, unless the
    // handler's update enables it again.
    if (const CCommandInfo* pInfo = FindCommand(nId))
        ApplyCommandRule(pInfo->rule, cmdUI);
    pTarget->UpdateState(cmdUI);
    return cmdUI;
}

bool CCommandRouter::Execute(int nId)
{
    // The machine state may have changed since the buttons were last refreshed.
    if (!QueryState(nId).m_bEnabled)
        return false;
    // The target is looked up again because QueryState does not return it. It cannot be null here,
    // since a state without a target is disabled and returned above.
    ICommandTarget* pTarget = FindTarget(nId);
    pTarget->Run(nId);
    if (m_fnAfterCommand)
        m_fnAfterCommand(nId);
    return true;
}
