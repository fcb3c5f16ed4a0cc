// The preferences editor over 500 preferences in 50 categories (ten each,
// of the kinds on/off, text, choice, number and password in turn): opened,
// every page selected as a click selects it (built and shown) and drawn,
// then closed; against building the same 500 controls on the same kind of
// values into one plain view of a window of the dialog's size, in 50 groups
// of ten, and drawing the window once with each group shown. Target: at
// most 1.5 times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "BoxWindowBenchSupport.h"
#include "editing/GTreeViewer.h"
#include "frame/GPreference.h"
#include "frame/GPreferenceEditor.h"
#include "frame/GPreferenceManager.h"
#include "gui/controls/UCheckBox.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/controls/UPasswordDisplay.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UValueBox.h"
#include "gui/graphics/UScheme.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UDialog.h"
#include "platform/window/WindowPort.h"

namespace tp = tw::platform;

namespace {

constexpr int kCategories = 50;
constexpr int kPerCategory = 10;
// Both benchmarks index this with p % 5, so the divisor must match the number of kinds. With ten
// preferences in a category each kind comes up twice, for example kChoice at p = 2 and p = 7.
constexpr int32 kKinds[] = {GPreferenceValue::kOnOff, GPreferenceValue::kText, GPreferenceValue::kChoice,
                            GPreferenceValue::kNumber, GPreferenceValue::kPassword};

// Installs one scheme as both the default and the dialog scheme for as long as the object lives.
// Each benchmark declares it after the window host, so it is taken down before the host.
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
        // Both settings are cleared before the release, so neither still names the scheme when
        // this reference is dropped.
        UDialog::setDialogScheme(nullptr);
        UScheme::setDefaultScheme(nullptr);
        scheme->release();
    }
    // A copy would release the same scheme reference a second time.
    SchemeInstalled(const SchemeInstalled&) = delete;
    SchemeInstalled& operator=(const SchemeInstalled&) = delete;
    UScheme* scheme = nullptr;
};

// Makes a new value of the type that fits the kind, so both benchmarks work on the same mix;
// on/off, and any kind not tested for, gets a plain UValue. The name only matters for text and
// password, where it is the string value's argument.
UValue* makeValue(int32 kind, const char* name)
{
    if (kind == GPreferenceValue::kChoice)
    {
        auto* list = new UStringListValue;
        for (const char* text : {"Small", "Medium", "Large"})
            list->addString(text);
        return list;
    }
    if (kind == GPreferenceValue::kText || kind == GPreferenceValue::kPassword)
        return new UStringValue(name);
    if (kind == GPreferenceValue::kNumber)
        return new UIntValue(0, 1000);
    return new UValue;
}

void fill(GPreferenceManager& manager)
{
    for (int c = 0; c < kCategories; ++c)
    {
        char category[32];
        std::snprintf(category, sizeof category, "Category %02d", c);
        // The path is one category name ended by a null pointer. It points into the local buffer,
        // which holds the same text for all ten preferences of this pass.
        const char* path[] = {category, nullptr};
        for (int p = 0; p < kPerCategory; ++p)
        {
            char name[32];
            std::snprintf(name, sizeof name, "Preference %02d", p);
            const int32 kind = kKinds[p % 5];
            manager.addValue(new GPreferenceValue(kind, name, makeValue(kind, name)), path);
        }
    }
}

void PreferencesEditorEveryPage(benchmark::State& state)
{
    tw::bench::BenchWindowHost host(URect(0, 0, 200, 100), "host");
    SchemeInstalled scheme;
    auto* manager = new GPreferenceManager;
    fill(*manager);
    int32 pages = 0;
    for (auto _ : state)
    {
        // Created inside the loop, so opening and closing the editor are part of the measured
        // time.
        auto* editor = new GPreferenceEditor(manager->getTree(), 0);
        editor->show();
        pages = editor->countShownEntries();
        for (int32 i = 0; i < pages; ++i)
        {
            // Selecting is done by hand in two steps: the viewer moves to the entry, then the
            // editor is told of it through update. Drawing comes last so that it shows the page
            // just selected.
            editor->getViewer()->scrollToEntry(editor->getShownEntry(i), false, false);
            editor->update(editor->getViewer(), 1);
            tp::renderView(editor->getRootView());
        }
        editor->close();  // gives back the creation reference: the editor goes
    }
    // Holds the entry count of the last iteration, which shows how many pages the figure covers.
    state.counters["pages"] = pages;
    // Released only after the loop, because every iteration builds its editor from this manager's
    // tree.
    manager->release();
}
BENCHMARK(PreferencesEditorEveryPage)->Unit(benchmark::kMillisecond);

void SameControlsInOnePlainView(benchmark::State& state)
{
    tw::bench::BenchWindowHost host(URect(0, 0, 550, 350), "plain");
    SchemeInstalled scheme;
    // Twice the label width, so the number box below, given width / 2, gets exactly one label
    // width.
    const int32 width = 2 * GPreferenceValue::getLabelWidth();
    for (auto _ : state)
    {
        auto* view = new UView(URect(0, 0, 550, 350), nullptr);
        std::vector<UView*> groups;
        for (int c = 0; c < kCategories; ++c)
        {
            // The group is 340 by 300. Its ten rows start at 8, 34 and so on up to 242, and the
            // last ends at 260, so every control fits inside.
            auto* group = new UView(URect(200, 40, 540, 340), nullptr);
            int32 top = 8;
            for (int p = 0; p < kPerCategory; ++p)
            {
                const int32 kind = kKinds[p % 5];
                UValue* value = makeValue(kind, "Preference");
                const URect frame(8, top, 330, top + 18);
                UView* control = nullptr;
                switch (kind)
                {
                case GPreferenceValue::kOnOff:
                    control = new UCheckBox(frame, value, "Preference");
                    break;
                case GPreferenceValue::kText:
                    control = new UTextEdit(frame, 1, value, "Preference", width);
                    break;
                case GPreferenceValue::kChoice:
                    control = new UOptionMenu(frame, 0x10001, value, "Preference", width);
                    break;
                case GPreferenceValue::kNumber:
                    control = new UValueBox(frame, 1, value, "Preference", width / 2);
                    break;
                // Password is the one kind left for this case; a kind added to kKinds would also
                // end up here unless it gets a case of its own.
                default:
                    control = new UPasswordDisplay(frame, 1, value, "Preference", width);
                    break;
                }
                // Drops the reference from makeValue, which must wait until the control has been
                // built on the value.
                value->release();
                group->addSubView(control);
                top += 26;
            }
            // Every group starts hidden, so the loop below has exactly one showing at each
            // drawing.
            group->hide();
            view->addSubView(group);
            groups.push_back(group);
        }
        host.window->addSubView(view);
        for (UView* group : groups)
        {
            group->show();
            tp::renderView(host.window->getRootView());
            group->hide();
        }
        // The view leaves the window before its reference is dropped, and the next iteration
        // builds a new one. The pointers in groups are not used after this.
        host.window->removeSubView(view);
        view->release();
    }
}
BENCHMARK(SameControlsInOnePlainView)->Unit(benchmark::kMillisecond);

}  // namespace
