#pragma once
// Inside the drawing folder only: the Cairo side of DrawContext, shared by
// the context, the image drawing, the theme and the text engines.
#include "platform/draw/DrawContext.h"

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tw::platform {

// A rectangle of whole device pixels (top-left origin, v downward).
struct PixelBox
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool isEmpty() const { return right <= left || bottom <= top; }
};

// The part of the graphics state the context keeps itself: Cairo has one
// source where the context has separate fill and stroke colours, and no
// shadows at all.
struct DrawGState
{
    DeviceColor fill{0, 0, 0, 1};
    DeviceColor stroke{0, 0, 0, 1};
    double lineWidth = 1;
    std::vector<double> dash;
    double dashPhase = 0;
    bool antialias = true;
    double alpha = 1;
    bool hasShadow = false;
    DrawPoint shadowOffset;  // base space, v up
    double shadowBlur = 0;
    DeviceColor shadowColor;
    // A singular transform was asked for: Cairo cannot hold it, so the
    // context draws and builds nothing until the state is restored.
    bool singular = false;
};

struct DrawContext::Impl
{
    ~Impl();

    uint8_t* memory = nullptr;
    int width = 0;
    int height = 0;
    size_t rowBytes = 0;
    PixelLayout layout = PixelLayout::PremultipliedFirst;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    DrawGState state;
    std::vector<DrawGState> saved;
    DrawCallLog* log = nullptr;

    void logCall(const char* name, std::initializer_list<double> args, const char* tail = nullptr);

    // Device pixels covered by a user-space rectangle given by two corners.
    PixelBox userToDeviceBox(double x0, double y0, double x1, double y1) const;
    PixelBox clipBox() const;
    // Runs one drawing operation: brings the caller's pixels of the affected
    // box into the surface, draws (with the shadow when one is set), and
    // writes the box back in the caller's byte order.
    void paint(PixelBox box, const std::function<void()>& operation);

    void importBox(const PixelBox& box);
    void exportBox(const PixelBox& box);
    void applyColor(const DeviceColor& color);
    void applyStrokeSettings();
    void applyAntialias();
};

std::string utf16ToUtf8(const char16_t* text, size_t length);
// A Cairo image surface with the image's pixels (null when it cannot be made).
cairo_surface_t* createSurfaceForImage(const class DrawImage& image);

}  // namespace tw::platform
