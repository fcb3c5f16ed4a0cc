#include "editing/GTool.h"

#include "containers/CmLinkedList.h"
#include "core/FMessage.h"
#include "editing/GManipulator.h"
#include "editing/GViewer.h"
#include "gui/bitmaps/UBitmap.h"
#include "gui/bitmaps/UCursor.h"
#include "skin/UIDescription.h"
#include "skin/UIWizard.h"

// ---- GToolOption ----

CmObject* GToolOption::clone() const
{
    return new GToolOption(*this);
}

GToolOption::GToolOption(const char* optionName, int32 optionTag, UBitmap* optionIcon, UCursor* optionCursor)
    : name(optionName ? optionName : ""), tag(optionTag), icon(optionIcon), cursor(optionCursor)
{
}

GToolOption::GToolOption(const GToolOption& other)
    : CmObject(other), name(other.name), tag(other.tag), icon(other.icon), cursor(other.cursor)
{
}

// ---- GTool ----

CmObject* GTool::clone() const
{
    return new GTool(*this);
}

GTool::GTool(GViewer* viewer) : view(viewer), options(new CmLinkedList)
{
    options->setOwnership(1);
}

GTool::GTool(int32 toolFlags, int32 kinds) : GTool(nullptr)
{
    flags = toolFlags;
    selectionKinds = kinds;
}

GTool::GTool(const GTool& other)
    : CmObject(other), flags(other.flags), options(new CmLinkedList), currentOption(other.currentOption),
      cursorMode(other.cursorMode), selectionKinds(other.selectionKinds)
{
    options->setOwnership(1);
    for (int32 index = 0; index < other.countOptions(); ++index)
        options->append(new GToolOption(*other.getOptionAt(index)));
}

GTool::~GTool()
{
    options->release();
}

GManipulator* GTool::createManipulator(GViewer*, const UPoint&)
{
    return nullptr;
}

bool GTool::finishManipulation(GManipulator* manipulator)
{
    return manipulator && manipulator->finish();
}

void GTool::setView(GViewer* viewer)
{
    view = viewer;
    configureView();
}

void GTool::trackHover(const UPoint&, bool) {}

UCursor* GTool::getCursor(const UPoint&)
{
    return nullptr;
}

UBitmap* GTool::getIcon()
{
    return nullptr;
}

const char* GTool::getTitle()
{
    return nullptr;
}

void GTool::setOption(int32 tag)
{
    currentOption = tag;
}

void GTool::addOption(const char* name, int32 tag, UBitmap* icon, UCursor* cursor)
{
    if (options->isEmpty())
        currentOption = tag;
    options->append(new GToolOption(name, tag, icon, cursor));
}

void GTool::selectOptionAt(int32 index)
{
    if (GToolOption* option = getOptionAt(index))
        setOption(option->getTag());
}

int32 GTool::getOptionIndex() const
{
    return -1;
}

bool GTool::hasOption(const char*, int32) const
{
    return false;
}

int32 GTool::countOptions() const
{
    return options->getCount();
}

GToolOption* GTool::getOptionAt(int32 index) const
{
    if (index < 0 || index >= options->getCount())
        return nullptr;
    return static_cast<GToolOption*>(options->at(index));
}

bool GTool::setCursorMode(int32 mode)
{
    const bool changedMode = mode != cursorMode;
    cursorMode = mode;
    return changedMode;
}

UBitmap* GTool::findSkinBitmap(const char*)
{
    return nullptr;
}

void GTool::configureView() {}
