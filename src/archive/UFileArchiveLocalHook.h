#pragma once
#include "gui/dialogs/UProgressHook.h"

// A progress hook that passes every report on to a target hook (lent, not
// owned; it must outlive the proxy). Without a target the reports are
// dropped. Same thread rules as the target.
class UProgressProxyHook : public UProgressHook
{
public:
    explicit UProgressProxyHook(UProgressHook* target = nullptr) : target(target) {}

    bool isActive() const override { return target && target->isActive(); }
    bool isCanceled() const override { return target && target->isCanceled(); }
    void begin() override
    {
        if (target)
            target->begin();
    }
    void end() override
    {
        if (target)
            target->end();
    }
    void setText(const char* text) override
    {
        if (target)
            target->setText(text);
    }
    void setCancelFlag(bool* flag) override
    {
        if (target)
            target->setCancelFlag(flag);
    }
    bool* getCancelFlag() const override { return target ? target->getCancelFlag() : nullptr; }
    void setMin(int32 value) override
    {
        if (target)
            target->setMin(value);
    }
    void setMax(int32 value) override
    {
        if (target)
            target->setMax(value);
    }
    void setValue(int32 value) override
    {
        if (target)
            target->setValue(value);
    }
    int32 getValue() const override { return target ? target->getValue() : 0; }
    int32 advance(int32 amount) override { return target ? target->advance(amount) : amount; }
    int32 getStep() const override { return target ? target->getStep() : 1; }

    UProgressHook* getTarget() const { return target; }

protected:
    UProgressHook* target;
};

// Maps the progress of one file onto that of a whole operation: values are
// offset by the operation's value before the file (the base); the file's
// own text and range are ignored.
class UFileArchiveLocalHook : public UProgressProxyHook
{
public:
    UFileArchiveLocalHook(UProgressHook* target, int32 base) : UProgressProxyHook(target), base(base) {}

    void setText(const char*) override {}
    void setMin(int32) override {}
    void setMax(int32) override {}
    void setValue(int32 value) override { UProgressProxyHook::setValue(value + base); }
    int32 getValue() const override { return UProgressProxyHook::getValue() - base; }

private:
    int32 base;
};
