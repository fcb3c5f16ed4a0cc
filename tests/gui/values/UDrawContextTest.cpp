// The draw context a hosted component view draws with: every operation as
// the port sees it, the shapes' modes, host objects recognised and others
// ignored, the slots as a C component calls them, and real pixels.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "gui/WindowEventsTestSupport.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UPolygon.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/PlugViewFixture.h"
#include "gui/values/UDrawContext.h"
#include "gui/values/UHostPolygon.h"
#include "gui/values/UHostView.h"

namespace {

// The edges are joined in the same order as the int32[4] arrays passed to the context, so kRect
// reads "1,2,11,12" in an expected list.
std::string rectText(const URect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Padding to six digits keeps leading zeros, so 0xFF reads "0000FF". The buffer leaves room for
// the eight digits a full 32-bit value can take.
std::string hex(uint32 rgb)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", rgb);
    return text;
}

// A device that writes down what reaches it.
class RecordingDevice : public UDrawDevice
{
public:
    CmObject* clone() const override { return nullptr; }
    void lineTo(const UPoint& p) override { add("lineTo " + std::to_string(p.h) + "," + std::to_string(p.v)); }
    void moveTo(const UPoint& p) override { add("moveTo " + std::to_string(p.h) + "," + std::to_string(p.v)); }
    void move(const UPoint&) override { add("move"); }
    void drawLines(int32*, int32) override { add("drawLines"); }
    void eraseRect(const URect&) override { add("eraseRect"); }
    void drawRect(const URect& r) override { add("drawRect " + rectText(r)); }
    void fillRect(const URect& r) override { add("fillRect " + rectText(r)); }
    void fillRoundRect(const URect&, int) override { add("fillRoundRect"); }
    void invertRect(const URect&) override { add("invertRect"); }
    void drawEllipse(const URect& r) override { add("drawEllipse " + rectText(r)); }
    void fillEllipse(const URect& r) override { add("fillEllipse " + rectText(r)); }
    void drawPolygon(const UPolygon& p) override { add("drawPolygon " + points(p)); }
    void fillPolygon(const UPolygon& p) override { add("fillPolygon " + points(p)); }
    void drawPolyline(const UPolygon& p) override { add("drawPolyline " + points(p)); }
    void setPen(const UPen& p) override
    {
        // Stored as well as logged, so a later getPen() returns what was last set.
        pen = p;
        // to_string gives six decimals, and the first four characters keep two of them: 0.5
        // becomes "0.50". Mode and style follow with no space between them, so two zeros read
        // "00".
        add("setPen " + hex(p.getColor().getRGB()) + " " + std::to_string(p.getWidth()) + " " +
            std::to_string(p.getAlpha()).substr(0, 4) + " " + std::to_string(p.getMode()) + std::to_string(p.getStyle()));
    }
    void setPenColor(int) override { add("setPenColor"); }
    UPen& getPen() override { return pen; }
    void setBrush(const UBrush& b) override
    {
        brush = b;
        add("setBrush " + hex(b.getColor().getRGB()) + " " + std::to_string(b.getAlpha()).substr(0, 4) + " " +
            std::to_string(b.getPattern()));
    }
    void setBrushColor(int) override { add("setBrushColor"); }
    UBrush& getBrush() override { return brush; }
    void setFont(const UFont& f) override
    {
        // The context changes one part of the font by starting from the current one. Without this
        // copy, setTextColor after setFont would lose the size, style and factor.
        font = f;
        add("setFont " + std::string(f.getName()) + " " + std::to_string(f.getSize()) + " " +
            std::to_string(f.getStyle()) + " " + std::to_string(f.getFactor()).substr(0, 4) + " " +
            hex(f.getColor().getRGB()));
    }
    UFont& getFont() override { return font; }
    void drawString(const char* text, const URect& r, int alignment, int margin) override
    {
        // Alignment is written in decimal, so a caller's 0x11 shows up as 17.
        add(std::string("drawString ") + text + " " + rectText(r) + " " + std::to_string(alignment) + " " +
            std::to_string(margin));
    }
    void drawStringAt(const char*, const UPoint&) override { add("drawStringAt"); }
    void drawChar(int, const UPoint&) override { add("drawChar"); }
    int getStringWidth(const char* text) override
    {
        // A fixed answer no real font has to produce. A test that sees 42 knows the device's own
        // result came back through the context.
        add(std::string("getStringWidth ") + text);
        return 42;
    }
    void getStringRect(const char*, URect&) override { add("getStringRect"); }
    void getFontMetrics(UFontInfo&) override { add("getFontMetrics"); }
    // The bitmap itself is not logged, just the place and the mode.
    void drawBitmap(UBitmap*, const UPoint& p, int16 mode) override
    {
        add("drawBitmap " + std::to_string(p.h) + "," + std::to_string(p.v) + " " + std::to_string(mode));
    }
    void drawBitmapRect(UBitmap*, const URect& s, const URect& d, int16 mode) override
    {
        add("drawBitmapRect " + rectText(s) + " " + rectText(d) + " " + std::to_string(mode));
    }
    void scrollRect(const URect& r, const UPoint& delta) override
    {
        add("scrollRect " + rectText(r) + " " + std::to_string(delta.h) + "," + std::to_string(delta.v));
    }
    void drawBitmapAlpha(UBitmap*, const URect& s, const URect& d, int alpha, int16 mode) override
    {
        add("drawBitmapAlpha " + rectText(s) + " " + rectText(d) + " " + std::to_string(alpha) + " " +
            std::to_string(mode));
    }
    void strokeShape(UShape*, bool) override { add("strokeShape"); }
    void fillShape(UShape*, bool) override { add("fillShape"); }
    void setShadow(const UShadow*) override { add("setShadow"); }
    void setClipRect(const URect& r) override
    {
        clip = r;
        add("setClipRect " + rectText(r));
    }
    void drawShape(UShape*) override { add("drawShape"); }
    void getClipRect(URect& r) override
    {
        r = clip;
        add("getClipRect");
    }

