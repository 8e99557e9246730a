/*
 * Keeps every history event in one process-wide list, in the order added, and hands each new event
 * to an optional listener as it is added; clearing empties the list but keeps the listener.
 */
#include "ftpexplorer/History.h"
#include "ftpexplorer/FtpTranslate.h"

namespace {
std::vector<CHistoryEvent>& Events()
{
    static std::vector<CHistoryEvent> events;
    return events;
}
std::function<void(const CHistoryEvent&)>& Listener()
{
    static std::function<void(const CHistoryEvent&)> listener;
    return listener;
}
} // namespace

CHistoryEvent AddHistoryEvent(const CString& event, const CString& description, int icon)
{
    Events().push_back(CHistoryEvent{event, description, std::time(nullptr), icon});
    // An empty listener is skipped, so events are only stored until one is set.
    if (Listener())
        Listener()(Events().back());
    return Events().back();
}

const std::vector<CHistoryEvent>& GetHistoryEvents() { return Events(); }

void SetHistoryListener(std::function<void(const CHistoryEvent&)> listener) { Listener() = std::move(listener); }

void ClearHistoryEvents() { Events().clear(); }

void LogUnsafeName(const CString& name, const CString& folder)
{
    AddHistoryEvent(FtpFormat("Failed:%s", {name.GetString()}),
                    FtpFormat("Unsafe file name skipped in %s", {folder.GetString()}), HISTORY_ERROR);
}
