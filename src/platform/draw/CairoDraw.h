#pragma once
// Inside the drawing folder only: the Cairo side of DrawContext, shared by
// the context, the image drawing, the theme and the text engines.
#include "platform/draw/DrawContext.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace tw::platform {

// Blurs a shadow's alpha mask of width × height bytes in place, as a shadow
// drawn with that radius is blurred: what reaches beyond the mask is lost,
// so a mask that must hold all of it is padded by three radii.
void blurAlpha(std::vector<uint8_t>& alpha, int width, int height, int radius);

// A call of something callable for the length of one call, without the
// allocation std::function would make for its captures.
class OperationRef
{
public:
    template <typename Callable>
        requires(!std::is_same_v<std::decay_t<Callable>, OperationRef>)
    OperationRef(Callable&& callable)  // NOLINT: made implicitly from a lambda
        : object_(const_cast<void*>(static_cast<const void*>(&callable))),
          call_([](void* object) { (*static_cast<std::remove_reference_t<Callable>*>(object))(); })
    {
    }
    void operator()() const { call_(object_); }

private:
    void* object_;
    void (*call_)(void*);
};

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
    // Shared and never changed in place: saving a state (several times for
    // every view drawn) copies a pointer, not the lengths. Null: solid.
    std::shared_ptr<const std::vector<double>> dash;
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

// One narrowing of the clip: rectangles (rectCount of the context's clip
// rectangles from firstRect on) in the user space of a transform, kept so
// that a restore can rebuild the clip of an outer state. A narrowing made
// of whole device pixels (one rectangle, no rotation) is a box; while every
// narrowing so far is one, the clip is their intersection, held in
// effective and checked arithmetically. The serial tells a record apart
// from one made later at the same depth.
struct DrawClip
{
    cairo_matrix_t matrix;
    size_t firstRect = 0;
    size_t rectCount = 0;
    cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT;
    uint64_t serial = 0;
    bool allBoxes = false;
    PixelBox effective;
};

// A saved graphics state: Cairo's own save and restore copy far more than the
// context changes, so the context keeps the transform and the clip itself.
struct DrawSavedState
{
    DrawGState state;
    cairo_matrix_t matrix;
    size_t clipCount = 0;
};

struct DrawContext::Impl
{
    ~Impl();

    uint8_t* memory = nullptr;
    int width = 0;
    int height = 0;
    size_t rowBytes = 0;
    PixelLayout layout = PixelLayout::PremultipliedFirst;
    // Drawing goes straight to the surface, which holds the pixels itself:
    // no memory to copy to and from around each call.
    bool direct = false;
    // A bitmap context that keeps the memory up to date only when asked
    // (MemorySync::Deferred): it draws directly, and remembers per tile of
    // the surface whether the tile holds the memory's pixels (loaded) and
    // whether it holds drawing the memory has not received (dirty). A tile is
    // loaded before anything is drawn in it, so dirty tiles are loaded ones.
    bool deferred = false;
    static constexpr int kTileSide = 64;
    static constexpr uint8_t kTileLoaded = 1;
    static constexpr uint8_t kTileDirty = 2;
    std::vector<uint8_t> tiles;
    int tileColumns = 0;
    size_t loadedTiles = 0;
    bool anyDirty = false;
    // A box all of whose tiles are dirty already: drawing inside it again
    // marks nothing.
    PixelBox markedBox;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    // The context's transform (user space to base pixels) and the one Cairo
    // holds now. Cairo is given the context's transform only when it builds
    // a path or strokes with it (useMatrix before each such call), so that
    // moving, saving and restoring cost no Cairo call; rectangles on whole
    // or half pixels are drawn in device space under the identity, which
    // Cairo handles fastest. Everything in the drawing folder changes
    // Cairo's transform through useMatrix (or between cairo_save and
    // cairo_restore).
    cairo_matrix_t matrix;
    cairo_matrix_t cairoMatrix;
    DrawGState state;
    std::vector<DrawSavedState> saved;
    // Saves made since the state, the transform or the clip last changed:
    // each equals the state as it is, so saving costs a count and restoring
    // one of them nothing (owners save and restore around every view and
    // clip, often changing nothing in between). The first change writes
    // them into `saved`; everything that changes the state, the transform
    // or the clip calls willChange first.
    size_t pendingSaves = 0;
    void willChange()
    {
        if (pendingSaves != 0)
            writePendingSaves();
    }
    void writePendingSaves();
    // Every clip since the base state, outermost first, and their rectangles.
    // Clips are recorded at once and given to Cairo only when something is
    // drawn (prepareClip), so that saving, restoring and narrowing cost no
    // Cairo calls.
    std::vector<DrawClip> clips;
    std::vector<DrawRect> clipRects;
    uint64_t nextClipSerial = 1;
    // What Cairo's clip holds now: nothing, one device box, or the records
    // up to appliedCount (the last one's serial is appliedSerial).
    enum class AppliedClip
    {
        None,
        Box,
        Records,
    };
    AppliedClip applied = AppliedClip::None;
    PixelBox appliedBox;
    size_t appliedCount = 0;
    uint64_t appliedSerial = 0;
    DrawCallLog* log = nullptr;
    // The colour last given to Cairo as its source (after the global alpha),
    // so that an unchanged one makes no new source pattern; sourceKnown is
    // false after anything else may have changed Cairo's source.
    bool sourceKnown = false;
    double source[4] = {0, 0, 0, 0};

