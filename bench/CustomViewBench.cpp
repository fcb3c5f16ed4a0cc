// A customisable view of 100 items — buttons, knobs and labels over bitmap
// backgrounds, in two groups side by side with a splitter between them —
// built from a stored "Setup" (an order that differs from the skin's) and
// drawn in a shown window, against the same 100 templates built into a plain
// row/column in the stored order and drawn. Both sides build every view anew
// in each iteration and take it out again afterwards.
// Target: at most 1.5 times the plain row/column. Measured headless in the
// sanitized debug tree: 74.8 ms against 50.6 ms (1.48 times).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BoxWindowBenchSupport.h"
#include "PictureBenchSupport.h"
#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "gui/bitmaps/UImage.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/controls/UKnob.h"
#include "gui/controls/UTextButton.h"
#include "gui/layout/UCustomView.h"
#include "gui/layout/UCustomViewSettings.h"
#include "gui/layout/URowColumn.h"
#include "gui/values/UIntValue.h"
#include "gui/values/UMultiController.h"
#include "platform/window/NativeViews.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace tp = tw::platform;

namespace {

constexpr int kItems = 100;
constexpr int kItemWidth = 64;
constexpr int kItemHeight = 40;
constexpr int kPerColumn = kItems / 2;
constexpr const char* kSettingsName = "BenchCustomView";

std::string itemName(int index)
{
    return "BenchItem" + std::to_string(index);
}

// The place of an item in the stored order: the skin's order reversed
// within each group.
int storedOrder(int index)
{
    const int group = index / kPerColumn;
    return group * kPerColumn + (kPerColumn - 1 - index % kPerColumn);
}

class CustomViewWindow : private tw::bench::SchemeInstalled, public tw::bench::BenchWindowHost
{
public:
    CustomViewWindow()
        : BenchWindowHost(URect(0, 0, 2 * kItemWidth + 20, kPerColumn * kItemHeight + 20), "custom"),
          background(tw::bench::texturedBackground(kItemWidth, kItemHeight)), value(new UIntValue(0, 127))
    {
        for (int i = 0; i < kItems; ++i)
        {
            const std::string name = itemName(i);
            UIWizard::registerTemplate(name.c_str(), [this, i](IController*) { return buildItem(i); });
        }
        UIDescription::CustomSettingsElement element;
        element.name = kSettingsName;
        element.style = "extended separators";
        element.groups = {{"Main", "", "", "all"}, {"Left", "Main", "vertical", ""}, {"Right", "Main", "vertical", ""}};
        for (int i = 0; i < kItems; ++i)
        {
            UIDescription::CustomItemElement item;
            item.name = itemName(i).c_str();
            item.title = item.name;
            item.group = i < kPerColumn ? "Left" : "Right";
            element.items.push_back(item);
        }
        UIWizard::instance()->getDescription()->addCustomSettings(element);
        // The stored choices: every item in its stored place.
        auto* setup = new FAttributes;
        for (int i = 0; i < kItems; ++i)
        {
            auto* member = new FAttributes;
            member->setInt("Order", storedOrder(i));
            setup->setObject(itemName(i).c_str(), member, true);
        }
        setup->setInt("Variant", -1);
        FDefaultPool::instance()->setObject(kSettingsName, "Setup", setup, 0);
    }
    ~CustomViewWindow()
    {
        for (int i = 0; i < kItems; ++i)
            UIWizard::registerTemplate(itemName(i).c_str(), nullptr);
        FDefaultPool::instance()->removeGroup(kSettingsName, 0);
        value->release();
        background->release();
    }
    CustomViewWindow(const CustomViewWindow&) = delete;
    CustomViewWindow& operator=(const CustomViewWindow&) = delete;

    // One item: a background picture holding a label and a knob or a button.
    UView* buildItem(int index)
    {
        auto* image = new UImage(URect(0, 0, kItemWidth, kItemHeight), background);
        const std::string title = "Item " + std::to_string(index);
        image->addSubView(new ULabel(URect(2, 2, kItemWidth - 2, 14), title.c_str(), 1, 0));
        if (index % 2)
            image->addSubView(new UKnob(URect(20, 14, 44, 38), 0, value));
        else
            image->addSubView(new UTextButton(URect(4, 16, kItemWidth - 4, 36), 0, value, "Go"));
        return image;
    }

    void draw()
    {
        window->invalidate(URect(0, 0, window->getWidth(), window->getHeight()));
        tp::renderView(window->getRootView());
    }

    UDIBitmap* background;
    UIntValue* value;
    UDelegatingController outer;
};

void buildAndDrawCustomView(benchmark::State& state)
{
    CustomViewWindow host;
    for (auto _ : state)
    {
        UCustomViewSettings* settings = UIWizard::instance()->getDescription()->getCustomSettings(kSettingsName);
        auto* view = new UCustomView(settings, &host.outer, URect(0, 0, 10, 10));
        host.window->addSubView(view);
        host.draw();
        host.window->removeSubView(view);
        view->release();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

void buildAndDrawRowColumn(benchmark::State& state)
{
    CustomViewWindow host;
    std::vector<int> order(kItems);
    for (int i = 0; i < kItems; ++i)
        order[size_t(storedOrder(i))] = i;
    for (auto _ : state)
    {
        auto* row = new URowColumn(URect(0, 0, 10, 10), UViewLayouter::kRow);
        for (int group = 0; group < 2; ++group)
        {
            auto* column = new URowColumn(URect(0, 0, 10, 10), UViewLayouter::kColumn);
            for (int k = 0; k < kPerColumn; ++k)
            {
                const std::string name = itemName(order[size_t(group * kPerColumn + k)]);
                column->addSubView(UIWizard::instance()->createTemplateView(name.c_str(), &host.outer, nullptr));
            }
            row->addSubView(column);
        }
        host.window->addSubView(row);
        host.draw();
        host.window->removeSubView(row);
        row->release();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}

}  // namespace

BENCHMARK(buildAndDrawCustomView)->Unit(benchmark::kMicrosecond);
BENCHMARK(buildAndDrawRowColumn)->Unit(benchmark::kMicrosecond);
