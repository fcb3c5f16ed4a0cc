#include "gui/views/UThreadUI.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/views/UAlert.h"

namespace {

// The requests waiting for the main thread, so that a main loop that stops
// can answer them; after abandonPending new requests answer 0 at once.
std::mutex pendingLock;
std::vector<UThreadUI*>& pendingRequests()
{
    static std::vector<UThreadUI*> list;
    return list;
}
bool accepting = true;

}  // namespace

UThreadUI::UThreadUI() = default;

UThreadUI::~UThreadUI()
{
    std::lock_guard<std::mutex> hold(pendingLock);
    auto& list = pendingRequests();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

CmObject* UThreadUI::clone() const
{
    return nullptr;  // one request, one object on the waiting thread's stack
}

UAlertParams::UAlertParams(int32 alertKind, const char* text, const char* first, const char* second,
                           const char* third, bool* checkBox)
    : kind(alertKind), message(text), button1(first), button2(second), button3(third), dontShowAgain(checkBox)
{
}

CmObject* UAlertParams::clone() const
{
    return new UAlertParams(kind, message, button1, button2, button3, dontShowAgain);
}

int32 UThreadUI::show(const char* message, const char* button1, const char* button2, const char* button3,
                      bool* dontShowAgain)
{
    UThreadUI request;
    return request.sendAlert(new UAlertParams(1, message, button1, button2, button3, dontShowAgain));
}

int32 UThreadUI::askSaveChanges(const char* message, const char* button1, const char* button2,
                                const char* button3, bool* dontShowAgain)
{
    UThreadUI request;
    return request.sendAlert(new UAlertParams(0, message, button1, button2, button3, dontShowAgain));
}

void UThreadUI::runModal(UModalDialog* dialog)
{
    if (!dialog)
        return;
    auto* message = new FMessage("runModal");
    message->setObjectAttr("dlg", dialog, 0);
    UThreadUI request;
    request.post(message);
}

int32 UThreadUI::sendAlert(CmObject* params)
{
    auto* message = new FMessage("alert");
    message->setObjectAttr("params", params, 1);
    post(message);
    return result;
}

void UThreadUI::post(FMessage* message)
{
    FMessenger* messenger = FMessenger::instance();
    {
        std::lock_guard<std::mutex> hold(pendingLock);
        if (!accepting || !messenger)
        {
            result = 0;
            message->release();
            return;
        }
        pendingRequests().push_back(this);
        // Posted under the lock, so that abandonPending, which removes the
        // pending messages, never misses one posted in between.
        messenger->post(this, message, false);
    }
    waitCondition.wait();
}

int32 UThreadUI::notify(FMessage* message)
{
    if (!message)
        return 0;
    int32 answer = 0;
    if (message->is("alert"))
    {
        if (auto* params = static_cast<UAlertParams*>(message->getObjectAttr("params")))
        {
            if (params->kind == 0)
                answer = UAlert::askSaveChanges(params->message, params->button1, params->button2, params->button3,
                                                params->dontShowAgain);
            else if (params->kind == 1)
                answer = UAlert::show(params->message, params->button1, params->button2, params->button3,
                                      params->dontShowAgain);
        }
    }
    else if (message->is("runModal"))
    {
        if (auto* dialog = static_cast<UModalDialog*>(message->getObjectAttr("dlg")))
            dialog->runModal();
    }
    else
        return 0;
    {
        // A request abandoned meanwhile has been answered already and its
        // waiter may be gone: it is not touched again.
        std::lock_guard<std::mutex> hold(pendingLock);
        auto& list = pendingRequests();
        auto found = std::find(list.begin(), list.end(), this);
        if (found == list.end())
            return 1;
        list.erase(found);
        result = answer;
    }
    // The waiter destroys this object once woken: nothing is touched after.
    waitCondition.broadcast();
    return 1;
}

void UThreadUI::abandonPending()
{
    std::vector<UThreadUI*> waiting;
    {
        std::lock_guard<std::mutex> hold(pendingLock);
        accepting = false;
        waiting.swap(pendingRequests());
    }
    // The waiters cannot leave before their broadcast, so the objects live.
    for (UThreadUI* request : waiting)
    {
        if (FMessenger* messenger = FMessenger::instance())
            messenger->removePending(request);
        request->result = 0;
        request->waitCondition.broadcast();
    }
}

void UThreadUI::acceptRequests()
{
    std::lock_guard<std::mutex> hold(pendingLock);
    accepting = true;
}

int32 UThreadUI::countPending()
{
    std::lock_guard<std::mutex> hold(pendingLock);
    return int32(pendingRequests().size());
}
