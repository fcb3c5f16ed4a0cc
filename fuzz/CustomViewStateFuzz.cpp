// Feeds arbitrary bytes, as the XML attribute document of a settings group,
// to what a customisable view reads back from the settings: "Setup" (the
// items' order and hidden flags, the variant), "WindowPos" and the layout
// name "Layout". Only the settings' own classes may be built; the items must
// stay the same items, each once, and a stored place, however large, must
// never size anything.
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "archive/FXmlArchive.h"
#include "gui/layout/UCustomSettingsItem.h"
#include "gui/layout/UCustomViewLayouts.h"
#include "gui/layout/UExtCustomViewSettings.h"
#include "io/FMemoryStream.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

namespace {

constexpr const char* kGroup = "FuzzCustomView";
constexpr const char* kItemNames[] = {"A", "B", "C", "D"};

void prepareSkin()
{
    static const bool prepared = [] {
        UIDescription* description = UIWizard::instance()->getDescription();
        for (const char* name : {"FuzzCustomView", "FuzzCustomViewOther"})
        {
            UIDescription::CustomSettingsElement element;
            element.name = name;
            element.style = "extended";
            for (const char* item : kItemNames)
            {
                UIDescription::CustomItemElement itemElement;
                itemElement.name = item;
                element.items.push_back(itemElement);
            }
            description->addCustomSettings(element);
        }
        return true;
    }();
    (void)prepared;
}

void checkItems(const UCustomViewSettings& settings)
{
    if (settings.countItems() != 4)
        __builtin_trap();
    std::set<const UCustomSettingsItem*> seen;
    for (int32 i = 0; i < settings.countItems(); ++i)
        if (!seen.insert(settings.getItem(i)).second)
            __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepareSkin();
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.empty())
        bytes.push_back(0);
    FMemoryStream source(bytes.data(), static_cast<int32>(size));
    auto* stored = new FAttributes;
    {
        FXmlArchive reader(&source, false);
        reader.setClassFilter(FDefaultPool::isObjectClassAllowed);
        if (!reader.read("Group", *stored))
        {
            stored->release();
            return 0;
        }
    }

    // The set as "Setup" itself, restored straight.
    UCustomViewSettings* settings = UIWizard::instance()->getDescription()->getCustomSettings(kGroup);
    settings->restoreState(*stored);
    checkItems(*settings);

    // Its members as the entries of the settings group.
    FDefaultPool* pool = FDefaultPool::instance();
    pool->removeGroup(kGroup, 0);
    if (CmObject* setup = stored->getObject("Setup"))
    {
        setup->incRef();
        pool->setObject(kGroup, "Setup", setup, 0);
    }
    if (CmObject* position = stored->getObject("WindowPos"))
    {
        position->incRef();
        pool->setObject(kGroup, "WindowPos", position, 0);
    }
    if (const char* layout = stored->getString("Layout"))
        pool->setString(kGroup, "Layout", layout);
    settings->loadState();
    checkItems(*settings);
    settings->release();

    UCustomViewLayouts* layouts = UIWizard::instance()->getDescription()->getCustomLayouts(kGroup);
    if (UCustomViewSettings* current = layouts ? layouts->createCurrentSettings() : nullptr)
    {
        current->loadState();
        checkItems(*current);
        current->release();
    }
    if (layouts)
        layouts->release();
    pool->removeGroup(kGroup, 0);
    stored->release();
    return 0;
}
