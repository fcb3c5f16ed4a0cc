#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _cairo_surface;  // cairo_surface_t

namespace tw::platform {

class DrawImage;
class DrawRegion;
class TextLayout;

// Geometry and colour values of the drawing layer, in floating point as the
// graphics context takes them.
struct DrawPoint
{
    double x = 0;
    double y = 0;
};

struct DrawRect
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// A colour in the device RGB space, each component 0..1, alpha not
// premultiplied. Every colour of the system lives in this one space, so there
// is no colour-space object to create or release.
struct DeviceColor
{
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
};

// Memory layout of a bitmap context's pixels: 4 bytes a pixel in the memory
// order alpha, red, green, blue. PremultipliedFirst keeps an alpha channel with
// the colour bytes premultiplied by it; NoneSkipFirst ignores the alpha byte
// (every pixel counts as opaque, drawing writes 255 there).
enum class PixelLayout
{
    PremultipliedFirst,
    NoneSkipFirst,
};

// How a bitmap context keeps the caller's memory up to date.
enum class MemorySync
{
    // Every drawing is in the memory when its call returns, and what the
    // caller writes there between two calls is seen by the next drawing:
    // each call copies the pixels it may change in and out of the context's
    // own form.
    Immediate,
    // The context draws on pixels of its own, and the memory receives the
    // drawing at synchronize() (only where something was drawn since the
    // last time); what the caller writes into the memory is seen by the
    // drawing after memoryChanged(). Each part of the memory is read once,
    // before the first drawing there. Whoever reads or writes the memory
    // synchronizes first, and calls memoryChanged() after writing.
    Deferred,
};

// Which way an image's rows go when it is drawn: BottomUp puts the first row
// along the top edge of a v-up space (the base space), TopDown along the top
// edge of a v-down space (a flipped one).
enum class ImageRows
{
    BottomUp,
    TopDown,
};

enum class PathDrawingMode
{
    Fill,         // non-zero winding
    EvenOddFill,
    Stroke,
    FillStroke,
};

// An optional record of every call made on a context, one line per call in
// the form "name(arg, arg, ...)" with numbers printed by "%g"; tests attach
// one to check exact call sequences. The log belongs to the caller and must
// outlive its attachment.
class DrawCallLog
{
public:
    void add(std::string line) { calls.push_back(std::move(line)); }
    void clear() { calls.clear(); }
    // How often a call of that name (the part before "(") was made.
    int count(const std::string& name) const;
    // The lines of calls with that name, in order.
    std::vector<std::string> named(const std::string& name) const;
    std::vector<std::string> calls;
};

// A graphics context over pixels. Its base space has the origin at the
// bottom-left corner of the pixels and v growing upward; a user that wants a
// top-left origin flips it itself (translate (0, height), scale (1, -1)), and
// text is drawn upright in a v-up space. The clip only ever narrows until a
// restore brings back the clip that was saved. Fill and stroke colours,
// line width, dash, antialiasing, the global alpha and the drop shadow are part
// of the saved state; the current path is not. Shadow offsets are in the base
// space (v up) whatever the transform.
//
// Bitmap contexts draw on caller memory in A,R,G,B order; the memory must stay
// valid while the context lives. An immediate one keeps the memory up to date
// after every call and sees what the caller writes there between two calls;
// a deferred one does so only at synchronize() and memoryChanged() (see
// MemorySync), and synchronizes when it goes. Surface contexts draw straight on a Cairo
// image surface in Cairo's own layout (no copies around each call); they
// suit pixels that only the platform reads, such as a window's. Drawing that cannot be done (singular
// transform, empty clip, restore without save) draws nothing; nothing throws.
// A context belongs to one thread at a time (in practice the main thread).
class DrawContext
{
public:
    struct Impl;

    // A context over caller memory of width × height pixels, rowBytes apart.
    // Null for null memory, a size below 1 or above maxBitmapSide, or rows
    // shorter than width × 4 bytes.
    static std::unique_ptr<DrawContext> createBitmapContext(void* memory, int width, int height, size_t rowBytes,
                                                            PixelLayout layout,
                                                            MemorySync sync = MemorySync::Immediate);
    static constexpr int maxBitmapSide = 32767;
    // A context drawing straight on an image surface of the CAIRO_FORMAT_ARGB32
    // format (native-endian 32-bit words 0xAARRGGBB, premultiplied). The
    // context holds a reference to the surface while it lives; whoever reads
    // the pixels flushes the surface first. Null for a null surface, another
    // kind or format, or a size beyond maxBitmapSide.
    static std::unique_ptr<DrawContext> createSurfaceContext(_cairo_surface* surface);
    // Surface contexts (and deferred bitmap contexts) write an opaque colour
    // covering whole pixels (fills and solid outlines, with whole-pixel clips
    // and no shadow) into the pixels themselves, and have pixman composite an
    // image that lands pixel for pixel, exactly as Cairo would; off, every
    // drawing goes through Cairo. On by default; the switch lets benchmarks measure both. Main
    // thread, between drawings.
    static void setDirectPixelWrites(bool on);
    static bool directPixelWrites();

    ~DrawContext();
    DrawContext(const DrawContext&) = delete;