    // Points are written in the order they were added, separated by spaces: the fixture's triangle
    // reads "0,0 10,0 5,8". An empty polygon gives an empty string.
    static std::string points(const UPolygon& p)
    {
        std::string text;
        for (int32 i = 0; i < p.getPointCount(); ++i)
            text += (i ? " " : "") + std::to_string(p.getPoint(i).h) + "," + std::to_string(p.getPoint(i).v);
        return text;
    }
    void add(const std::string& call) { calls.push_back(call); }

    std::vector<std::string> calls;
    UPen pen;
    UBrush brush;
    UFont font;
    // A starting clip that differs from kRect, so reading kRect back shows that setClipRect was
    // stored.
    URect clip{0, 0, 100, 100};
};

// One row of the operations table: a call on the context and the complete list of device calls it
// must cause, in order. An empty list means that nothing may reach the device.
struct Operation
{
    const char* name;
    std::function<void(IDrawContext*)> draw;
    std::vector<std::string> expected;
};

// Sets a context on a recording device, with a bitmap and a triangle to pass as host objects. The
// fixture holds one reference to each of the four, so a test must give back any further reference
// it takes.
class DrawContextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        device = new RecordingDevice;
        context = new UDrawContext(device);
        bitmap = new UDIBitmap(FTypes::Point(4, 4), 32);
        polygon = new UHostPolygon;
        const int32 points[3][2] = {{0, 0}, {10, 0}, {5, 8}};
        for (const auto& point : points)
            polygon->addPoint(point);
    }
    void TearDown() override
    {
        polygon->release();
        bitmap->release();
        // A result of 0 shows that the test and the calls it made left no reference to the context
        // behind. The device is released after it, so it is still there while the context goes
        // away.
        EXPECT_EQ(context->release(), 0);
        device->release();
    }

    // The pointer a component holds. Tests draw through it rather than through UDrawContext, so
    // the calls go by way of the interface.
    IDrawContext* face() { return static_cast<IDrawContext*>(context); }

    RecordingDevice* device = nullptr;
    UDrawContext* context = nullptr;
    UDIBitmap* bitmap = nullptr;
    UHostPolygon* polygon = nullptr;
};

