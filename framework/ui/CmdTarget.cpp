/*
 * Keeps command handlers by single id and by id range, and dispatches a request to them in one of
 * three modes: Execute runs a command handler, Update lets an update handler fill a CCmdUI, and
 * Probe only reports whether a command handler exists. A single id is looked up before any range,
 * and ranges are tried in the order they were added, so the first range covering the id wins.
 * Every handler runs inside tessel::GuardEvent. ExecuteCommand and UpdateCommand are the entry
 * points, going through the virtual OnCmdMsg.
 */
#include "framework/ui/CmdTarget.h"

#include "framework/ui/EventGuard.h"

// Registering the same id again replaces the earlier handler.
void CCmdTarget::OnCommand(UINT id, std::function<void()> handler) { m_commands[id] = std::move(handler); }

void CCmdTarget::OnCommandRange(UINT first, UINT last, std::function<void(UINT)> handler)
{
    // The entry carries only a command function; DispatchOwn skips entries whose function for the
    // asked mode is empty.
    m_ranges.push_back({first, last, std::move(handler), {}});
}

void CCmdTarget::OnUpdateCommand(UINT id, std::function<void(CCmdUI*)> handler) { m_updates[id] = std::move(handler); }

void CCmdTarget::OnUpdateCommandRange(UINT first, UINT last, std::function<void(CCmdUI*)> handler)
{
    m_ranges.push_back({first, last, {}, std::move(handler)});
}

BOOL CCmdTarget::DispatchOwn(UINT id, CmdMode mode, CCmdUI* pUI)
{
    if (mode == CmdMode::Update) {
        if (auto it = m_updates.find(id); it != m_updates.end()) {
            // a check that failed has told so: its command stays disabled, not run after all
            if (pUI && !tessel::GuardEvent([&] { it->second(pUI); }))
                pUI->Enable(FALSE);
            return TRUE;
        }
        // Reached only when no single-id update handler exists; an earlier range that overlaps a
        // later one shadows it.
        for (auto& r : m_ranges)
            if (r.update && id >= r.first && id <= r.last) {
                if (pUI && !tessel::GuardEvent([&] { r.update(pUI); }))
                    pUI->Enable(FALSE);
                return TRUE;
            }
        return FALSE;
    }
    // Probe takes the same lookup as Execute but never runs the handler.
    if (auto it = m_commands.find(id); it != m_commands.end()) {
        if (mode == CmdMode::Execute) {
            auto handler = it->second; // the handler may change the map
            // Menus, keys, buttons and posted commands all come here from Qt's event loop,
            // which no failure may leave through.
            tessel::GuardEvent(handler);
        }
        return TRUE;
    }
    for (auto& r : m_ranges)
        if (r.command && id >= r.first && id <= r.last) {
            if (mode == CmdMode::Execute) {
                // The function is copied out of the vector, since a handler that registers a range
                // could reallocate it and leave r dangling.
                auto handler = r.command;
                tessel::GuardEvent([&] { handler(id); });
            }
            return TRUE;
        }
    return FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, CmdMode mode, CCmdUI* pUI) { return DispatchOwn(id, mode, pUI); }

// A null target reports FALSE without routing.
BOOL ExecuteCommand(CCmdTarget* target, UINT id) { return target && target->OnCmdMsg(id, CmdMode::Execute, nullptr); }

void UpdateCommand(CCmdTarget* target, CCmdUI& ui, bool disableIfNoHandler)
{
    if (!target)
        return;
    if (target->OnCmdMsg(ui.m_nID, CmdMode::Update, &ui))
        return;
    // With no update handler anywhere, the item is enabled exactly when a probe finds a command
    // handler; with disableIfNoHandler false, ui keeps whatever state it had.
    if (disableIfNoHandler)
        ui.Enable(target->OnCmdMsg(ui.m_nID, CmdMode::Probe, nullptr));
}