    void logCall(const char* name, std::initializer_list<double> args, const char* tail = nullptr)
    {
        if (log)
            addLogLine(name, args, tail);
    }
    void addLogLine(const char* name, std::initializer_list<double> args, const char* tail);

    // Device pixels covered by a user-space rectangle given by two corners.
    PixelBox userToDeviceBox(double x0, double y0, double x1, double y1) const;
    PixelBox clipBox() const;
    // Whether paint needs the box an operation affects: a context over caller
    // memory copies it, and a shadow is drawn around it.
    bool needsBox() const { return !direct || state.hasShadow; }
    // Runs one drawing operation: brings the caller's pixels of the affected
    // box into the surface, draws (with the shadow when one is set), and
    // writes the box back in the caller's byte order. A direct context just
    // draws; the box matters there only for a shadow.
    // A direct context without a shadow may pass the device box the
    // operation stays inside (shape): where both the clip asked for and
    // Cairo's clip as it is hold that box whole, Cairo's clip is left as it
    // is, since either clip gives the same pixels.
    void paint(PixelBox box, OperationRef operation, const PixelBox* shape = nullptr);

    // Opaque boxes of one colour on a direct context, written straight into
    // the surface's pixels: Cairo itself turns an opaque colour over whole
    // pixels into filled boxes with the same pixel value, only through far
    // more work. False (nothing done) unless the context draws directly,
    // without a shadow, the colour is opaque and finite, and the clip is
    // made of whole-pixel boxes only; the caller then draws through Cairo.
    bool fillOpaqueBoxes(const PixelBox* boxes, size_t count, const DeviceColor& color);

    // Sets the context's transform; Cairo gets it with the next useMatrix.
    void setMatrix(const cairo_matrix_t& m)
    {
        willChange();
        matrix = m;
    }
    // Makes Cairo hold the transform m (the context's own without one),
    // unless it does already.
    void useMatrix(const cairo_matrix_t& m);
    void useMatrix() { useMatrix(matrix); }
    // Moves Cairo's current point to (x, y) of the user space of transform m.
    // When Cairo's transform differs from m only by a move and neither turns
    // nor scales (a mirror is fine), the point is moved instead and Cairo
    // keeps its transform, and with it the font it has scaled for it; else
    // Cairo is given m.
    void moveToIn(const cairo_matrix_t& m, double x, double y);
    // The device rectangle of a user rectangle when the transform maps it
    // onto whole or half pixels without rotating or scaling it (a mirror is
    // fine): drawn under the identity it gives the same pixels.
    bool halfPixelDeviceRect(const DrawRect& rect, DrawRect& device) const;
    // Records a narrowing of the clip to the rectangles added to clipRects
    // since the last clip, in the user space of the transform m.
    void addClip(cairo_antialias_t antialias, const cairo_matrix_t& m);
    // Forgets all but the first count records after a restore.
    void dropClips(size_t count);
    // Makes Cairo's clip give the pixels the recorded clip gives, for an
    // operation inside shape (null: anywhere). Keeps the current path.
    void prepareClip(const PixelBox* shape);
    void applyClipRecord(const DrawClip& clip);
    // The device box of an axis-parallel user rectangle, rounded outward to
    // whole pixels; false under a rotation or skew.
    bool deviceBoxOf(double x, double y, double width, double height, PixelBox& box) const;

    // Around each operation of a context over caller memory that keeps it
    // up to date at once: the caller's pixels of the box into the surface,
    // and back after drawing. Nothing for a context that draws directly.
    void importBox(const PixelBox& box);
    void exportBox(const PixelBox& box);
    // The same copies whatever the context's kind.
    void copyIn(const PixelBox& box);
    void copyOut(const PixelBox& box);
    // Before a deferred context draws inside box (device pixels): loads the
    // tiles it meets that are not loaded yet and marks them dirty.
    void touch(PixelBox box);
    // Where the next operation may draw: the clip's box, within shape.
    PixelBox drawableBox(const PixelBox* shape) const;
    // A deferred context's dirty tiles into the memory.
    void writeDirtyTiles();
    // Starts or ends deferring (tiles forgotten: the memory holds it all).
    void startDeferring();
    void stopDeferring();
    void applyColor(const DeviceColor& color);
    void applyStrokeSettings();
    void applyAntialias();
};

std::string utf16ToUtf8(const char16_t* text, size_t length);
// The same into `out`, whose memory is reused.
void utf16ToUtf8(const char16_t* text, size_t length, std::string& out);

}  // namespace tw::platform
