#include "editing/TransWindowConnection.h"

#include <memory>
#include <vector>

#include "gui/views/UWindow.h"
#include "platform/window/NativeWindows.h"
#include "platform/window/OverlayWindows.h"

namespace {

struct Record
{
    TransWindowConnection* connection;
    uint64 handle;
};

// The global connection list; it owns its records.
std::vector<Record>& records()
{
    static std::vector<Record> list;
    return list;
}

WindowRef refOf(UView* window)
{
    auto* real = dynamic_cast<UWindow*>(window);
    return real ? real->getWindowRef() : nullptr;
}

bool stillThere(const TransWindowConnection* connection, uint64 handle)
{
    auto ref = static_cast<WindowRef>(const_cast<void*>(connection->getWindowId()));
    return ref && tw::platform::isLiveWindow(ref) && tw::platform::getNativeWindowHandle(ref) == handle;
}

void dropDeadRecords()
{
    auto& list = records();
    for (size_t i = 0; i < list.size();)
    {
        if (stillThere(list[i].connection, list[i].handle))
        {
            ++i;
            continue;
        }
        list[i].connection->release();
        list.erase(list.begin() + std::ptrdiff_t(i));
    }
}

}  // namespace

CmObject* TransWindowConnection::clone() const
{
    return nullptr;
}

TransWindowConnection::TransWindowConnection(UView* window, UTransparentWindow* overlay)
    : window(window), overlay(overlay), windowId(idOf(window))
{
}

const void* TransWindowConnection::idOf(UView* window)
{
    return refOf(window);
}

UTransparentWindow* TransWindowConnection::findOverlay(UView* window)
{
    dropDeadRecords();
    const void* id = idOf(window);
    if (!id)
        return nullptr;
    for (const Record& record : records())
        if (record.connection->getWindowId() == id)
            return record.connection->getOverlay();
    return nullptr;
}

void TransWindowConnection::add(UView* window, UTransparentWindow* overlay)
{
    WindowRef ref = refOf(window);
    if (!ref || !overlay)
        return;
    records().push_back({new TransWindowConnection(window, overlay), tw::platform::getNativeWindowHandle(ref)});
}

void TransWindowConnection::removeOverlay(UTransparentWindow* overlay)
{
    auto& list = records();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].connection->getOverlay() == overlay)
        {
            list[i].connection->release();
            list.erase(list.begin() + std::ptrdiff_t(i));
            return;
        }
}

int32 TransWindowConnection::countRecords()
{
    dropDeadRecords();
    return int32(records().size());
}