    // Makes a context as new again: base space, no clip, no saved states,
    // default settings, no call log, no path. Owners that draw on the same
    // pixels often (a window's port) keep one context and reset it instead
    // of making a new one each time. False when the context cannot go on
    // (Cairo gave up on it): the owner makes a new one then.
    bool reset();
    // The Cairo surface the context draws on (its own one for a bitmap
    // context).
    _cairo_surface* surface() const;
    DrawContext& operator=(const DrawContext&) = delete;

    int width() const;
    int height() const;

    // Attaches a call log (null detaches).
    void setCallLog(DrawCallLog* log);
    DrawCallLog* callLog() const;

    // Graphics state.
    void saveState();
    void restoreState();  // without a matching save: nothing
    int savedStateDepth() const;
    void synchronize();   // makes every drawing so far visible in the memory
    // A bitmap context's way of keeping its memory up to date (nothing for a
    // surface context). Leaving Deferred synchronizes first.
    void setMemorySync(MemorySync sync);
    MemorySync memorySync() const;
    // The caller wrote into a deferred context's memory (having synchronized
    // before): the next drawing reads the memory again. Drawing made since
    // the last synchronize is dropped. Nothing for other contexts.
    void memoryChanged();

    // Transform of user space.
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void rotate(double radians);

    // Clipping: each call narrows the clip.
    void clipToRect(const DrawRect& rect);
    void clipToRegion(const DrawRegion& region);  // region in base pixel rows, top-left origin

    // Settings.
    void setFillColor(const DeviceColor& color);
    void setStrokeColor(const DeviceColor& color);
    void setLineWidth(double width);
    void setLineDash(double phase, const double* lengths, size_t count);  // count 0: solid
    void setShouldAntialias(bool antialias);
    void setAlpha(double alpha);  // global opacity of everything drawn, 0..1
    // Drop shadow of everything drawn after it: offset in the base space,
    // blur radius in pixels, colour (null switches the shadow off).
    void setShadow(DrawPoint offset, double blur, const DeviceColor* color);

    // Paths.
    void beginPath();
    void moveToPoint(double x, double y);
    void addLineToPoint(double x, double y);
    void addRect(const DrawRect& rect);
    // Arc about (cx, cy) from startAngle to endAngle (radians, measured in
    // user space); clockwise 1 draws clockwise in a v-up space.
    void addArc(double cx, double cy, double radius, double startAngle, double endAngle, int clockwise);
    // A line toward (x1, y1) ending in an arc tangent to both lines
    // (x0,y0)-(x1,y1) and (x1,y1)-(x2,y2) from the current point.
    void addArcToPoint(double x1, double y1, double x2, double y2, double radius);
    void closePath();
    bool isPathEmpty() const;

    // Drawing.
    void fillPath();  // non-zero winding; the path is consumed
    void strokePath();
    void drawPath(PathDrawingMode mode);
    void fillRect(const DrawRect& rect);
    void strokeRect(const DrawRect& rect);
    void clearRect(const DrawRect& rect);  // to fully transparent (opaque black without alpha)
    // Moves the pixels inside rect (user space) by (dx, dy) user units, as
    // whole device pixels, within rect and the clip: a scrolled area keeps
    // what is still visible and only its uncovered strip needs drawing
    // (those pixels stay as they were). Only a context drawing straight on
    // a surface can copy (a window's); false when nothing could be moved,
    // so the caller draws the whole area instead.
    bool copyArea(const DrawRect& rect, double dx, double dy);
    // Independent segments: points[0]-points[1], points[2]-points[3], ...
    void strokeLineSegments(const DrawPoint* points, size_t count);
    // Draws the image scaled into the rectangle with its first row along the
    // edge y + height, so it stands upright in a v-up space such as the base
    // space; in a flipped space it shows upside down.
    void drawImage(const DrawRect& rect, const DrawImage& image);
    // Draws the part of the image inside `part` (image pixels, top-left
    // origin, positive size) scaled into the rectangle and clipped to it: a
    // film strip's frame, a piece of a larger picture. The part is read from
    // the image's kept pixels, never copied out of them.
    void drawImagePart(const DrawRect& rect, const DrawImage& image, const DrawRect& part, ImageRows rows);
    // Draws text of a layout with its baseline origin at (x, y), in the
    // layout's colour, antialiased, with the current shadow.
    void drawText(TextLayout& layout, const char16_t* text, size_t length, double x, double y);

    Impl& impl() { return *impl_; }

private:
    explicit DrawContext(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Optional functions looked up by name at run time, as the drawing layer
// expects of its platform: "strokeLineSegments" (one call for many segments)
// and "setThemeFill" (fill with a theme brush through the context). A null
// answer sends the caller to its fallback. Tests hide a function to run the
// fallback path; hiding is process-wide and meant for the main thread only.
using StrokeLineSegmentsFunction = void (*)(DrawContext& context, const DrawPoint* points, size_t count);
using SetThemeFillFunction = bool (*)(DrawContext& context, int themeBrush);
void* findDrawFunction(const char* name);
void setDrawFunctionHidden(const char* name, bool hidden);

}  // namespace tw::platform