// Left, top, right, bottom.
constexpr int32 kRect[4] = {1, 2, 11, 12};
constexpr int32 kOther[4] = {0, 0, 4, 4};
// Horizontal first, then vertical.
constexpr int32 kPoint[2] = {3, 4};
constexpr int32 kTo[2] = {7, 9};

}  // namespace

// In order: the state one operation leaves (pen, font, clip) is the next
// one's.
TEST_F(DrawContextTest, EveryOperationReachesThePort)
{
    FUnknown* image = bitmap;
    // Passed as the FUnknown of its IPolygon face, so the context gets no static type and has to
    // find out for itself what the object is.
    FUnknown* shape = static_cast<IPolygon*>(polygon);
    // Shape modes: 0 frames, 1 fills, 2 fills and then frames, so that the outline ends on top; 3
    // and -1 draw nothing. The font rows build on each other: setFont leaves 18 1 1.50 in black,
    // setFontObject(nullptr) changes nothing, and setTextColor sends the same font again with
    // 00FF00. The bitmap calls take no mode from the caller; the context supplies 0, 3 and 6 for
    // the plain, rectangle and alpha forms.
    const Operation operations[] = {
        {"setPen", [](IDrawContext* c) { c->setPen(0x102030, 2, 0.5f); }, {"setPen 102030 2 0.50 00"}},
        {"setBrush", [](IDrawContext* c) { c->setBrush(0xA0B0C0, 0.25f); }, {"setBrush A0B0C0 0.25 1"}},
        {"setFont empty name", [](IDrawContext* c) { c->setFont("", 18, 1, 1.5f); }, {"setFont  18 1 1.50 000000"}},
        {"setFontObject", [](IDrawContext* c) { c->setFontObject(nullptr); }, {}},
        {"setTextColor", [](IDrawContext* c) { c->setTextColor(0x00FF00); }, {"setFont  18 1 1.50 00FF00"}},
        {"drawLine", [](IDrawContext* c) { c->drawLine(kPoint, kTo); }, {"moveTo 3,4", "lineTo 7,9"}},
        {"drawRect frame", [](IDrawContext* c) { c->drawRect(kRect, 0); }, {"drawRect 1,2,11,12"}},
        {"drawRect fill", [](IDrawContext* c) { c->drawRect(kRect, 1); }, {"fillRect 1,2,11,12"}},
        {"drawRect both", [](IDrawContext* c) { c->drawRect(kRect, 2); }, {"fillRect 1,2,11,12", "drawRect 1,2,11,12"}},
        {"drawRect mode 3", [](IDrawContext* c) { c->drawRect(kRect, 3); }, {}},
        {"drawEllipse both", [](IDrawContext* c) { c->drawEllipse(kRect, 2); },
         {"fillEllipse 1,2,11,12", "drawEllipse 1,2,11,12"}},
        {"drawEllipse mode -1", [](IDrawContext* c) { c->drawEllipse(kRect, -1); }, {}},
        {"drawPolygon both", [shape](IDrawContext* c) { c->drawPolygon(shape, 2); },
         {"fillPolygon 0,0 10,0 5,8", "drawPolygon 0,0 10,0 5,8"}},
        {"drawPolygon not a polygon", [image](IDrawContext* c) { c->drawPolygon(image, 0); }, {}},
        {"drawPolyline", [shape](IDrawContext* c) { c->drawPolyline(shape); }, {"drawPolyline 0,0 10,0 5,8"}},
        {"drawString", [](IDrawContext* c) { c->drawString("Hi", kRect, 0x11, 3); }, {"drawString Hi 1,2,11,12 17 3"}},
        {"getStringWidth", [](IDrawContext* c) {
             int32 width = 0;
             // The width is delivered twice, as the result and through the pointer, and both must
             // agree.
             EXPECT_EQ(c->getStringWidth("abc", &width), 42);
             EXPECT_EQ(width, 42);
         },
         {"getStringWidth abc"}},
        {"drawBitmap", [image](IDrawContext* c) { c->drawBitmap(image, kPoint); }, {"drawBitmap 3,4 0"}},
        {"drawBitmap not a bitmap", [shape](IDrawContext* c) { c->drawBitmap(shape, kPoint); }, {}},
        {"setClipRect", [](IDrawContext* c) { c->setClipRect(kRect); }, {"setClipRect 1,2,11,12"}},
        {"getClipRect", [](IDrawContext* c) {
             // Starts as zeros, so the 11 checked below can come from nowhere but the device's
             // clip.
             int32 rect[4] = {};
             c->getClipRect(rect);
             EXPECT_EQ(rect[2], 11) << "the clip set just before";
         },
         {"getClipRect"}},
        {"drawBitmapRect", [image](IDrawContext* c) { c->drawBitmapRect(image, kOther, kRect); },
         {"drawBitmapRect 0,0,4,4 1,2,11,12 3"}},
        {"scrollRect", [](IDrawContext* c) { c->scrollRect(kRect, kPoint); }, {"scrollRect 1,2,11,12 3,4"}},
        {"drawBitmapAlpha", [image](IDrawContext* c) { c->drawBitmapAlpha(image, kOther, kRect, 200); },
         {"drawBitmapAlpha 0,0,4,4 1,2,11,12 200 6"}},
        {"null arrays", [image](IDrawContext* c) {
             // One missing array or text cancels the whole operation, even when the other
             // arguments are good. The line with no start, for example, must not send its lineTo
             // alone.
             c->drawRect(nullptr, 0);
             c->drawLine(nullptr, kTo);
             c->drawBitmapRect(image, nullptr, kRect);
             c->scrollRect(kRect, nullptr);
             c->drawString(nullptr, kRect, 0, 0);
         },
         {}},
    };
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        // Only the log is emptied. The device keeps its pen, font and clip, which the later rows
        // depend on.
        device->calls.clear();
        operation.draw(face());
        // Comparing whole lists catches an extra call or a wrong order as well as a missing call.
        EXPECT_EQ(device->calls, operation.expected);
    }
}

