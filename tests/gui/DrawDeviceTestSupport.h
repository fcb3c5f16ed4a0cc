#pragma once
#include <memory>

#include "gui/graphics/UPhysicalDrawDevice.h"
#include "gui/views/UView.h"
#include "platform/DrawTestBitmap.h"

// A physical device over a test bitmap's flipped context, saving the base
// state once as screens and offscreens do, with a call log attached.
class TestDrawDevice : public UPhysicalDrawDevice
{
public:
    explicit TestDrawDevice(tw::platform::DrawContext* drawContext, CmObject* deviceOwner = nullptr)
    {
        context = drawContext;
        owner = deviceOwner;
        if (context)
            context->saveState();
    }
    ~TestDrawDevice() override
    {
        if (context)
            context->restoreState();
    }
    CmObject* clone() const override { return nullptr; }
};

// Pixels, their context with a log, and a device drawing on them.
struct DeviceFixture
{
    explicit DeviceFixture(int width = 200, int height = 200) : bitmap(width, height)
    {
        context = bitmap.flippedContext();
        context->setCallLog(&log);
        device = new TestDrawDevice(context.get());
    }
    ~DeviceFixture()
    {
        device->release();
        context->setCallLog(nullptr);
    }
    DeviceFixture(const DeviceFixture&) = delete;
    DeviceFixture& operator=(const DeviceFixture&) = delete;

    DrawTestBitmap bitmap;
    tw::platform::DrawCallLog log;
    std::unique_ptr<tw::platform::DrawContext> context;
    TestDrawDevice* device;
};

// The top of a view tree: answers itself as its window.
class TestWindow : public UView
{
public:
    explicit TestWindow(const URect& frameRect) : UView(frameRect) {}
    UView* getWindow() override { return this; }
    const UBrush& getBackColor() override { return back; }
    UBrush back{UColor(0x112233u)};
};
