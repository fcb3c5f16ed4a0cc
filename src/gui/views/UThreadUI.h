#pragma once
#include "core/CmObject.h"
#include "core/FWaitCondition.h"

class UModalDialog;

// The hand-over of alerts and modal dialogs from other threads to the main
// thread: the waiting thread makes a UThreadUI on its stack, posts "alert"
// (with a UAlertParams under "params") or "runModal" (with the dialog under
// "dlg") to it through the global messenger and blocks on the wait
// condition until the main thread, delivering the message, has run the alert
// or dialog and broadcast. A main loop that stops for good answers the
// requests still pending with 0 (abandonPending). Any thread but the main one.
class UThreadUI : public CmObject
{
    CM_CLASS(UThreadUI, CmObject)

public:
    UThreadUI();
    UThreadUI(const UThreadUI&) = delete;
    UThreadUI& operator=(const UThreadUI&) = delete;
    ~UThreadUI() override;

    // Worker forms of UAlert::show and UAlert::askSaveChanges.
    static int32 show(const char* message, const char* button1, const char* button2, const char* button3,
                      bool* dontShowAgain);
    static int32 askSaveChanges(const char* message, const char* button1, const char* button2,
                                const char* button3, bool* dontShowAgain);
    // Runs the dialog's modal loop on the main thread and waits for its end;
    // a null dialog does nothing.
    static void runModal(UModalDialog* dialog);

    // Posts "alert" for this object and waits; answers the result.
    int32 sendAlert(CmObject* params);
    // Main thread: "alert" and "runModal" are run and answered (1); other
    // messages answer 0.
    int32 notify(FMessage* message) override;

    // Main thread, when its loop ends for good: every request still waiting
    // is answered 0 and its thread woken; later requests answer 0 at once.
    static void abandonPending();
    // Undoes abandonPending (a new main loop starts).
    static void acceptRequests();
    // Requests waiting for the main thread now.
    static int32 countPending();

private:
    void post(FMessage* message);

    FWaitCondition waitCondition;
    int32 result = 0;
};

// The arguments of one alert request; the texts belong to the waiting caller.
class UAlertParams : public CmObject
{
    CM_CLASS(UAlertParams, CmObject)

public:
    UAlertParams(int32 kind, const char* message, const char* button1, const char* button2, const char* button3,
                 bool* dontShowAgain);
    UAlertParams(const UAlertParams&) = delete;
    UAlertParams& operator=(const UAlertParams&) = delete;

    int32 kind = 1;  // 0 askSaveChanges, 1 show
    const char* message = nullptr;
    const char* button1 = nullptr;
    const char* button2 = nullptr;
    const char* button3 = nullptr;
    bool* dontShowAgain = nullptr;
};