TEST_F(DrawContextTest, FontsKeepWhatTheOperationDoesNotChange)
{
    UFont current(0, 14, UFont::kBold, 0, 1.0f);
    current.setColor(UColor(0x123456u));
    // Put into the device directly, without going through the context, so the context has to ask
    // the device for the current font.
    device->font = current;
    face()->setTextColor(0xFF0000);
    EXPECT_EQ(device->font.getSize(), 14);
    EXPECT_EQ(device->font.getStyle(), UFont::kBold);
    EXPECT_STREQ(device->font.getName(), current.getName());
    // A null name keeps the current face, while size, style and factor are replaced. The red set
    // just above has to survive, since setFont takes no colour.
    face()->setFont(nullptr, 20, 0, 2.0f);
    EXPECT_STREQ(device->font.getName(), current.getName());
    EXPECT_EQ(device->font.getColor().getRGB(), 0xFF0000u) << "the face and colour stay";
    EXPECT_EQ(device->font.getSize(), 20);
    EXPECT_FLOAT_EQ(device->font.getFactor(), 2.0f);
    // A host font object sets the font itself; anything else is ignored.
    UFont other(0, 9, 0, 0, 1.0f);
    // Emptied here so that the count at the end covers the two setFontObject calls alone: one for
    // the font, none for the bitmap.
    device->calls.clear();
    face()->setFontObject(&other);
    EXPECT_EQ(device->font.getSize(), 9);
    face()->setFontObject(bitmap);
    EXPECT_EQ(device->calls.size(), 1u);
}

