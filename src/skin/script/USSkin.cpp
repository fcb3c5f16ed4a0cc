/*
 * Hands the current skin's bitmaps to scripts and adds theirs to it. The first getBitmap for a
 * name wraps the bitmap and stores the wrapper in cache; later calls return that wrapper until
 * skinChanged empties the cache. The cache owns one reference to each wrapper. The skin
 * description is never kept but fetched through the wizard when needed.
 */
#include "skin/script/USSkin.h"

#include "gui/bitmaps/UBitmap.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"
#include "skin/script/USBitmap.h"

namespace {

const FScriptPropertyRow kSkinNoProperties[] = {{kScriptNoMember, "", 0}};
const FScriptMethodRow kSkinMethods[] = {{0, "getBitmap", 1, 0}, {1, "addBitmap", 2, 0}};
const FScriptClassDescription kSkinDescription = {"Skin", nullptr, 1, kSkinNoProperties, 2, kSkinMethods};

UIDescription* currentDescription()
{
    UIWizard* wizard = UIWizard::getGlobal();
    return wizard ? wizard->getDescription() : nullptr;
}

}  // namespace

USSkin::~USSkin()
{
    emptyCache();
}

CmObject* USSkin::clone() const
{
    return nullptr;
}

const FScriptClassDescription* USSkin::getClassDescription()
{
    return &kSkinDescription;
}

void USSkin::emptyCache()
{
    // The entries are moved out before any release, so nothing that a release sets off can disturb
    // the map being walked. A moved-from map has no promised content, hence the clear.
    auto held = std::move(cache);
    cache.clear();
    for (auto& [name, bitmap] : held)
        bitmap->release();
}

void USSkin::skinChanged()
{
    emptyCache();
}

int32 USSkin::invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue* result)
{
    const char* name = textOf(argumentAt(arguments, 0));
    if (!name)
        return 1;
    if (id == 0) {
        if (const auto found = cache.find(name); found != cache.end()) {
            setObject(result, found->second);
            return 0;
        }
        UIDescription* description = currentDescription();
        UBitmap* bitmap = description ? description->getBitmap(name, true) : nullptr;
        // A failed search is not cached, so the same name is looked up again next time.
        if (!bitmap)
            return 1;
        // Made without the flag for script-made pixels, since these belong to the skin. The
        // reference from new passes to the cache, so there is no release here; emptyCache does it.
        auto* wrapped = new USBitmap(bitmap);
        cache.emplace(name, wrapped);
        setObject(result, wrapped);
        return 0;
    }
    if (id == 1) {
        const FTaggedValue* given = argumentAt(arguments, 1);
        // Null for anything but a "Bitmap" that holds pixels, and then nothing is added.
        UBitmap* bitmap = given ? USBitmap::bitmapOf(*given) : nullptr;
        UIDescription* description = currentDescription();
        if (!bitmap || !description)
            return 1;
        description->addBitmap(name, bitmap, nullptr, false);
        return 0;
    }
    return 1;
}
