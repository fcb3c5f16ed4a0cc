#pragma once
#include "core/CmObject.h"
#include "gui/dialogs/IProgress.h"

class UProgressDialog;

// The object behind IProgress: one progress dialog at a time for a
// component, made hidden by start, shown by show and ended by finish (or by
// the destructor). In a multi-step dialog setMin, setMax and setValue
// address the step counter and setText the step line; otherwise the main
// progress and the information line. Main thread.
class UPlugProgress : public CmObject, public IProgress
{
    CM_CLASS(UPlugProgress, CmObject)

public:
    UPlugProgress() = default;
    UPlugProgress(const UPlugProgress&) = delete;
    UPlugProgress& operator=(const UPlugProgress&) = delete;
    ~UPlugProgress() override;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    int32 start(int32 kind, const char* title, bool* stopFlag) override;
    int32 setMin(int32 value) override;
    int32 setMax(int32 value) override;
    int32 setValue(int32 value) override;
    int32 setText(const char* text) override;
    int32 setSubMax(int32 value) override;
    int32 advanceSub(int32 delta) override;
    int32 setSubText(const char* text) override;
    int32 show() override;
    int32 finish() override;

    IProgress* asIProgress() { return this; }
    UProgressDialog* getDialog() const { return dialog; }
    bool isMultiStep() const { return multiStep; }

private:
    UProgressDialog* dialog = nullptr;
    bool multiStep = false;
};
