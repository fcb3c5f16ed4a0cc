/*
 * Lets a page edit a path that the program goes on using: the live object is shared, and changes
 * are written into it by assignment, never by swapping the pointer. The selector holds the
 * editor's copy from createView until closeView. While it exists, attributes are read from and
 * written to that copy; the settings go through the live path.
 */
#include "archive/FDefaultPool.h"
#include "archive/FDefaults.h"
#include "frame/GPreference.h"
#include "gui/controls/UPathSelectorView.h"
#include "gui/graphics/UScheme.h"
#include "io/FNPath.h"

CM_REGISTER_CLASS(GPathPreference, GPreference, 1);

namespace {

// Settings documents are outside input: only the classes a unit names are
// built from them, and a path preference keeps FNPath objects there.
const bool pathsAllowed = [] {
    FDefaultPool::allowObjectClass("FNPath");
    return true;
}();

// May be null; the callers then leave settings and path alone.
FDefaults* pathGroup(const FString& group)
{
    return FDefaultPool::instance()->getGroup(group.text(), 0, true);
}

}  // namespace

CmObject* GPathPreference::clone() const
{
    return nullptr;
}

GPathPreference::GPathPreference() = default;

GPathPreference::GPathPreference(const char* name, FNPath* livePath) : GPreference(name), path(livePath)
{
    (void)pathsAllowed;
    // Holds a reference to the live path for the preference's lifetime and copies it now: the
    // default is the path as it stood at construction.
    if (path)
    {
        path->addRef();
        defaultPath = new FNPath(*path);
    }
}

GPathPreference::~GPathPreference()
{
    if (path)
        path->release();
    if (defaultPath)
        defaultPath->release();
}

bool GPathPreference::isLeaf() const
{
    return true;
}

void GPathPreference::resetToDefault()
{
    if (!path || !defaultPath)
        return;
    *path = *defaultPath;
    if (selector && selector->getPath())
    {
        *selector->getPath() = *defaultPath;
        selector->showPath();
    }
}

void GPathPreference::apply()
{
    if (path && selector && selector->getPath())
        *path = *selector->getPath();
}

// Only forgets the selector, which the caller of createView owns. It must run before that view is
// destroyed, since the other methods use the pointer while it is set.
void GPathPreference::closeView()
{
    selector = nullptr;
}

UView* GPathPreference::createView(const URect& frame)
{
    UScheme* scheme = UScheme::getScheme();
    const int32 buttonHeight = scheme ? scheme->getMetric(1) : 20;
    URect rect = frame;
    // The height is two button rows whatever the frame asks: without a scheme, a top of 100 gives
    // a bottom of 140.
    rect.bottom = rect.top + 2 * buttonHeight;
    selector = new UPathSelectorView(rect, UPathSelectorView::kLabelTop | UPathSelectorView::kDirsOnly, nullptr,
                                     getName().text(), UPathSelectorView::getBrowseTitle(), nullptr);
    if (path && selector->getPath())
    {
        *selector->getPath() = *path;
        selector->showPath();
    }
    return selector;
}

void GPathPreference::setDefaultsKey(const char* groupName, const char* keyName)
{
    GPreference::setDefaultsKey(groupName, keyName);
    if (!path)
        return;
    FDefaults* defaults = pathGroup(getGroup());
    // A stored path wins: the current one is written just when the key holds no FNPath.
    if (defaults && !defaults->getObject(getKey().text(), "FNPath"))
        defaults->setObject(getKey().text(), new FNPath(*path));
}

void GPathPreference::storeToDefaults()
{
    if (!hasDefaultsPlace() || !path)
        return;
    if (FDefaults* defaults = pathGroup(getGroup()))
        defaults->setObject(getKey().text(), new FNPath(*path));
}

void GPathPreference::restoreFromDefaults()
{
    if (!hasDefaultsPlace() || !path)
        return;
    FDefaults* defaults = pathGroup(getGroup());
    if (!defaults)
        return;
    // Asking for the class by name makes the cast valid; with no such object the live path stays
    // as it is.
    if (CmObject* stored = defaults->getObject(getKey().text(), "FNPath"))
        *path = *static_cast<FNPath*>(stored);
}

bool GPathPreference::storeAttributes(FAttributes& attributes)
{
    if (selector && selector->getPath())
        selector->getPath()->storeAttributes(attributes);
    else if (path)
        path->storeAttributes(attributes);
    return true;
}

bool GPathPreference::restoreAttributes(FAttributes& attributes)
{
    if (selector && selector->getPath())
    {
        selector->getPath()->restoreAttributes(attributes);
        selector->showPath();
    }
    else if (path)
        path->restoreAttributes(attributes);
    return true;
}
