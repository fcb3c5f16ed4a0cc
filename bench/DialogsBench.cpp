// Dialogs. Progress values: 1,000,000 setValue calls on the UProgressIntValue
// a progress bar binds to (each gives the interface its throttled chance to
// run) against as many on a plain UIntValue, with a controller running.
// Target: at most 1.5 times the plain value.
// The file dialog: our own dialog opened on a folder of 10,000 files (listed,
// stat'ed, sorted, the first page of icons and names drawn into the window)
// against opendir, stat and sorting the same names and drawing the same page
// of rows straight with Cairo and Pango on a surface of the same size.
// Target: at most 2 times.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

#include "BoxWindowBenchSupport.h"
#include "gui/dialogs/UFileDialog.h"
#include "gui/dialogs/UProgressIntValue.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UIntValue.h"
#include "gui/views/UDialog.h"
#include "platform/window/FileDialogs.h"
#include "platform/window/WindowPort.h"

namespace tp = tw::platform;
namespace fs = std::filesystem;

namespace {

constexpr int kSetValues = 1000000;
constexpr int kFiles = 10000;

template <typename Value>
void setValues(benchmark::State& state)
{
    tw::bench::BenchWindowHost host(URect(0, 0, 200, 100), "progress");
    Value value;
    value.setMax(100);
    for (auto _ : state) {
        for (int i = 0; i < kSetValues; ++i)
            value.setValue(i % 101);
        benchmark::DoNotOptimize(value.getValue());
    }
}

void ProgressIntValueSetValue(benchmark::State& state)
{
    setValues<UProgressIntValue>(state);
}
BENCHMARK(ProgressIntValueSetValue)->Unit(benchmark::kMillisecond);

void IntValueSetValue(benchmark::State& state)
{
    setValues<UIntValue>(state);
}
BENCHMARK(IntValueSetValue)->Unit(benchmark::kMillisecond);

// The folder of files both sides list, made once.
const std::string& benchFolder()
{
    static const std::string folder = [] {
        const std::string path = (fs::temp_directory_path() / "tw-file-dialog-bench").string();
        fs::create_directories(path);
        for (int i = 0; i < kFiles; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "%s/Program %05d.fxp", path.c_str(), (i * 7919) % kFiles);
            if (!fs::exists(name))
                std::ofstream(name) << "x";
        }
        return path;
    }();
    return folder;
}

class SchemeInstalled
{
public:
    SchemeInstalled()
    {
        scheme = new UScheme;
        scheme->loadDefaults();
        UScheme::setDefaultScheme(scheme);
        UDialog::setDialogScheme(scheme);
    }
    ~SchemeInstalled()
    {
        UDialog::setDialogScheme(nullptr);
        UScheme::setDefaultScheme(nullptr);
        scheme->release();
    }
    SchemeInstalled(const SchemeInstalled&) = delete;
    SchemeInstalled& operator=(const SchemeInstalled&) = delete;
    UScheme* scheme = nullptr;
};

void FileDialogOpen(benchmark::State& state)
{
    const std::string& folder = benchFolder();
    tw::bench::BenchWindowHost host(URect(0, 0, 200, 100), "host");
    SchemeInstalled scheme;
    tp::FileDialogRequest request;
    request.title = "Open";
    request.startFolder = folder;
    int32 drawn = 0;
    for (auto _ : state) {
        tp::FileDialogReply reply;
        auto* dialog = new UFileDialog(request, reply);
        dialog->show();
        tp::renderView(dialog->getRootView());
        drawn = dialog->getList()->getDrawnRows();
        dialog->close();  // gives back the creation reference: the dialog goes
    }
    state.counters["rows"] = drawn;
}
BENCHMARK(FileDialogOpen)->Unit(benchmark::kMillisecond);

void ListAndDrawStraight(benchmark::State& state)
{
    const std::string& folder = benchFolder();
    const int width = UFileDialog::kWidth;
    const int height = UFileDialog::kListHeight + 120;
    constexpr int kRowHeight = 18;
    const int rows = UFileDialog::kListHeight / kRowHeight;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    PangoFontDescription* font = pango_font_description_from_string("Sans 10");
    for (auto _ : state) {
        struct Item
        {
            std::string name;
            bool folder;
        };
        std::vector<Item> items;
        if (DIR* directory = opendir(folder.c_str())) {
            while (const dirent* entry = readdir(directory)) {
                if (entry->d_name[0] == '.')
                    continue;
                const std::string full = folder + "/" + entry->d_name;
                struct stat info{};
                if (stat(full.c_str(), &info) != 0)
                    continue;
                items.push_back({entry->d_name, S_ISDIR(info.st_mode)});
            }
            closedir(directory);
        }
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            const int order = strcasecmp(a.name.c_str(), b.name.c_str());
            return order != 0 ? order < 0 : a.name < b.name;
        });
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, 8, 36, width - 16, UFileDialog::kListHeight);
        cairo_fill(cr);
        for (int row = 0; row < rows && row < int(items.size()); ++row) {
            const double top = 36 + row * kRowHeight;
            cairo_set_source_rgb(cr, 0.63, 0.63, 0.63);
            cairo_rectangle(cr, 12, top + 3, 12, 12);
            cairo_fill(cr);
            PangoLayout* layout = pango_cairo_create_layout(cr);
            pango_layout_set_font_description(layout, font);
            pango_layout_set_text(layout, items[size_t(row)].name.c_str(), -1);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_move_to(cr, 32, top + 1);
            pango_cairo_show_layout(cr, layout);
            g_object_unref(layout);
        }
        cairo_destroy(cr);
        benchmark::DoNotOptimize(items.data());
    }
    pango_font_description_free(font);
    cairo_surface_destroy(surface);
}
BENCHMARK(ListAndDrawStraight)->Unit(benchmark::kMillisecond);

}  // namespace