TEST_F(DrawContextTest, AResetPolygonDrawsOnlyItsNewPoints)
{
    IPolygon* shape = polygon;
    // Drops the three points SetUp added; otherwise the polyline would begin with the triangle.
    shape->reset();
    const int32 point[2] = {20, 30};
    shape->addPoint(point);
    // A null point is skipped and adds nothing, as the single point in the expected line shows.
    shape->addPoint(nullptr);
    face()->drawPolyline(shape);
    EXPECT_EQ(device->calls, (std::vector<std::string>{"drawPolyline 20,30"}));
    // The copy carries the points along and has a reference of its own, which the test releases.
    auto* copy = static_cast<UHostPolygon*>(polygon->clone());
    EXPECT_EQ(copy->getPolygon().getPointCount(), 1);
    copy->release();
}

TEST_F(DrawContextTest, APolygonStopsGrowingAtItsCap)
{
    const int32 point[2] = {1, 1};
    for (int32 i = 0; i < 70000; ++i)
        polygon->addPoint(point);
    // SetUp already added 3 points, so 65533 of the 70000 calls still add one and the last 4467
    // change nothing.
    EXPECT_EQ(polygon->getPolygon().getPointCount(), 65536);
}

TEST_F(DrawContextTest, TheFacesAnswerTheirIdentifiers)
{
    void* obj = nullptr;
    // ASSERT rather than EXPECT, because the lines after it use obj, which stays null if the query
    // fails.
    ASSERT_EQ(context->queryInterface(IDrawContext::iid.bytes(), &obj), 0);
    EXPECT_EQ(obj, face());
    // A successful query adds a reference for the caller. The release on the next line returns it,
    // or TearDown would not see the count reach 0.
    EXPECT_EQ(context->getRefCount(), 2);
    face()->release();
    // An interface the context does not have is answered with -1 and adds no reference, so nothing
    // is released for it.
    EXPECT_EQ(context->queryInterface(IPolygon::iid.bytes(), &obj), -1);
    ASSERT_EQ(polygon->queryInterface(IPolygon::iid.bytes(), &obj), 0);
    static_cast<IPolygon*>(obj)->release();
    // The host-class table makes polygons for components.
    FUnknown* made = UHostPolygon::create();
    void* behind = nullptr;
    EXPECT_EQ(made->queryInterface(IPolygon::iid.bytes(), &behind), 0);
    // The pointer create() hands out is already the IPolygon face, at the same address a query
    // gives.
    EXPECT_EQ(behind, made);
    static_cast<IPolygon*>(behind)->release();
    made->release();
}

// Pins the order of the virtual methods in IDrawContext. Inserting or moving one shifts the slots
// behind it, and a component calling by number would then run another operation with arguments
// that do not fit.
TEST_F(DrawContextTest, ACComponentCallsTheOperationsInSlotOrder)
{
    // What a C component calls: the face's table, slot by slot after the
    // three of FUnknown.
    IDrawContext* drawContext = face();
    // The first word of the object points to its table of functions. This relies on the usual C++
    // object layout of the platform's compilers, which is also what a C caller relies on.
    auto* const* slots = *reinterpret_cast<void* const* const*>(drawContext);
    using SetPen = void (*)(IDrawContext*, int32, int32, float);
    using Rect = void (*)(IDrawContext*, const int32*, int32);
    using Width = int32 (*)(IDrawContext*, const char*, int32*);
    using Scroll = void (*)(IDrawContext*, const int32*, const int32*);
    using Alpha = void (*)(IDrawContext*, FUnknown*, const int32*, const int32*, unsigned char);
    // The first three slots, 0 to 2, belong to FUnknown, so setPen is slot 3. The object is passed
    // explicitly as the first argument, in the place of C++'s hidden this.
    reinterpret_cast<SetPen>(slots[3])(drawContext, 0xFF, 1, 1.0f);
    reinterpret_cast<Rect>(slots[9])(drawContext, kRect, 1);      // drawRect
    reinterpret_cast<Rect>(slots[10])(drawContext, kRect, 0);     // drawEllipse
    int32 width = 0;
    EXPECT_EQ(reinterpret_cast<Width>(slots[14])(drawContext, "x", &width), 42);  // getStringWidth
    reinterpret_cast<Scroll>(slots[19])(drawContext, kRect, kPoint);           // scrollRect
    reinterpret_cast<Alpha>(slots[20])(drawContext, bitmap, kOther, kRect, 7);  // drawBitmapAlpha
    EXPECT_EQ(device->calls, (std::vector<std::string>{"setPen 0000FF 1 1.00 00", "fillRect 1,2,11,12",
                                                       "drawEllipse 1,2,11,12", "getStringWidth x",
                                                       "scrollRect 1,2,11,12 3,4",
                                                       "drawBitmapAlpha 0,0,4,4 1,2,11,12 7 6"}));
}

