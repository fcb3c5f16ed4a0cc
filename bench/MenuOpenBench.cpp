// Opening a 40-item command menu on an Xvfb server of its own: the menu's
// opening event refreshes every item through the command chain (five
// handlers, each answering its own category), then the menu is laid out and
// drawn into its window (check marks, icons, shortcut texts, a sub-menu
// arrow), against drawing the same 40 rows straight with Cairo and Pango on
// the same window surface, with the layouts and the icon made once.
// Target: at most twice the straight drawing. Without Xvfb it is skipped.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "commands/GAction.h"
#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "core/FMessage.h"
#include "frame/UMenu.h"
#include "frame/UMenuBar.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/graphics/UColor.h"
#include "platform/draw/TextEngine.h"
#include "platform/window/MenuWindows.h"
#include "platform/window/WindowPort.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11Windowing.h"

#include "platform/XvfbServer.h"

namespace tp = tw::platform;

namespace {

// The count takes in the sub-menu row: MenuScene inserts 39 commands and adds the sub-menu as row
// 39, and both benchmarks report 40 items an iteration.
constexpr int kItems = 40;
constexpr int kHandlers = 5;
// Used by the straight side alone; the menu gets its row heights from its own layout. With 40 rows
// below a one-pixel border, the straight rows end at 1 + 40 * 20 = 801 pixels.
constexpr int kRowHeight = 20;
constexpr double kFontSize = 13;

// A handler of the chain: it answers the commands of its own category.
class CategoryHandler : public CmObject
{
public:
    explicit CategoryHandler(std::string category) : category(std::move(category)) {}
    CmObject* clone() const override { return nullptr; }
    // Both messages get the same answer: 1 when the action's category equals this handler's, 0
    // otherwise, including when no action is attached. No command is carried out, so the benchmark
    // measures the walk through the chain and not the work of a command.
    int32 notify(FMessage* message) override
    {
        if (!message->is("CanInterpret") && !message->is("Interpret"))
            return 0;
        // The cast is unchecked, so whatever is sent under "Action" must really be a GAction; only
        // null is caught, on the next line.
        auto* action = static_cast<GAction*>(message->getObjectAttr("Action"));
        return action && category == action->getCategory() ? 1 : 0;
    }
    std::string category;
};

std::string itemTitle(int i)
{
    return "Command number " + std::to_string(i);
}

bool hasShortcut(int i)
{
    return i % 3 == 0;
}

// Within the 40 rows, row 10 is the only one that is both checked and given an icon (10 % 5 = 0,
// 10 % 7 = 3).
bool isChecked(int i)
{
    return i % 5 == 0;
}

bool hasIcon(int i)
{
    return i % 7 == 3;
}

// The letter wraps after Z: row 27 gives 27 % 26 = 1, so "Ctrl+B". MenuScene builds its key codes
// with the same expression, and the two must change together or the sides draw different texts.
std::string shortcutText(int i)
{
    return std::string("Ctrl+") + char('A' + i % 26);
}

// The scene: a bar with the command menu, five handlers, an open menu window.
struct MenuScene
{
    MenuScene()
    {
        GCommandManager* manager = GCommandManager::instance();
        for (int h = 0; h < kHandlers; ++h) {
            // The vector owns the handlers while the manager is given plain pointers. Growth of
            // the vector moves the unique_ptrs but not the handlers, so those pointers stay valid.
            handlers.push_back(std::make_unique<CategoryHandler>("Bench " + std::to_string(h)));
            manager->addHandler(handlers.back().get());
        }
        icon = new UBitmap(FTypes::Point(16, 16));
        icon->fill(UColor(0xC03030u));
        menu = new UMenu("Commands");
        // Stops one short of kItems to leave the last row for the sub-menu.
        for (int i = 0; i < kItems - 1; ++i) {
            // Categories go round the handlers: item 7 gets "Bench 2" and is answered by the third
            // handler. The items therefore differ in which handler answers them.
            const std::string category = "Bench " + std::to_string(i % kHandlers);
            UMenuItem* item = menu->insertCommand(category.c_str(), itemTitle(i).c_str(), nullptr, -1, i,
                                                  hasIcon(i) ? icon : nullptr);
            if (hasShortcut(i))
                item->setShortcut(UKeyCode(char('A' + i % 26), 0, UKeyCode::kCommand));
            item->setChecked(isChecked(i));
        }
        auto* sub = new UMenu(itemTitle(kItems - 1).c_str());
        sub->appendItem("Inside", 1, nullptr, nullptr, 0);
        menu->addItem(sub);
        bar = new UMenuBar;
        bar->addMenu(menu);
        bar->install(nullptr);  // the menu gets its opening handler on the bar
        ref = tp::getMenuHandle(tp::MenuID(menu->getPlatformMenuId()));
        window = tp::openMenuWindow(ref, {100, 100}, -1);
        // A failed opening leaves the window null and the constructor still finishes; onX11 checks
        // for this before it runs the body.
        if (window)
            tp::showWindow(window);
        tp::X11Windowing::sync();
    }
    ~MenuScene()
    {
        // The window goes first, while the menu it shows is still installed on the bar.
        tp::closeMenuWindow(window);
        bar->uninstall();
        bar->release();
        icon->release();
        // This has to happen in the destructor's body: the members are destroyed after it, and the
        // manager would otherwise be left with pointers to freed handlers.
        for (auto& handler : handlers)
            GCommandManager::instance()->removeHandler(handler.get());
    }

