#include "platform/draw/CairoDraw.h"
#include "platform/draw/DrawImage.h"
#include "platform/draw/DrawRegion.h"
#include "platform/draw/DrawTheme.h"
#include "platform/draw/TextEngine.h"

#include <pixman.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <set>
#include <utility>

namespace tw::platform {
namespace {

std::string formatNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

PixelBox intersectBoxes(const PixelBox& a, const PixelBox& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool boxContains(const PixelBox& outer, const PixelBox& inner)
{
    return inner.isEmpty() || (inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
                               inner.bottom <= outer.bottom);
}

PixelBox uniteBoxes(const PixelBox& a, const PixelBox& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// A word read from (or to be written as) big-endian bytes.
uint32_t fromBigEndian(uint32_t word)
{
    if constexpr (std::endian::native == std::endian::little)
        return __builtin_bswap32(word);
    else
        return word;
}

uint32_t toBigEndian(uint32_t word)
{
    return fromBigEndian(word);
}

bool sameColor(const DeviceColor& a, const DeviceColor& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

bool sameMatrix(const cairo_matrix_t& a, const cairo_matrix_t& b)
{
    return a.xx == b.xx && a.yx == b.yx && a.xy == b.xy && a.yy == b.yy && a.x0 == b.x0 && a.y0 == b.y0;
}

int clampToInt(double value)
{
    if (!(value > -1e9))
        return -1000000000;
    if (value > 1e9)
        return 1000000000;
    return static_cast<int>(value);
}

// clampToInt(std::floor(value)) and clampToInt(std::ceil(value)) without a
// call into the maths library (the baseline instruction set has no rounding
// instruction); every drawn rectangle needs four of them.
int floorToInt(double value)
{
    if (!(value > -1e9))
        return -1000000000;
    if (value > 1e9)
        return 1000000000;
    const int truncated = static_cast<int>(value);
    return truncated > value ? truncated - 1 : truncated;
}

int ceilToInt(double value)
{
    if (!(value > -1e9))
        return -1000000000;
    if (value > 1e9)
        return 1000000000;
    const int truncated = static_cast<int>(value);
    return truncated < value ? truncated + 1 : truncated;
}

int shadowReach(const DrawGState& state)
{
    return static_cast<int>(std::ceil(state.shadowBlur * 2)) + 2;
}

// Keeps the current path across an operation that consumes it in Cairo but
// not in the context's model (clipping).
class PathKeeper
{
public:
    // An empty path (no current point) needs no copy.
    explicit PathKeeper(cairo_t* cr) : cr_(cr), path_(cairo_has_current_point(cr) ? cairo_copy_path(cr) : nullptr)
    {
    }
    ~PathKeeper()
    {
        cairo_new_path(cr_);
        if (!path_)
            return;
        if (path_->status == CAIRO_STATUS_SUCCESS)
            cairo_append_path(cr_, path_);
        cairo_path_destroy(path_);
    }
    PathKeeper(const PathKeeper&) = delete;
    PathKeeper& operator=(const PathKeeper&) = delete;

private:
    cairo_t* cr_;
    cairo_path_t* path_;
};

// The alpha blurred, as an A8 surface (a new reference), or null when no
// surface could be made.
cairo_surface_t* makeBlurredMask(std::vector<uint8_t>& alpha, int width, int height, int radius)
{
    blurAlpha(alpha, width, height, radius);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(mask);
        return nullptr;
    }
    uint8_t* maskData = cairo_image_surface_get_data(mask);
    const int maskStride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < height; ++y)
        std::memcpy(maskData + size_t(y) * size_t(maskStride), &alpha[size_t(y) * size_t(width)], size_t(width));
    cairo_surface_mark_dirty(mask);
    return mask;
}

// The blurred masks of the last shadows drawn on this thread, keyed by the
// shape's alpha before the blur: a window redraws the same shadowed titles
// and boxes again and again, and the blur is the costly part of a shadow.
// Small shapes only, so that what is kept stays within a few hundred
// kilobytes.
class ShadowMaskCache
{
public:
    ShadowMaskCache() = default;
    ShadowMaskCache(const ShadowMaskCache&) = delete;
    ShadowMaskCache& operator=(const ShadowMaskCache&) = delete;
    ~ShadowMaskCache()
    {
        for (Entry& entry : entries)
            cairo_surface_destroy(entry.mask);
    }

    // A new reference to the blurred mask of the alpha (which may be blurred
    // in place), or null.
    cairo_surface_t* maskFor(std::vector<uint8_t>& alpha, int width, int height, int radius)
    {
        for (size_t i = 0; i < entries.size(); ++i)
        {
            const Entry& entry = entries[i];
            if (entry.width == width && entry.height == height && entry.radius == radius && entry.source == alpha)
            {
                // The most recent first.
                std::rotate(entries.begin(), entries.begin() + std::ptrdiff_t(i), entries.begin() + std::ptrdiff_t(i) + 1);
                return cairo_surface_reference(entries.front().mask);
            }
        }
        if (alpha.size() > kMostPixelsKept)
            return makeBlurredMask(alpha, width, height, radius);
        std::vector<uint8_t> source(alpha);
        cairo_surface_t* mask = makeBlurredMask(alpha, width, height, radius);
        if (!mask)
            return nullptr;
        if (entries.size() == kEntriesKept)
        {
            cairo_surface_destroy(entries.back().mask);
            entries.pop_back();
        }
        entries.insert(entries.begin(), Entry{width, height, radius, std::move(source), cairo_surface_reference(mask)});
        return mask;
    }

private:
    static constexpr size_t kEntriesKept = 8;
    static constexpr size_t kMostPixelsKept = 16384;
    struct Entry
    {
        int width;
        int height;
        int radius;
        std::vector<uint8_t> source;
        cairo_surface_t* mask;
    };
    std::vector<Entry> entries;
};

cairo_surface_t* blurredShadowMask(std::vector<uint8_t>& alpha, int width, int height, int radius)
{
    thread_local ShadowMaskCache cache;
    return cache.maskFor(alpha, width, height, radius);
}

std::set<std::string>& hiddenFunctions()
{
    static std::set<std::string> hidden;
    return hidden;
}

void strokeSegmentsFunction(DrawContext& context, const DrawPoint* points, size_t count)
{
    context.strokeLineSegments(points, count);
}

bool setThemeFillFunction(DrawContext& context, int brush)
{
    return setThemeFill(context, brush);
}

}  // namespace

// Three passes of a box blur come close to a Gaussian; the radius follows the
// blur value the way a shadow's blur is meant (a soft edge of about that many
// pixels).
void blurAlpha(std::vector<uint8_t>& alpha, int width, int height, int radius)
{
    if (radius < 1)
        return;
    std::vector<uint8_t> temp(alpha.size());
    const int window = 2 * radius + 1;
    for (int pass = 0; pass < 3; ++pass)
    {
        for (int y = 0; y < height; ++y)
        {
            int sum = 0;
            const uint8_t* row = &alpha[size_t(y) * width];
            for (int x = -radius; x <= radius; ++x)
                sum += (x >= 0 && x < width) ? row[x] : 0;
            for (int x = 0; x < width; ++x)
            {
                temp[size_t(y) * width + x] = uint8_t(sum / window);
                const int out = x - radius;
                const int in = x + radius + 1;
                sum -= (out >= 0 && out < width) ? row[out] : 0;
                sum += (in >= 0 && in < width) ? row[in] : 0;
            }
        }
        for (int x = 0; x < width; ++x)
        {
            int sum = 0;
            for (int y = -radius; y <= radius; ++y)
                sum += (y >= 0 && y < height) ? temp[size_t(y) * width + x] : 0;
            for (int y = 0; y < height; ++y)
            {
                alpha[size_t(y) * width + x] = uint8_t(sum / window);
                const int out = y - radius;
                const int in = y + radius + 1;
                sum -= (out >= 0 && out < height) ? temp[size_t(out) * width + x] : 0;
                sum += (in >= 0 && in < height) ? temp[size_t(in) * width + x] : 0;
            }
        }
    }
}

// ---- Impl ------------------------------------------------------------------

DrawContext::Impl::~Impl()
{
    if (cr)
        cairo_destroy(cr);
    if (surface)
        cairo_surface_destroy(surface);
}

void DrawContext::Impl::addLogLine(const char* name, std::initializer_list<double> args, const char* tail)
{
    std::string line = name;
    line += '(';
    bool first = true;
    for (double a : args)
    {
        if (!first)
            line += ", ";
        line += formatNumber(a);
        first = false;
    }
    if (tail)
    {
        if (!first)
            line += ", ";
        line += tail;
    }
    line += ')';
    log->add(std::move(line));
}

PixelBox DrawContext::Impl::userToDeviceBox(double x0, double y0, double x1, double y1) const
{
    double xs[4] = {x0, x1, x0, x1};
    double ys[4] = {y0, y0, y1, y1};
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (int i = 0; i < 4; ++i)
    {
        cairo_matrix_transform_point(&matrix, &xs[i], &ys[i]);
        minX = std::min(minX, xs[i]);
        maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]);
        maxY = std::max(maxY, ys[i]);
    }
    // One pixel more on every side covers antialiased edges.
    return {clampToInt(std::floor(minX)) - 1, clampToInt(std::floor(minY)) - 1, clampToInt(std::ceil(maxX)) + 1,
            clampToInt(std::ceil(maxY)) + 1};
}