// ---- real pixels ----

namespace {

// Draws into a real window under a scheme. The scheme has to be installed before the window is
// made.
class DrawContextPixels : public HandledWindowFixture
{
protected:
    void SetUp() override
    {
        HandledWindowFixture::SetUp();
        scheme = new UScheme;
        UScheme::setDefaultScheme(scheme);
        window = makeWindow(URect(100, 100, 300, 250));
    }
    void TearDown() override
    {
        // The base class cleans up while the scheme is still in place. Both global scheme pointers
        // are then cleared before the release, so neither is left pointing at an object that may
        // be gone.
        HandledWindowFixture::TearDown();
        UScheme::setDefaultScheme(nullptr);
        UScheme::setCurrentScheme(nullptr);
        scheme->release();
    }
    UScheme* scheme = nullptr;
    DocWindow* window = nullptr;
};

}  // namespace

TEST_F(DrawContextPixels, AHostedViewDrawsThroughTheContext)
{
    // Declared before the hosted view that is built on it, so it is destroyed after that view.
    plugfixture::Log log;
    plugfixture::HostedView hosted(log);
    hosted.withEditorFaces = false;
    // 60 wide and 30 high, placed at 10,10 in the window.
    auto* view = new UHostView(URect(10, 10, 70, 40));
    view->setPlugView(hosted.unknown());
    window->addSubView(view);
    drawAll(window);
    EXPECT_TRUE(writeWindowSnapshot(window, "hosted-view-draw-context"));
    // Stops the test here if nothing was drawn, since front() on an empty log is undefined.
    ASSERT_FALSE(log.empty());
    // rfind with position 0 can match only at the start, so this tests for the prefix "draw ".
    EXPECT_EQ(log.front().rfind("draw ", 0), 0u);
    // Takes a position inside the view and adds the view's offset: at(12, 7) reads the window's
    // pixel 22,17.
    const auto at = [&](int32 h, int32 v) { return rgbAt(window, 10 + h, 10 + v); };
    EXPECT_EQ(at(2, 2), 0xFF0000u) << "the frame's corner in the pen";
    EXPECT_EQ(at(12, 7), 0x0000FFu) << "filled with the brush";
    EXPECT_EQ(at(40, 12), 0x00FF00u) << "the ellipse's middle";
    EXPECT_EQ(at(31, 3), 0xFFFFFFu) << "outside the ellipse";
    EXPECT_EQ(at(55, 25), 0xFFFFFFu) << "nothing drawn there";
    // When the window gives the view up, the test has to release it. If removal fails, it leaves
    // the view alone.
    if (window->removeSubView(view))
        view->release();
    // Just the fixture's own reference remains, so the host view returned each one it took on the
    // hosted object.
    EXPECT_EQ(hosted.references, 1);
}