    std::vector<std::unique_ptr<CategoryHandler>> handlers;
    UBitmap* icon = nullptr;
    UMenu* menu = nullptr;
    UMenuBar* bar = nullptr;
    tp::MenuRef ref = nullptr;
    tp::WindowRef window = nullptr;
};

// The straight side's text and icon, made once.
struct StraightRows
{
    StraightRows()
    {
        fontMap = pango_cairo_font_map_new();
        context = pango_font_map_create_context(fontMap);
        pango_cairo_context_set_resolution(context, 72);
        PangoFontDescription* description = pango_font_description_from_string("Sans");
        // An absolute size is in device units scaled by PANGO_SCALE: 13 * 1024 = 13312 means 13
        // pixels, whatever the resolution of the context.
        pango_font_description_set_absolute_size(description, kFontSize * PANGO_SCALE);
        for (int i = 0; i < kItems; ++i) {
            titles.push_back(newLayout(description, itemTitle(i)));
            // A row without a shortcut still gets a null entry, so that keys and titles share the
            // row number as index. The destructor and draw both test for it.
            keys.push_back(hasShortcut(i) ? newLayout(description, shortcutText(i)) : nullptr);
        }
        // Each layout has taken its own copy of the description, so it can be freed here.
        pango_font_description_free(description);
        icon = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
        cairo_t* cr = cairo_create(icon);
        // The same red as the menu's icon: 0xC0 / 255 is about 0.75 and 0x30 / 255 about 0.19.
        cairo_set_source_rgb(cr, 0.75, 0.19, 0.19);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    ~StraightRows()
    {
        for (PangoLayout* layout : titles)
            g_object_unref(layout);
        for (PangoLayout* layout : keys)
            if (layout)
                g_object_unref(layout);
        cairo_surface_destroy(icon);
        g_object_unref(context);
        g_object_unref(fontMap);
    }

    PangoLayout* newLayout(PangoFontDescription* description, const std::string& text)
    {
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, description);
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        pango_layout_set_text(layout, text.c_str(), -1);
        return layout;
    }