PixelBox DrawContext::Impl::clipBox() const
{
    // A clip made of whole-pixel boxes is known without asking Cairo.
    if (clips.empty())
        return {0, 0, width, height};
    if (clips.back().allBoxes)
        return intersectBoxes(clips.back().effective, {0, 0, width, height});
    double x0, y0, x1, y1;
    // Cairo answers the extents in user space: in device pixels under the
    // identity. The context is const to its users; Cairo's transform is back
    // before this returns.
    auto& self = const_cast<DrawContext::Impl&>(*this);
    const cairo_matrix_t entry = cairoMatrix;
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    self.useMatrix(identity);
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    self.useMatrix(entry);
    PixelBox box{clampToInt(std::floor(x0)), clampToInt(std::floor(y0)), clampToInt(std::ceil(x1)),
                 clampToInt(std::ceil(y1))};
    return intersectBoxes(box, {0, 0, width, height});
}

// The caller's bytes A,R,G,B read as one little-endian word are Cairo's
// native 0xAARRGGBB with its bytes reversed, so both directions are a byte
// swap per pixel, done four pixels at a time.
namespace {

using Words4 = uint32_t __attribute__((vector_size(16)));

Words4 swapBytes(Words4 w)
{
    return (w << 24) | ((w << 8) & 0x00FF0000u) | ((w >> 8) & 0x0000FF00u) | (w >> 24);
}

// Copies count words, each byte-swapped on a little-endian machine, then
// or-ed with setBits.
void copySwapped(const uint8_t* src, uint8_t* dst, size_t count, uint32_t setBits)
{
    size_t x = 0;
    if constexpr (std::endian::native == std::endian::little)
    {
        Words4 bits = {setBits, setBits, setBits, setBits};
        for (; x + 4 <= count; x += 4)
        {
            Words4 w;
            std::memcpy(&w, src + x * 4, 16);
            w = swapBytes(w) | bits;
            std::memcpy(dst + x * 4, &w, 16);
        }
    }
    for (; x < count; ++x)
    {
        uint32_t word;
        std::memcpy(&word, src + x * 4, 4);
        word = fromBigEndian(word) | setBits;
        std::memcpy(dst + x * 4, &word, 4);
    }
}

// Fills count words with one value: the first few one by one up to a 16-byte
// boundary, then four vectors (64 bytes) a step with aligned stores, which
// the store path takes much faster than a plain loop of unaligned ones.
void fillWords(uint32_t* words, size_t count, uint32_t value)
{
    size_t i = 0;
    for (; i < count && (reinterpret_cast<uintptr_t>(words + i) & 15) != 0; ++i)
        words[i] = value;
    const Words4 vector = {value, value, value, value};
    for (; i + 16 <= count; i += 16)
    {
        Words4* at = reinterpret_cast<Words4*>(words + i);
        at[0] = vector;
        at[1] = vector;
        at[2] = vector;
        at[3] = vector;
    }
    for (; i + 4 <= count; i += 4)
        *reinterpret_cast<Words4*>(words + i) = vector;
    for (; i < count; ++i)
        words[i] = value;
}

}  // namespace

void DrawContext::Impl::importBox(const PixelBox& box)
{
    if (!direct)
        copyIn(box);
}

void DrawContext::Impl::exportBox(const PixelBox& box)
{
    if (!direct)
        copyOut(box);
}

void DrawContext::Impl::copyIn(const PixelBox& box)
{
    cairo_surface_flush(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const size_t count = size_t(box.right - box.left);
    for (int y = box.top; y < box.bottom; ++y)
        copySwapped(memory + size_t(y) * rowBytes + size_t(box.left) * 4,
                    data + size_t(y) * stride + size_t(box.left) * 4, count, 0);
    cairo_surface_mark_dirty_rectangle(surface, box.left, box.top, box.right - box.left, box.bottom - box.top);
}

void DrawContext::Impl::copyOut(const PixelBox& box)
{
    cairo_surface_flush(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Without alpha the first byte is padding, written as opaque.
    const uint32_t opaqueBits = layout == PixelLayout::NoneSkipFirst ? toBigEndian(0xFF000000u) : 0;
    const size_t count = size_t(box.right - box.left);
    for (int y = box.top; y < box.bottom; ++y)
        copySwapped(data + size_t(y) * stride + size_t(box.left) * 4,
                    memory + size_t(y) * rowBytes + size_t(box.left) * 4, count, opaqueBits);
}

PixelBox DrawContext::Impl::drawableBox(const PixelBox* shape) const
{
    const PixelBox clip = clipBox();
    return shape ? intersectBoxes(clip, *shape) : clip;
}

namespace {

// Hands `run` each run of consecutive tiles of one tile row, from column
// first to last, that have `flag` (or lack it, when `set` is false): its
// device box clipped to the surface, the index of its first tile and the
// number of its tiles.
template <typename RunFunction>
void forTileRuns(std::vector<uint8_t>& tiles, int columns, int width, int height, int row, int first, int last,
                 uint8_t flag, bool set, RunFunction run)
{
    constexpr int side = DrawContext::Impl::kTileSide;
    int column = first;
    while (column <= last)
    {
        const size_t at = size_t(row) * size_t(columns) + size_t(column);
        if (((tiles[at] & flag) != 0) != set)
        {
            ++column;
            continue;
        }
        int end = column + 1;
        while (end <= last && ((tiles[size_t(row) * size_t(columns) + size_t(end)] & flag) != 0) == set)
            ++end;
        run(PixelBox{column * side, row * side, std::min(end * side, width), std::min((row + 1) * side, height)},
            at, size_t(end - column));
        column = end;
    }
}

}  // namespace

void DrawContext::Impl::touch(PixelBox box)
{
    box = intersectBoxes(box, {0, 0, width, height});
    if (box.isEmpty() || boxContains(markedBox, box))
        return;
    const int firstColumn = box.left / kTileSide;
    const int lastColumn = (box.right - 1) / kTileSide;
    const int firstRow = box.top / kTileSide;
    const int lastRow = (box.bottom - 1) / kTileSide;
    for (int row = firstRow; row <= lastRow; ++row)
    {
        if (loadedTiles < tiles.size())
            forTileRuns(tiles, tileColumns, width, height, row, firstColumn, lastColumn, kTileLoaded, false,
                        [this](const PixelBox& run, size_t at, size_t count) {
                            copyIn(run);
                            for (size_t i = at; i < at + count; ++i)
                                tiles[i] |= kTileLoaded;
                            loadedTiles += count;
                        });
        uint8_t* rowTiles = &tiles[size_t(row) * size_t(tileColumns)];
        for (int column = firstColumn; column <= lastColumn; ++column)
            rowTiles[column] |= kTileDirty;
    }
    anyDirty = true;
    markedBox = box;
}

void DrawContext::Impl::writeDirtyTiles()
{
    if (!anyDirty)
        return;
    const int rows = int(tiles.size() / size_t(tileColumns));
    for (int row = 0; row < rows; ++row)
        forTileRuns(tiles, tileColumns, width, height, row, 0, tileColumns - 1, kTileDirty, true,
                    [this](const PixelBox& run, size_t at, size_t count) {
                        copyOut(run);
                        for (size_t i = at; i < at + count; ++i)
                            tiles[i] &= uint8_t(~kTileDirty);
                    });
    anyDirty = false;
    markedBox = {};
}

void DrawContext::Impl::startDeferring()
{
    deferred = true;
    direct = true;
    tileColumns = (width + kTileSide - 1) / kTileSide;
    const int rows = (height + kTileSide - 1) / kTileSide;
    tiles.assign(size_t(tileColumns) * size_t(rows), 0);
    loadedTiles = 0;
    anyDirty = false;
    markedBox = {};
}

void DrawContext::Impl::stopDeferring()
{
    writeDirtyTiles();
    deferred = false;
    direct = false;
    tiles.clear();
    tiles.shrink_to_fit();
    loadedTiles = 0;
}

void DrawContext::Impl::useMatrix(const cairo_matrix_t& m)
{
    // Setting a transform inverts it: only a different one is set.
    if (sameMatrix(cairoMatrix, m))
        return;
    cairoMatrix = m;
    cairo_set_matrix(cr, &m);
}

void DrawContext::Impl::moveToIn(const cairo_matrix_t& m, double x, double y)
{
    const cairo_matrix_t& c = cairoMatrix;
    if (m.xy == 0 && m.yx == 0 && std::fabs(m.xx) == 1 && std::fabs(m.yy) == 1 && c.xx == m.xx && c.yy == m.yy &&
        c.xy == 0 && c.yx == 0)
    {
        // Device point m(x, y) = c(x', y') with x' = x + (m.x0 - c.x0) / xx.
        const double movedX = x + (m.x0 - c.x0) * m.xx;
        const double movedY = y + (m.y0 - c.y0) * m.yy;
        if (std::isfinite(movedX) && std::isfinite(movedY))
        {
            cairo_move_to(cr, movedX, movedY);
            return;
        }
    }
    useMatrix(m);
    cairo_move_to(cr, x, y);
}

bool DrawContext::Impl::halfPixelDeviceRect(const DrawRect& r, DrawRect& device) const
{
    const cairo_matrix_t& m = matrix;
    if (m.xy != 0 || m.yx != 0 || std::fabs(m.xx) != 1 || std::fabs(m.yy) != 1)
        return false;
    // Cairo's own mapping without rotation: each axis on its own.
    const double x0 = r.x * m.xx + m.x0, x1 = (r.x + r.width) * m.xx + m.x0;
    const double y0 = r.y * m.yy + m.y0, y1 = (r.y + r.height) * m.yy + m.y0;
    // Half pixels are exact in Cairo's fixed point whichever way the path
    // is built; other values might round differently.
    auto onHalfPixel = [](double v) {
        return std::fabs(v) < 1e6 && static_cast<double>(static_cast<int64_t>(v * 2)) == v * 2;
    };
    if (!onHalfPixel(x0) || !onHalfPixel(x1) || !onHalfPixel(y0) || !onHalfPixel(y1))
        return false;
    device = {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    return true;
}

void DrawContext::Impl::applyClipRecord(const DrawClip& clip)
{
    const cairo_matrix_t current = cairoMatrix;
    useMatrix(clip.matrix);
    cairo_new_path(cr);
    for (size_t i = clip.firstRect; i < clip.firstRect + clip.rectCount; ++i)
    {
        const DrawRect& r = clipRects[i];
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_set_antialias(cr, clip.antialias);
    cairo_clip(cr);
    useMatrix(current);
}

namespace {

bool isWhole(double value)
{
    return std::fabs(value) < 1e9 && static_cast<double>(static_cast<int64_t>(value)) == value;
}

bool sameBox(const PixelBox& a, const PixelBox& b)
{
    return (a.isEmpty() && b.isEmpty()) ||
           (a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom);
}

// The device pixels a rectangle of whole device pixels covers, when the
// transform keeps it one (no rotation or skew, corners on pixel edges).
bool exactDeviceBox(const cairo_matrix_t& m, const DrawRect& r, PixelBox& box)
{
    if (m.xy != 0 || m.yx != 0)
        return false;
    // Without rotation or skew each axis maps on its own.
    const double x0 = r.x * m.xx + m.x0, y0 = r.y * m.yy + m.y0;
    const double x1 = (r.x + r.width) * m.xx + m.x0, y1 = (r.y + r.height) * m.yy + m.y0;
    if (!isWhole(x0) || !isWhole(y0) || !isWhole(x1) || !isWhole(y1))
        return false;
    box = {int(std::min(x0, x1)), int(std::min(y0, y1)), int(std::max(x0, x1)), int(std::max(y0, y1))};
    return true;
}

}  // namespace

void DrawContext::Impl::writePendingSaves()
{
    for (; pendingSaves > 0; --pendingSaves)
        saved.push_back({state, matrix, clips.size()});
}

void DrawContext::Impl::addClip(cairo_antialias_t antialias, const cairo_matrix_t& m)
{
    DrawClip& clip = clips.emplace_back();
    clip.matrix = m;
    const DrawClip* outer = clips.size() > 1 ? &clips[clips.size() - 2] : nullptr;
    clip.firstRect = outer ? outer->firstRect + outer->rectCount : 0;
    clip.rectCount = clipRects.size() - clip.firstRect;
    clip.antialias = antialias;
    clip.serial = nextClipSerial++;
    // No rectangle at all clips everything away: an empty box.
    PixelBox box;
    bool isBox = (!outer || outer->allBoxes) && clip.rectCount <= 1;
    if (isBox && clip.rectCount == 1)
        isBox = exactDeviceBox(clip.matrix, clipRects[clip.firstRect], box);
    clip.allBoxes = isBox;
    if (isBox)
        clip.effective = outer ? intersectBoxes(outer->effective, box) : box;
}

void DrawContext::Impl::dropClips(size_t count)
{
    if (clips.size() <= count)
        return;
    clips.resize(count);
    clipRects.resize(count ? clips.back().firstRect + clips.back().rectCount : 0);
}

void DrawContext::Impl::prepareClip(const PixelBox* shape)
{
    const size_t count = clips.size();
    if (count == 0)
    {
        if (applied == AppliedClip::None || (shape && applied == AppliedClip::Box && boxContains(appliedBox, *shape)))
            return;
        cairo_reset_clip(cr);
        applied = AppliedClip::None;
        return;
    }
    const DrawClip& last = clips.back();
    if (last.allBoxes)
    {
        const PixelBox& wanted = last.effective;
        if (applied == AppliedClip::Box && sameBox(appliedBox, wanted))
            return;
        // Neither clip cuts into the shape: the pixels are the same.
        if (shape && boxContains(wanted, *shape) &&
            (applied == AppliedClip::None || (applied == AppliedClip::Box && boxContains(appliedBox, *shape))))
            return;
    }
    else if (applied == AppliedClip::Records && appliedCount == count && appliedSerial == last.serial)
    {
        return;
    }
    PathKeeper keep(cr);
    const cairo_antialias_t antialias = cairo_get_antialias(cr);
    if (last.allBoxes)
    {
        const PixelBox& wanted = last.effective;
        cairo_reset_clip(cr);
        const cairo_matrix_t current = cairoMatrix;
        cairo_matrix_t identity;
        cairo_matrix_init_identity(&identity);
        useMatrix(identity);
        cairo_new_path(cr);
        if (!wanted.isEmpty())
            cairo_rectangle(cr, wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top);
        cairo_clip(cr);
        useMatrix(current);
        applied = AppliedClip::Box;
        appliedBox = wanted;
    }
    else
    {
        // Cairo may hold an outer part of the records already.
        size_t from = 0;
        if (applied == AppliedClip::Records && appliedCount > 0 && appliedCount <= count &&
            clips[appliedCount - 1].serial == appliedSerial)
            from = appliedCount;
        else
            cairo_reset_clip(cr);
        for (size_t i = from; i < count; ++i)
            applyClipRecord(clips[i]);
        applied = AppliedClip::Records;
        appliedCount = count;
        appliedSerial = last.serial;
    }
    cairo_set_antialias(cr, antialias);
}

bool DrawContext::Impl::deviceBoxOf(double x, double y, double w, double h, PixelBox& box) const
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h))
        return false;
    const cairo_matrix_t& m = matrix;
    if (m.xy != 0 || m.yx != 0)
        return false;
    // Without rotation or skew each axis maps on its own.
    const double x0 = x * m.xx + m.x0, y0 = y * m.yy + m.y0;
    const double x1 = (x + w) * m.xx + m.x0, y1 = (y + h) * m.yy + m.y0;
    box = {floorToInt(std::min(x0, x1)), floorToInt(std::min(y0, y1)), ceilToInt(std::max(x0, x1)),
           ceilToInt(std::max(y0, y1))};
    return true;
}

namespace {
bool gDirectPixelWrites = true;
}  // namespace

void DrawContext::setDirectPixelWrites(bool on)
{
    gDirectPixelWrites = on;
}

bool DrawContext::directPixelWrites()
{
    return gDirectPixelWrites;
}

bool DrawContext::Impl::fillOpaqueBoxes(const PixelBox* boxes, size_t count, const DeviceColor& color)
{
    if (!direct || !gDirectPixelWrites || state.hasShadow || color.alpha * state.alpha != 1 || !std::isfinite(color.red) ||
        !std::isfinite(color.green) || !std::isfinite(color.blue))
        return false;
    PixelBox clip{0, 0, width, height};
    if (!clips.empty())
    {
        if (!clips.back().allBoxes)
            return false;
        clip = intersectBoxes(clip, clips.back().effective);
    }
    // Cairo's conversion of a source colour to a pixel: each component
    // clamped to 0..1, made 16 bits (x * 65535 + 0.5), the high byte kept.
    auto component = [](double value) {
        const double clamped = value < 0 ? 0 : value > 1 ? 1 : value;
        return uint32_t(uint16_t(clamped * 65535.0 + 0.5) >> 8);
    };
    const uint32_t pixel =
        0xFF000000u | component(color.red) << 16 | component(color.green) << 8 | component(color.blue);
    cairo_surface_flush(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    if (data == nullptr)
        return false;  // a surface Cairo gave up on: let Cairo answer it
    const size_t stride = size_t(cairo_image_surface_get_stride(surface));
    PixelBox changed;
    for (size_t i = 0; i < count; ++i)
        changed = uniteBoxes(changed, intersectBoxes(boxes[i], clip));
    if (deferred)
        touch(changed);
    for (size_t i = 0; i < count; ++i)
    {
        const PixelBox b = intersectBoxes(boxes[i], clip);
        if (b.isEmpty())
            continue;
        for (int y = b.top; y < b.bottom; ++y)
            fillWords(reinterpret_cast<uint32_t*>(data + size_t(y) * stride) + b.left, size_t(b.right - b.left),
                      pixel);
    }
    if (!changed.isEmpty())
        cairo_surface_mark_dirty_rectangle(surface, changed.left, changed.top, changed.right - changed.left,
                                           changed.bottom - changed.top);
    return true;
}

void DrawContext::Impl::applyColor(const DeviceColor& color)
{
    const double alpha = color.alpha * state.alpha;
    if (sourceKnown && source[0] == color.red && source[1] == color.green && source[2] == color.blue &&
        source[3] == alpha)
        return;
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, alpha);
    source[0] = color.red;
    source[1] = color.green;
    source[2] = color.blue;
    source[3] = alpha;
    sourceKnown = true;
}

void DrawContext::Impl::applyAntialias()
{
    const cairo_antialias_t antialias = state.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE;
    if (cairo_get_antialias(cr) != antialias)
        cairo_set_antialias(cr, antialias);
}

void DrawContext::Impl::applyStrokeSettings()
{
    applyColor(state.stroke);
    if (cairo_get_line_width(cr) != state.lineWidth)
        cairo_set_line_width(cr, state.lineWidth);
    // A solid line on a solid line needs nothing.
    if (state.dash || cairo_get_dash_count(cr) != 0)
        cairo_set_dash(cr, state.dash ? state.dash->data() : nullptr, state.dash ? int(state.dash->size()) : 0,
                       state.dashPhase);
    applyAntialias();
}

void DrawContext::Impl::paint(PixelBox box, OperationRef operation, const PixelBox* shape)
{
    const bool shadow = state.hasShadow && state.shadowColor.alpha > 0;
    if (direct && !shadow)
    {
        // What the clip leaves out Cairo leaves alone by itself.
        prepareClip(shape);
        if (deferred)
            touch(drawableBox(shape));
        operation();
        return;
    }
    prepareClip(nullptr);
    // The shadow's device offset: the base space has v upward.
    const int dx = static_cast<int>(std::lround(state.shadowOffset.x));
    const int dy = static_cast<int>(std::lround(-state.shadowOffset.y));
    const PixelBox clip = clipBox();
    // The shape's own pixels inside the clip: all that casts a shadow.
    const PixelBox shapeBox = intersectBoxes(box, clip);
    if (shadow)
    {
        const int reach = shadowReach(state);
        PixelBox moved{box.left + dx - reach, box.top + dy - reach, box.right + dx + reach, box.bottom + dy + reach};
        box = uniteBoxes(box, moved);
    }
    box = intersectBoxes(box, clip);
    if (box.isEmpty() || shapeBox.isEmpty())
    {
        cairo_new_path(cr);
        return;
    }
    if (deferred)
        touch(box);
    importBox(box);
    if (!shadow)
    {
        operation();
        exportBox(box);
        return;
    }

    // Cairo sizes a group by the clip: clipped to the shape's box it holds
    // the shape and no more, so the blur below works on that box and the
    // blur's reach instead of the whole target.
    cairo_save(cr);
    {
        PathKeeper keep(cr);
        cairo_matrix_t current;
        cairo_get_matrix(cr, &current);
        cairo_identity_matrix(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, shapeBox.left, shapeBox.top, shapeBox.right - shapeBox.left, shapeBox.bottom - shapeBox.top);
        cairo_clip(cr);
        cairo_set_matrix(cr, &current);
    }
    cairo_push_group(cr);
    operation();
    cairo_pattern_t* group = cairo_pop_group(cr);
    cairo_restore(cr);
    // The group's end brought back the source from before it.
    sourceKnown = false;

    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_rgba(cr, state.shadowColor.red, state.shadowColor.green, state.shadowColor.blue,
                          state.shadowColor.alpha);
    const int radius = static_cast<int>(std::ceil(state.shadowBlur / 2));
    cairo_surface_t* groupSurface = nullptr;
    if (radius > 0 && cairo_pattern_get_surface(group, &groupSurface) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_get_type(groupSurface) == CAIRO_SURFACE_TYPE_IMAGE)
    {
        cairo_surface_flush(groupSurface);
        double offsetX = 0, offsetY = 0;
        cairo_surface_get_device_offset(groupSurface, &offsetX, &offsetY);
        const int groupWidth = cairo_image_surface_get_width(groupSurface);
        const int groupHeight = cairo_image_surface_get_height(groupSurface);
        const int pad = radius * 3;
        const int maskWidth = groupWidth + 2 * pad;
        const int maskHeight = groupHeight + 2 * pad;
        std::vector<uint8_t> alpha(size_t(maskWidth) * maskHeight, 0);
        const uint8_t* data = cairo_image_surface_get_data(groupSurface);
        const int stride = cairo_image_surface_get_stride(groupSurface);
        for (int y = 0; y < groupHeight; ++y)
        {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
            for (int x = 0; x < groupWidth; ++x)
                alpha[size_t(y + pad) * maskWidth + x + pad] = uint8_t(row[x] >> 24);
        }
        if (cairo_surface_t* mask = blurredShadowMask(alpha, maskWidth, maskHeight, radius))
        {
            cairo_pattern_t* maskPattern = cairo_pattern_create_for_surface(mask);
            cairo_matrix_t matrix;
            cairo_matrix_init_translate(&matrix, offsetX + pad - dx, offsetY + pad - dy);
            cairo_pattern_set_matrix(maskPattern, &matrix);
            cairo_mask(cr, maskPattern);
            cairo_pattern_destroy(maskPattern);
            cairo_surface_destroy(mask);
        }
    }
    else
    {
        cairo_matrix_t matrix;
        cairo_matrix_init_translate(&matrix, -dx, -dy);
        cairo_pattern_set_matrix(group, &matrix);
        cairo_mask(cr, group);
    }
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_pattern_set_matrix(group, &identity);
    cairo_set_source(cr, group);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(group);
    exportBox(box);
}

std::string utf16ToUtf8(const char16_t* text, size_t length)
{
    std::string out;
    utf16ToUtf8(text, length, out);
    return out;
}

void utf16ToUtf8(const char16_t* text, size_t length, std::string& out)
{
    // Most texts are plain ASCII: one byte a unit, written in one pass.
    size_t ascii = 0;
    while (ascii < length && text[ascii] < 0x80)
        ++ascii;
    out.resize(ascii);
    for (size_t i = 0; i < ascii; ++i)
        out[i] = char(text[i]);
    if (ascii == length)
        return;
    out.reserve(ascii + (length - ascii) * 3);
    for (size_t i = ascii; i < length; ++i)
    {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t(text[i + 1]) - 0xDC00);
            ++i;
        }
        else if (c >= 0xD800 && c <= 0xDFFF)
        {
            c = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        if (c < 0x80)
        {
            out += char(c);
        }
        else if (c < 0x800)
        {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
        else
        {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

// ---- DrawContext -------------------------------------------------------------

namespace {

// Opens the drawing state on the context's surface in the base space: origin
// at the bottom-left pixel corner, v upward. False when cairo cannot.
bool openBaseSpace(DrawContext::Impl& impl)
{
    impl.cr = cairo_create(impl.surface);
    if (cairo_status(impl.cr) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_matrix_init(&impl.matrix, 1, 0, 0, -1, 0, impl.height);
    impl.cairoMatrix = impl.matrix;
    cairo_set_matrix(impl.cr, &impl.matrix);
    return true;
}

}  // namespace

std::unique_ptr<DrawContext> DrawContext::createBitmapContext(void* memory, int width, int height, size_t rowBytes,
                                                              PixelLayout layout, MemorySync sync)
{
    if (!memory || width < 1 || height < 1 || width > maxBitmapSide || height > maxBitmapSide ||
        rowBytes < size_t(width) * 4)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->memory = static_cast<uint8_t*>(memory);
    impl->width = width;
    impl->height = height;
    impl->rowBytes = rowBytes;
    impl->layout = layout;
    impl->surface = cairo_image_surface_create(
        layout == PixelLayout::NoneSkipFirst ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(impl->surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    if (!openBaseSpace(*impl))
        return nullptr;
    if (sync == MemorySync::Deferred)
        impl->startDeferring();
    return std::unique_ptr<DrawContext>(new DrawContext(std::move(impl)));
}

std::unique_ptr<DrawContext> DrawContext::createSurfaceContext(cairo_surface_t* surface)
{
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return nullptr;
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    if (width < 1 || height < 1 || width > maxBitmapSide || height > maxBitmapSide)
        return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->width = width;
    impl->height = height;
    impl->direct = true;
    impl->surface = cairo_surface_reference(surface);
    if (!openBaseSpace(*impl))
        return nullptr;
    return std::unique_ptr<DrawContext>(new DrawContext(std::move(impl)));
}

DrawContext::DrawContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

DrawContext::~DrawContext()
{
    // The memory is valid while the context lives: it gets the last drawing.
    if (impl_->deferred)
        impl_->writeDirtyTiles();
}

bool DrawContext::reset()
{
    Impl& d = *impl_;
    // Cairo keeps an error for good; such a context cannot be made new.
    if (cairo_status(d.cr) != CAIRO_STATUS_SUCCESS)
        return false;
    d.log = nullptr;
    d.pendingSaves = 0;
    d.state = DrawGState{};
    d.saved.clear();  // keeps the capacity: the next drawing allocates nothing
    d.clips.clear();
    d.clipRects.clear();
    cairo_reset_clip(d.cr);
    d.applied = Impl::AppliedClip::None;
    cairo_new_path(d.cr);
    cairo_matrix_t base;
    cairo_matrix_init(&base, 1, 0, 0, -1, 0, d.height);
    d.setMatrix(base);
    // Cairo's source, line width, dash and antialiasing stay as they are:
    // the context compares them (or its record of the source) before every
    // drawing, as it does on a new context.
    return true;
}

_cairo_surface* DrawContext::surface() const
{
    return impl_->surface;
}

int DrawContext::width() const
{
    return impl_->width;
}

int DrawContext::height() const
{
    return impl_->height;
}

void DrawContext::setCallLog(DrawCallLog* log)
{
    impl_->log = log;
}

DrawCallLog* DrawContext::callLog() const
{
    return impl_->log;
}

void DrawContext::saveState()
{
    impl_->logCall("saveState", {});
    ++impl_->pendingSaves;
}

void DrawContext::restoreState()
{
    impl_->logCall("restoreState", {});
    // Nothing changed since that save.
    if (impl_->pendingSaves > 0)
    {
        --impl_->pendingSaves;
        return;
    }
    if (impl_->saved.empty())
        return;
    DrawSavedState& level = impl_->saved.back();
    impl_->state = std::move(level.state);
    // The path is not part of the state: Cairo keeps it in device space, so
    // neither a new transform nor a rebuilt clip moves it.
    impl_->setMatrix(level.matrix);
    const size_t clipCount = level.clipCount;
    impl_->saved.pop_back();
    impl_->dropClips(clipCount);
}

int DrawContext::savedStateDepth() const
{
    return static_cast<int>(impl_->saved.size() + impl_->pendingSaves);
}

void DrawContext::synchronize()
{
    // Cairo draws on image surfaces at once; a direct context's readers
    // flush the surface themselves.
    impl_->logCall("synchronize", {});
    if (impl_->deferred)
        impl_->writeDirtyTiles();
}

void DrawContext::setMemorySync(MemorySync sync)
{
    Impl& d = *impl_;
    if (!d.memory || (sync == MemorySync::Deferred) == d.deferred)
        return;
    if (sync == MemorySync::Deferred)
        d.startDeferring();
    else
        d.stopDeferring();
}

MemorySync DrawContext::memorySync() const
{
    return impl_->deferred ? MemorySync::Deferred : MemorySync::Immediate;
}

void DrawContext::memoryChanged()
{
    if (impl_->deferred)
        impl_->startDeferring();
}

namespace {

// Applies a transform unless it would make user space singular, which Cairo
// refuses for good; the context then draws nothing until the next restore.
void applyTransform(DrawContext::Impl& impl, const cairo_matrix_t& change)
{
    if (impl.state.singular)
        return;
    impl.willChange();
    cairo_matrix_t current = impl.matrix;
    if (change.xx == 1 && change.yy == 1 && change.xy == 0 && change.yx == 0)
    {
        // A move keeps an invertible transform invertible while it stays finite.
        const double x0 = change.x0 * current.xx + change.y0 * current.xy + current.x0;
        const double y0 = change.x0 * current.yx + change.y0 * current.yy + current.y0;
        if (std::isfinite(x0) && std::isfinite(y0))
        {
            current.x0 = x0;
            current.y0 = y0;
            impl.setMatrix(current);
            return;
        }
    }
    cairo_matrix_t result;
    cairo_matrix_multiply(&result, &change, &current);
    // Cairo takes a transform whose determinant is finite and not zero (its
    // own inversion test), which needs no inversion to check.
    const double determinant = result.xx * result.yy - result.yx * result.xy;
    if (!std::isfinite(result.xx) || !std::isfinite(result.yy) || !std::isfinite(result.x0) ||
        !std::isfinite(result.y0) || !std::isfinite(result.xy) || !std::isfinite(result.yx) ||
        !std::isfinite(determinant) || determinant == 0)
    {
        impl.state.singular = true;
        cairo_new_path(impl.cr);
        return;
    }
    impl.setMatrix(result);
}

}  // namespace

void DrawContext::translate(double dx, double dy)
{
    impl_->logCall("translate", {dx, dy});
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, dx, dy);
    applyTransform(*impl_, m);
}

void DrawContext::scale(double sx, double sy)
{
    impl_->logCall("scale", {sx, sy});
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, sx, sy);
    applyTransform(*impl_, m);
}

void DrawContext::rotate(double radians)
{
    impl_->logCall("rotate", {radians});
    cairo_matrix_t m;
    cairo_matrix_init_rotate(&m, radians);
    applyTransform(*impl_, m);
}

void DrawContext::clipToRect(const DrawRect& rect)
{
    impl_->logCall("clipToRect", {rect.x, rect.y, rect.width, rect.height});
    if (impl_->state.singular)
        return;
    impl_->willChange();
    // An empty rectangle leaves nothing to draw on: no rectangles, and an
    // empty path clips everything away.
    if (rect.width > 0 && rect.height > 0 && std::isfinite(rect.x) && std::isfinite(rect.y))
        impl_->clipRects.push_back(rect);
    impl_->addClip(impl_->state.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE, impl_->matrix);
}

void DrawContext::clipToRegion(const DrawRegion& region)
{
    if (impl_->log)
    {
        const auto b = region.bounds();
        impl_->logCall("clipToRegion", {double(b.left), double(b.top), double(b.right), double(b.bottom),
                                        double(region.rects().size())});
    }
    impl_->willChange();
    // The region is in base pixels, whatever user space is now.
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    for (const auto& r : region.rects())
        impl_->clipRects.push_back({double(r.left), double(r.top), double(r.right) - r.left, double(r.bottom) - r.top});
    impl_->addClip(CAIRO_ANTIALIAS_NONE, identity);
}

void DrawContext::setFillColor(const DeviceColor& color)
{
    impl_->logCall("setFillColor", {color.red, color.green, color.blue, color.alpha});
    if (sameColor(impl_->state.fill, color))
        return;
    impl_->willChange();
    impl_->state.fill = color;
}

void DrawContext::setStrokeColor(const DeviceColor& color)
{
    impl_->logCall("setStrokeColor", {color.red, color.green, color.blue, color.alpha});
    if (sameColor(impl_->state.stroke, color))
        return;
    impl_->willChange();
    impl_->state.stroke = color;
}

void DrawContext::setLineWidth(double width)
{
    impl_->logCall("setLineWidth", {width});
    if (std::isfinite(width) && width >= 0 && width != impl_->state.lineWidth)
    {
        impl_->willChange();
        impl_->state.lineWidth = width;
    }
}

void DrawContext::setLineDash(double phase, const double* lengths, size_t count)
{
    if (impl_->log)
    {
        std::string tail = "{";
        for (size_t i = 0; i < count; ++i)
            tail += (i ? ", " : "") + formatNumber(lengths[i]);
        tail += "}";
        impl_->logCall("setLineDash", {phase}, tail.c_str());
    }
    impl_->willChange();
    impl_->state.dash.reset();
    impl_->state.dashPhase = phase;
    // Cairo rejects a dash of only zero or negative lengths; such a dash draws
    // as a solid line.
    bool usable = count > 0 && lengths;
    double total = 0;
    for (size_t i = 0; usable && i < count; ++i)
    {
        if (!(lengths[i] >= 0) || !std::isfinite(lengths[i]))
            usable = false;
        else
            total += lengths[i];
    }
    if (usable && total > 0)
        impl_->state.dash = std::make_shared<const std::vector<double>>(lengths, lengths + count);
}

void DrawContext::setShouldAntialias(bool antialias)
{
    impl_->logCall("setShouldAntialias", {antialias ? 1.0 : 0.0});
    if (impl_->state.antialias == antialias)
        return;
    impl_->willChange();
    impl_->state.antialias = antialias;
}

void DrawContext::setAlpha(double alpha)
{
    impl_->logCall("setAlpha", {alpha});
    impl_->willChange();
    impl_->state.alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
}

void DrawContext::setShadow(DrawPoint offset, double blur, const DeviceColor* color)
{
    if (color)
        impl_->logCall("setShadow", {offset.x, offset.y, blur, color->red, color->green, color->blue, color->alpha});
    else
        impl_->logCall("setShadow", {offset.x, offset.y, blur}, "none");
    impl_->willChange();
    auto& s = impl_->state;
    s.hasShadow = color != nullptr && std::isfinite(offset.x) && std::isfinite(offset.y);
    s.shadowOffset = offset;
    // A huge blur would only cost time; a few hundred pixels is already a haze.
    s.shadowBlur = std::isfinite(blur) ? std::clamp(blur, 0.0, 256.0) : 0;
    s.shadowColor = color ? *color : DeviceColor{};
}

void DrawContext::beginPath()
{
    impl_->logCall("beginPath", {});
    cairo_new_path(impl_->cr);
}

void DrawContext::moveToPoint(double x, double y)
{
    impl_->logCall("moveToPoint", {x, y});
    if (impl_->state.singular)
        return;
    impl_->useMatrix();
    cairo_move_to(impl_->cr, x, y);
}

void DrawContext::addLineToPoint(double x, double y)
{
    impl_->logCall("addLineToPoint", {x, y});
    if (impl_->state.singular)
        return;
    impl_->useMatrix();
    cairo_line_to(impl_->cr, x, y);
}

void DrawContext::addRect(const DrawRect& rect)
{
    impl_->logCall("addRect", {rect.x, rect.y, rect.width, rect.height});
    if (impl_->state.singular)
        return;
    impl_->useMatrix();
    cairo_rectangle(impl_->cr, rect.x, rect.y, rect.width, rect.height);
}

void DrawContext::addArc(double cx, double cy, double radius, double startAngle, double endAngle, int clockwise)
{
    impl_->logCall("addArc", {cx, cy, radius, startAngle, endAngle, double(clockwise)});
    if (impl_->state.singular || !(radius >= 0))
        return;
    impl_->useMatrix();
    if (clockwise)
        cairo_arc_negative(impl_->cr, cx, cy, radius, startAngle, endAngle);
    else
        cairo_arc(impl_->cr, cx, cy, radius, startAngle, endAngle);
}

void DrawContext::addArcToPoint(double x1, double y1, double x2, double y2, double radius)
{
    impl_->logCall("addArcToPoint", {x1, y1, x2, y2, radius});
    cairo_t* cr = impl_->cr;
    if (impl_->state.singular)
        return;
    // The current point is answered in the user space of Cairo's transform.
    impl_->useMatrix();
    if (!cairo_has_current_point(cr))
    {
        cairo_move_to(cr, x1, y1);
        return;
    }
    double x0, y0;
    cairo_get_current_point(cr, &x0, &y0);
    const double ax = x0 - x1, ay = y0 - y1;  // toward the start
    const double bx = x2 - x1, by = y2 - y1;  // toward the end
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    const double cross = ax * by - ay * bx;
    if (!(radius > 0) || la == 0 || lb == 0 || std::fabs(cross) < 1e-12 * la * lb)
    {
        cairo_line_to(cr, x1, y1);
        return;
    }
    const double ux = ax / la, uy = ay / la, vx = bx / lb, vy = by / lb;
    const double cosTheta = std::clamp(ux * vx + uy * vy, -1.0, 1.0);
    const double theta = std::acos(cosTheta);  // angle at the corner
    const double tangent = radius / std::tan(theta / 2);
    const double t1x = x1 + ux * tangent, t1y = y1 + uy * tangent;
    const double t2x = x1 + vx * tangent, t2y = y1 + vy * tangent;
    double bisX = ux + vx, bisY = uy + vy;
    const double bisLength = std::hypot(bisX, bisY);
    bisX /= bisLength;
    bisY /= bisLength;
    const double centreDistance = radius / std::sin(theta / 2);
    const double cx = x1 + bisX * centreDistance, cy = y1 + bisY * centreDistance;
    const double start = std::atan2(t1y - cy, t1x - cx);
    const double end = std::atan2(t2y - cy, t2x - cx);
    cairo_line_to(cr, t1x, t1y);
    // Travelling start -> corner -> end turns left when the cross product of
    // the two directions is positive; the arc then runs with rising angles.
    const double turn = (-ax) * by - (-ay) * bx;
    if (turn > 0)
        cairo_arc(cr, cx, cy, radius, start, end);
    else
        cairo_arc_negative(cr, cx, cy, radius, start, end);
}

void DrawContext::closePath()
{
    impl_->logCall("closePath", {});
    if (!impl_->state.singular && cairo_has_current_point(impl_->cr))
        cairo_close_path(impl_->cr);
}

bool DrawContext::isPathEmpty() const
{
    return !cairo_has_current_point(impl_->cr);
}

namespace {

void drawCurrentPath(DrawContext::Impl& d, PathDrawingMode mode)
{
    if (d.state.singular || !cairo_has_current_point(d.cr))
    {
        cairo_new_path(d.cr);
        return;
    }
    // Extents and strokes are measured in the user space of Cairo's
    // transform.
    d.useMatrix();
    PixelBox box;
    if (d.needsBox())
    {
        double x0, y0, x1, y1;
        d.applyStrokeSettings();
        if (mode == PathDrawingMode::Fill || mode == PathDrawingMode::EvenOddFill)
            cairo_fill_extents(d.cr, &x0, &y0, &x1, &y1);
        else
            cairo_stroke_extents(d.cr, &x0, &y0, &x1, &y1);
        box = d.userToDeviceBox(x0, y0, x1, y1);
    }
    d.paint(box, [&d, mode] {
        cairo_set_fill_rule(d.cr, mode == PathDrawingMode::EvenOddFill ? CAIRO_FILL_RULE_EVEN_ODD
                                                                     : CAIRO_FILL_RULE_WINDING);
        d.applyAntialias();
        if (mode != PathDrawingMode::Stroke)
        {
            d.applyColor(d.state.fill);
            cairo_fill_preserve(d.cr);
        }
        if (mode == PathDrawingMode::Stroke || mode == PathDrawingMode::FillStroke)
        {
            d.applyStrokeSettings();
            cairo_stroke_preserve(d.cr);
        }
    });
    cairo_new_path(d.cr);
}

}  // namespace

void DrawContext::fillPath()
{
    impl_->logCall("fillPath", {});
    drawCurrentPath(*impl_, PathDrawingMode::Fill);
}

void DrawContext::strokePath()
{
    impl_->logCall("strokePath", {});
    drawCurrentPath(*impl_, PathDrawingMode::Stroke);
}

void DrawContext::drawPath(PathDrawingMode mode)
{
    static const char* const names[] = {"fill", "eoFill", "stroke", "fillStroke"};
    impl_->logCall("drawPath", {}, names[int(mode)]);
    drawCurrentPath(*impl_, mode);
}

namespace {

// Starts the path of a rectangle operation. Without a box to compute (a
// direct context, no shadow) and unless the caller needs the user space's
// own path, a rectangle on whole or half pixels goes to Cairo in device
// space under the identity: the same pixels, and Cairo takes its fastest
// way for an untransformed path.
void addRectangle(DrawContext::Impl& d, const DrawRect& rect, bool keepUserPath)
{
    DrawRect device;
    if (!keepUserPath && !d.needsBox() && d.halfPixelDeviceRect(rect, device))
    {
        static const cairo_matrix_t identity{1, 0, 0, 1, 0, 0};
        d.useMatrix(identity);
        cairo_rectangle(d.cr, device.x, device.y, device.width, device.height);
        return;
    }
    d.useMatrix();
    cairo_rectangle(d.cr, rect.x, rect.y, rect.width, rect.height);
}

}  // namespace

namespace {

bool isWholePixel(double value)
{
    return std::fabs(value) < 1e9 && static_cast<double>(static_cast<int64_t>(value)) == value;
}

}  // namespace

void DrawContext::fillRect(const DrawRect& rect)
{
    impl_->logCall("fillRect", {rect.x, rect.y, rect.width, rect.height});
    Impl& d = *impl_;
    cairo_new_path(d.cr);
    if (d.state.singular)
        return;
    // Whole pixels in one opaque colour: the pixels are written directly.
    DrawRect device;
    if (d.halfPixelDeviceRect(rect, device) && isWholePixel(device.x) && isWholePixel(device.y) &&
        isWholePixel(device.width) && isWholePixel(device.height))
    {
        const PixelBox box{int(device.x), int(device.y), int(device.x + device.width),
                           int(device.y + device.height)};
        if (d.fillOpaqueBoxes(&box, 1, d.state.fill))
            return;
    }
    addRectangle(d, rect, false);
    PixelBox box;
    if (d.needsBox())
    {
        double x0, y0, x1, y1;
        cairo_fill_extents(d.cr, &x0, &y0, &x1, &y1);
        box = d.userToDeviceBox(x0, y0, x1, y1);
    }
    PixelBox shape;
    const bool known = d.direct && d.deviceBoxOf(rect.x, rect.y, rect.width, rect.height, shape);
    d.paint(
        box,
        [&d] {
            d.applyColor(d.state.fill);
            d.applyAntialias();
            cairo_set_fill_rule(d.cr, CAIRO_FILL_RULE_WINDING);
            cairo_fill_preserve(d.cr);
        },
        known ? &shape : nullptr);
    cairo_new_path(d.cr);
}

namespace {

// The device pixels the current path covers when stroked with the state's
// stroke settings (which it applies); an empty box where painting needs none.
PixelBox strokedBox(DrawContext::Impl& d)
{
    PixelBox box;
    if (d.needsBox())
    {
        d.applyStrokeSettings();
        double x0, y0, x1, y1;
        cairo_stroke_extents(d.cr, &x0, &y0, &x1, &y1);
        box = d.userToDeviceBox(x0, y0, x1, y1);
    }
    return box;
}

}  // namespace

void DrawContext::strokeRect(const DrawRect& rect)
{
    impl_->logCall("strokeRect", {rect.x, rect.y, rect.width, rect.height});
    Impl& d = *impl_;
    cairo_new_path(d.cr);
    if (d.state.singular)
        return;
    // A solid outline in one opaque colour whose edges fall on whole pixels
    // (a line of odd width on half pixels, of even width on whole ones): with
    // mitred corners it covers the rectangle grown by half the width less the
    // one shrunk by it, four boxes whose pixels are written directly.
    DrawRect device;
    const double half = d.state.lineWidth / 2;
    if (!d.state.dash && half > 0 && d.halfPixelDeviceRect(rect, device) && device.width >= 2 * half &&
        device.height >= 2 * half && isWholePixel(device.x - half) && isWholePixel(device.y - half) &&
        isWholePixel(device.width + 2 * half) && isWholePixel(device.height + 2 * half))
    {
        const int width = int(2 * half);
        const PixelBox outer{int(device.x - half), int(device.y - half), int(device.x + device.width + half),
                             int(device.y + device.height + half)};
        const PixelBox inner{outer.left + width, outer.top + width, outer.right - width, outer.bottom - width};
        const PixelBox sides[4] = {{outer.left, outer.top, outer.right, inner.top},
                                   {outer.left, inner.bottom, outer.right, outer.bottom},
                                   {outer.left, inner.top, inner.left, inner.bottom},
                                   {inner.right, inner.top, outer.right, inner.bottom}};
        if (d.fillOpaqueBoxes(sides, 4, d.state.stroke))
            return;
    }
    // A dash starts at the rectangle's first corner: only a solid line may
    // go round it from another one.
    addRectangle(d, rect, d.state.dash != nullptr);
    const PixelBox box = strokedBox(d);
    // With mitred corners the outline of a rectangle reaches half the line
    // width beyond it, no further.
    PixelBox shape;
    const bool known = d.direct && rect.width > 0 && rect.height > 0 &&
                       d.deviceBoxOf(rect.x - half, rect.y - half, rect.width + 2 * half, rect.height + 2 * half, shape);
    d.paint(
        box,
        [&d] {
            d.applyStrokeSettings();
            cairo_stroke_preserve(d.cr);
        },
        known ? &shape : nullptr);
    cairo_new_path(d.cr);
}

void DrawContext::clearRect(const DrawRect& rect)
{
    impl_->logCall("clearRect", {rect.x, rect.y, rect.width, rect.height});
    Impl& d = *impl_;
    cairo_new_path(d.cr);
    if (d.state.singular)
        return;
    d.prepareClip(nullptr);
    PixelBox box;
    if (!d.direct || d.deferred)
    {
        box = intersectBoxes(d.userToDeviceBox(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height),
                             d.clipBox());
        if (box.isEmpty())
            return;
    }
    if (d.deferred)
        d.touch(box);
    d.importBox(box);
    d.useMatrix();
    cairo_save(d.cr);
    cairo_rectangle(d.cr, rect.x, rect.y, rect.width, rect.height);
    cairo_set_operator(d.cr, CAIRO_OPERATOR_CLEAR);
    d.applyAntialias();
    cairo_fill(d.cr);
    cairo_restore(d.cr);
    d.exportBox(box);
}

bool DrawContext::copyArea(const DrawRect& rect, double dx, double dy)
{
    impl_->logCall("copyArea", {rect.x, rect.y, rect.width, rect.height, dx, dy});
    Impl& d = *impl_;
    if (d.state.singular || !d.direct || d.deferred || !d.surface)
        return false;
    // The rectangle and the distance in device pixels, rounded to whole ones.
    double xs[2] = {rect.x, rect.x + rect.width};
    double ys[2] = {rect.y, rect.y + rect.height};
    for (int i = 0; i < 2; ++i)
        cairo_matrix_transform_point(&d.matrix, &xs[i], &ys[i]);
    double ddx = dx;
    double ddy = dy;
    cairo_matrix_transform_distance(&d.matrix, &ddx, &ddy);
    const PixelBox area = intersectBoxes(
        {clampToInt(std::round(std::min(xs[0], xs[1]))), clampToInt(std::round(std::min(ys[0], ys[1]))),
         clampToInt(std::round(std::max(xs[0], xs[1]))), clampToInt(std::round(std::max(ys[0], ys[1])))},
        d.clipBox());
    const int shiftX = clampToInt(std::round(ddx));
    const int shiftY = clampToInt(std::round(ddy));
    if (area.isEmpty() || std::abs(shiftX) >= area.right - area.left || std::abs(shiftY) >= area.bottom - area.top)
        return false;
    if (shiftX == 0 && shiftY == 0)
        return true;
    // The destination: the area moved, within the area.
    const PixelBox to = intersectBoxes({area.left + shiftX, area.top + shiftY, area.right + shiftX,
                                        area.bottom + shiftY},
                                       area);
    cairo_surface_flush(d.surface);
    uint8_t* pixels = cairo_image_surface_get_data(d.surface);
    const auto stride = size_t(cairo_image_surface_get_stride(d.surface));
    if (!pixels)
        return false;
    const size_t rowBytes = size_t(to.right - to.left) * 4;
    const int rows = to.bottom - to.top;
    for (int i = 0; i < rows; ++i)
    {
        // Rows moving down are copied bottom first, so none is overwritten
        // before it was read.
        const int y = shiftY > 0 ? to.bottom - 1 - i : to.top + i;
        std::memmove(pixels + size_t(y) * stride + size_t(to.left) * 4,
                     pixels + size_t(y - shiftY) * stride + size_t(to.left - shiftX) * 4, rowBytes);
    }
    cairo_surface_mark_dirty_rectangle(d.surface, to.left, to.top, to.right - to.left, rows);
    return true;
}

void DrawContext::strokeLineSegments(const DrawPoint* points, size_t count)
{
    if (impl_->log)
    {
        std::string tail = "{";
        for (size_t i = 0; points && i < count; ++i)
            tail += (i ? ", " : "") + formatNumber(points[i].x) + " " + formatNumber(points[i].y);
        tail += "}";
        impl_->logCall("strokeLineSegments", {}, tail.c_str());
    }
    Impl& d = *impl_;
    cairo_new_path(d.cr);
    if (d.state.singular || !points || count < 2)
        return;
    d.useMatrix();
    for (size_t i = 0; i + 1 < count; i += 2)
    {
        cairo_move_to(d.cr, points[i].x, points[i].y);
        cairo_line_to(d.cr, points[i + 1].x, points[i + 1].y);
    }
    const PixelBox box = strokedBox(d);
    d.paint(box, [&d] {
        d.applyStrokeSettings();
        cairo_stroke_preserve(d.cr);
    });
    cairo_new_path(d.cr);
}

namespace {

// Where image pixel (u, v) of a part lands in user space: u × sx + x0 and
// v × sy + y0 (sy negative for rows going up).
struct ImagePlacement
{
    double sx = 1;
    double sy = 1;
    double x0 = 0;
    double y0 = 0;
};

ImagePlacement placePart(const DrawRect& rect, const DrawRect& part, ImageRows rows)
{
    ImagePlacement p;
    p.sx = rect.width / part.width;
    p.sy = rect.height / part.height;
    p.x0 = rect.x - part.x * p.sx;
    if (rows == ImageRows::TopDown)
        p.y0 = rect.y - part.y * p.sy;
    else
    {
        p.sy = -p.sy;
        p.y0 = rect.y + rect.height - part.y * p.sy;
    }
    return p;
}

// A pixman image over the pixels of a Cairo image surface of 32-bit pixels,
// made on first use and kept with the surface (freed with it); null for
// other formats, other kinds of surface (a part's) or a surface without
// pixels. A surface is drawn with by one thread at a time (an image's rule,
// a context's too), so the kept image needs no lock.
pixman_image_t* pixmanImageOf(cairo_surface_t* surface)
{
    static cairo_user_data_key_t key;
    if (auto* image = static_cast<pixman_image_t*>(cairo_surface_get_user_data(surface, &key)))
        return image;
    pixman_format_code_t format;
    switch (cairo_image_surface_get_format(surface))
    {
    case CAIRO_FORMAT_ARGB32: format = PIXMAN_a8r8g8b8; break;
    case CAIRO_FORMAT_RGB24: format = PIXMAN_x8r8g8b8; break;
    default: return nullptr;
    }
    unsigned char* data = cairo_image_surface_get_data(surface);
    if (data == nullptr)
        return nullptr;
    pixman_image_t* image = pixman_image_create_bits_no_clear(
        format, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
        reinterpret_cast<uint32_t*>(data), cairo_image_surface_get_stride(surface));
    if (image == nullptr)
        return nullptr;
    if (cairo_surface_set_user_data(surface, &key, image,
                                    [](void* kept) { pixman_image_unref(static_cast<pixman_image_t*>(kept)); }) !=
        CAIRO_STATUS_SUCCESS)
    {
        pixman_image_unref(image);
        return nullptr;
    }
    return image;
}

// Draws a part whose pixels land one to one on whole device pixels (not
// scaled, turned or mirrored) on a context that draws directly, without a
// shadow or a global alpha, under a clip of boxes: the box it covers is
// composited from the image's pixels in device space, as a hand-written
// renderer would. Pixman does the compositing either way: with direct pixel
// writes on, it is asked straight (the same operation on the same pixels as
// Cairo's fill would make, without building and clipping a path); else
// through Cairo, whose clip is only set where it cuts into that box.
// False, drawing nothing, for every other case.
bool drawPixelForPixel(DrawContext::Impl& d, const DrawRect& rect, const ImagePlacement& p, cairo_surface_t* source)
{
    if (!d.direct || d.state.hasShadow || d.state.alpha != 1 || (!d.clips.empty() && !d.clips.back().allBoxes))
        return false;
    const cairo_matrix_t& m = d.matrix;
    if (m.xy != 0 || m.yx != 0 || std::fabs(m.xx * p.sx - 1) > 1e-9 || std::fabs(m.yy * p.sy - 1) > 1e-9)
        return false;
    // The device position of the image's top-left corner, and the box of
    // the rectangle the part fills.
    const double left = m.xx * p.x0 + m.x0;
    const double top = m.yy * p.y0 + m.y0;
    PixelBox area;
    if (!isWholePixel(left) || !isWholePixel(top) || !d.deviceBoxOf(rect.x, rect.y, rect.width, rect.height, area))
        return false;
    const double corners[4] = {m.xx * rect.x + m.x0, m.yy * rect.y + m.y0, m.xx * (rect.x + rect.width) + m.x0,
                               m.yy * (rect.y + rect.height) + m.y0};
    for (double corner : corners)
        if (!isWholePixel(corner))
            return false;
    const int h = int(left);
    const int v = int(top);
    const int width = cairo_image_surface_get_width(source);
    const int height = cairo_image_surface_get_height(source);
    PixelBox box = intersectBoxes(intersectBoxes(area, {h, v, h + width, v + height}), {0, 0, d.width, d.height});
    if (!d.clips.empty())
        box = intersectBoxes(box, d.clips.back().effective);
    if (box.isEmpty())
        return true;
    if (d.deferred)
        d.touch(box);
    if (gDirectPixelWrites)
    {
        pixman_image_t* from = pixmanImageOf(source);
        pixman_image_t* to = pixmanImageOf(d.surface);
        if (from != nullptr && to != nullptr)
        {
            cairo_surface_flush(source);
            cairo_surface_flush(d.surface);
            const int boxWidth = box.right - box.left;
            const int boxHeight = box.bottom - box.top;
            pixman_image_composite32(PIXMAN_OP_OVER, from, nullptr, to, box.left - h, box.top - v, 0, 0, box.left,
                                     box.top, boxWidth, boxHeight);
            cairo_surface_mark_dirty_rectangle(d.surface, box.left, box.top, boxWidth, boxHeight);
            return true;
        }
    }
    d.prepareClip(&box);
    PathKeeper keep(d.cr);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    d.useMatrix(identity);
    cairo_set_source_surface(d.cr, source, h, v);
    d.sourceKnown = false;
    cairo_new_path(d.cr);
    cairo_rectangle(d.cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    cairo_fill(d.cr);
    return true;
}

bool finiteRect(const DrawRect& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

}  // namespace

void DrawContext::drawImage(const DrawRect& rect, const DrawImage& image)
{
    drawImagePart(rect, image, {0, 0, double(image.width()), double(image.height())}, ImageRows::BottomUp);
}

void DrawContext::drawImagePart(const DrawRect& rect, const DrawImage& image, const DrawRect& part, ImageRows rows)
{
    impl_->logCall("drawImage", {rect.x, rect.y, rect.width, rect.height, double(image.width()),
                                 double(image.height()), part.x, part.y, part.width, part.height});
    Impl& d = *impl_;
    if (d.state.singular || !(rect.width != 0) || !(rect.height != 0) || !(part.width > 0) ||
        !(part.height > 0) || !finiteRect(rect) || !finiteRect(part))
        return;
    const ImagePlacement placement = placePart(rect, part, rows);
    if (!std::isfinite(placement.sx) || !std::isfinite(placement.sy) || !std::isfinite(placement.x0) ||
        !std::isfinite(placement.y0))
        return;
    cairo_surface_t* source = acquireImageSurface(image);
    if (!source)
        return;
    if (drawPixelForPixel(d, rect, placement, source))
    {
        cairo_surface_destroy(source);
        return;
    }
    const PixelBox box = d.needsBox() ? d.userToDeviceBox(rect.x, rect.y, rect.x + rect.width, rect.y + rect.height)
                                      : PixelBox{};
    // The drawing stays inside the rectangle (clipped to it below): on a
    // direct context its device box, when known, spares clipping and a
    // deferred context's reading in of the memory elsewhere.
    PixelBox shape;
    const bool known = d.direct && d.deviceBoxOf(rect.x, rect.y, rect.width, rect.height, shape);
    // The kept path and the image's placement are in the context's user space.
    d.useMatrix();
    PathKeeper keep(d.cr);
    d.paint(
        box,
        [&d, &rect, &image, &placement, source] {
            cairo_save(d.cr);
            cairo_new_path(d.cr);
            cairo_rectangle(d.cr, rect.x, rect.y, rect.width, rect.height);
            cairo_clip(d.cr);
            cairo_translate(d.cr, placement.x0, placement.y0);
            cairo_scale(d.cr, placement.sx, placement.sy);
            cairo_set_source_surface(d.cr, source, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(d.cr),
                                     image.shouldInterpolate() ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
            cairo_pattern_set_extend(cairo_get_source(d.cr), CAIRO_EXTEND_PAD);
            cairo_paint_with_alpha(d.cr, d.state.alpha);
            cairo_restore(d.cr);
        },
        known ? &shape : nullptr);
    cairo_surface_destroy(source);
}

void DrawContext::drawText(TextLayout& layout, const char16_t* text, size_t length, double x, double y)
{
    if (impl_->log)
    {
        // Appended piece by piece: GCC 12 warns falsely about "\"" + string.
        std::string tail = "\"";
        tail += utf16ToUtf8(text, text ? length : 0);
        tail += '"';
        impl_->logCall("drawText", {x, y}, tail.c_str());
    }
    Impl& d = *impl_;
    if (d.state.singular || !text || length == 0)
        return;
    PixelBox box;
    if (d.needsBox())
    {
        const TextBounds ink = layout.inkBounds(text, length);
        box = d.userToDeviceBox(x + ink.before, y + ink.descent, x + ink.after, y + ink.ascent);
    }
    PathKeeper keep(d.cr);
    d.paint(box, [this, &layout, text, length, x, y] { layout.drawInto(*this, text, length, x, y); });
}

// ---- Functions looked up by name ----------------------------------------------

void* findDrawFunction(const char* name)
{
    if (!name || hiddenFunctions().count(name))
        return nullptr;
    if (std::strcmp(name, "strokeLineSegments") == 0)
        return reinterpret_cast<void*>(&strokeSegmentsFunction);
    if (std::strcmp(name, "setThemeFill") == 0)
        return reinterpret_cast<void*>(&setThemeFillFunction);
    return nullptr;
}

void setDrawFunctionHidden(const char* name, bool hidden)
{
    if (!name)
        return;
    if (hidden)
        hiddenFunctions().insert(name);
    else
        hiddenFunctions().erase(name);
}

// ---- DrawCallLog ----------------------------------------------------------------

int DrawCallLog::count(const std::string& name) const
{
    return static_cast<int>(named(name).size());
}

std::vector<std::string> DrawCallLog::named(const std::string& name) const
{
    std::vector<std::string> result;
    for (const auto& line : calls)
        if (line.compare(0, name.size(), name) == 0 && line.size() > name.size() && line[name.size()] == '(')
            result.push_back(line);
    return result;
}

}  // namespace tw::platform