    void draw(cairo_surface_t* surface, int width, int height)
    {
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 0.97, 0.97, 0.97);
        cairo_rectangle(cr, 0, 0, width, height);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
        cairo_set_line_width(cr, 1);
        // A one-pixel line is centred on its path, so the half-pixel offset makes it cover whole
        // pixels. For a width of 200 the path runs from 0.5 to 199.5 and fills columns 0 and 199
        // without blurring.
        cairo_rectangle(cr, 0.5, 0.5, width - 1, height - 1);
        cairo_stroke(cr);
        for (int i = 0; i < kItems; ++i) {
            const double top = 1 + i * kRowHeight;
            // The check mark and the icon share the left column, and the mark wins: row 10
            // qualifies for both and shows no icon.
            if (isChecked(i)) {
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_set_line_width(cr, 2);
                cairo_move_to(cr, 7, top + 9);
                cairo_line_to(cr, 11, top + 13);
                cairo_line_to(cr, 18, top + 5);
                cairo_stroke(cr);
                cairo_set_line_width(cr, 1);
            } else if (hasIcon(i)) {
                // The offset puts the icon's corner at (4, top + 2), leaving two pixels above and
                // below it in a 20-pixel row. The paint that follows touches only those 16 by 16
                // pixels, since a surface source is transparent outside its own area.
                cairo_set_source_surface(cr, icon, 4, top + 2);
                cairo_paint(cr);
            }
            // Needed on each row, because an icon row leaves the icon as the source and the text
            // would be painted with it.
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_move_to(cr, 23, top + 2);
            pango_cairo_show_layout(cr, titles[size_t(i)]);
            if (keys[size_t(i)]) {
                // Shortcuts are right-aligned, so the text is measured first: with a width of 300
                // and a text of 40 pixels it starts at 251 and ends 9 pixels from the edge.
                int keyWidth = 0;
                pango_layout_get_pixel_size(keys[size_t(i)], &keyWidth, nullptr);
                cairo_move_to(cr, width - 9 - keyWidth, top + 2);
                pango_cairo_show_layout(cr, keys[size_t(i)]);
            }
            if (i == kItems - 1) {
                cairo_move_to(cr, width - 15, top + 6);
                cairo_line_to(cr, width - 10, top + 10);
                cairo_line_to(cr, width - 15, top + 14);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
        }
        cairo_destroy(cr);
        cairo_surface_flush(surface);
    }

    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    std::vector<PangoLayout*> titles;
    std::vector<PangoLayout*> keys;
    cairo_surface_t* icon = nullptr;
};

// Runs one side with the display up; skipped without Xvfb.
template <typename Body>
void onX11(benchmark::State& state, Body body)
{
    // Declared first so that it is destroyed last, after the disconnect at the end of the
    // function.
    tw::test::XvfbServer server;
    // An empty string means the server started; otherwise the text is the reason shown for
    // skipping.
    if (const std::string why = server.start(); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    tp::HeadlessWindowing::reset();
    if (!tp::useWindowBackend(tp::WindowBackendKind::X11)) {
        state.SkipWithError("the X11 backend cannot connect");
        return;
    }
    tp::selectTextEngine(tp::TextEngineKind::Pango);
    {
        // The inner block ends the scene's life while the X11 backend is still selected and
        // connected, as its destructor closes a window made there.
        MenuScene scene;
        if (!scene.window)
            state.SkipWithError("the menu window cannot be made");
        else
            body(state, scene);
    }
    tp::HeadlessWindowing::reset();
    tp::useWindowBackend(tp::WindowBackendKind::Headless);
    tp::X11Windowing::disconnect();
}

void openCommandMenu(benchmark::State& state)
{
    onX11(state, [](benchmark::State& running, MenuScene& scene) {
        // The scene has already opened the window, so creating and showing it stay outside the
        // timing; each iteration refreshes that same window.
        for (auto _ : running)
            tp::refreshMenuWindow(scene.window, scene.ref, -1);
        running.SetItemsProcessed(running.iterations() * kItems);
    });
}

void drawRowsWithCairo(benchmark::State& state)
{
    onX11(state, [](benchmark::State& running, MenuScene& scene) {
        // Built before the loop, so font look-up and layout creation are not timed.
        StraightRows rows;
        tp::ShortRect bounds;
        tp::getWindowBounds(scene.window, tp::kWindowContentRgn, bounds);
        // The surface the menu draws on, made ready by one drawing of it.
        tp::drawMenuWindow(scene.window, scene.ref, -1);
        cairo_surface_t* surface = tp::getWindowSurface(scene.window);
        for (auto _ : running)
            rows.draw(surface, bounds.width(), bounds.height());
        running.SetItemsProcessed(running.iterations() * kItems);
    });
}

BENCHMARK(openCommandMenu)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawRowsWithCairo)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // The process starts headless; the benchmark connects to its own server.
    setenv("TONEWRIGHT_PLATFORM", "headless", 1);
    // The library's stock main is not used because the variable above has to be set before any
    // benchmark runs.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
