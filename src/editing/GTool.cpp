/*
 * Implements the default behaviour of an editing tool and its list of options. The current option
 * is stored as a tag, not an index, and is looked up in the list whenever an icon or cursor is
 * needed. setOption stores the tag, then tells the dependents, then the viewer; setView repeats
 * the viewer's message for a newly installed tool. Subclasses such as GSizeTool override the
 * manipulator, cursor, icon and title.
 */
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
    // The list owns its options, so releasing it in the destructor is enough; nothing else may
    // delete them.
    options->setOwnership(1);
}

GTool::GTool(int32 toolFlags, int32 kinds) : GTool(nullptr)
{
    flags = toolFlags;
    selectionKinds = kinds;
}

// Each option is duplicated because both lists own their contents. view and modifiers keep their
// defaults, so the copy belongs to no viewer until setView is called.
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

void GTool::configureView()
{
    // Just -1 silences the message: currentOption starts at 0, so an installed tool without
    // options still announces tag 0.
    if (!view || currentOption == -1)
        return;
    // The message lives on the stack and is valid just for the duration of notify.
    FMessage message("ToolConfigure");
    message.setIntAttr("OptionTag", currentOption);
    message.setObjectAttr("Tool", this, 0);
    view->notify(&message);
}

void GTool::trackHover(const UPoint&, bool) {}

UCursor* GTool::getCursor(const UPoint&)
{
    // A fixed mode wins over the option's cursor. kCursorSizeVertical and kCursorSizeVerticalNew
    // show the same image, but the second returns a separate object.
    switch (cursorMode)
    {
    case kCursorSizeHorizontal:
        return UCursor::getCursor(kSizeHorizontalCursor);
    case kCursorSizeVertical:
        return UCursor::getCursor(kSizeVerticalCursor);
    case kCursorSplit:
        return newCursorLike(kSplitCursor);
    case kCursorSizeVerticalNew:
        return newCursorLike(kSizeVerticalCursor);
    case kCursorPencil:
        return UCursor::getCursor(kPencilCursor);
    default:
        break;
    }
    if (currentOption >= 0)
        if (GToolOption* option = getOptionAt(getOptionIndex()))
            if (UCursor* cursor = option->getCursor())
            {
                // The option merely lends its cursor, while the caller releases what it gets;
                // without this reference that release would take one the option's maker relies on.
                cursor->addRef();
                return cursor;
            }
    return UCursor::getCursor(kArrowCursor);
}

UCursor* GTool::newCursorLike(int32 namedId)
{
    UCursor* cached = UCursor::getCursor(namedId);
    if (!cached)
        return nullptr;
    // The copy must be made before the reference to the named cursor is given back.
    auto* cursor = new UCursor(*cached);
    cached->release();
    return cursor;
}

UBitmap* GTool::getIcon()
{
    // With no matching option the index is -1, which getOptionAt turns into null.
    GToolOption* option = getOptionAt(getOptionIndex());
    return option ? option->getIcon() : nullptr;
}

const char* GTool::getTitle()
{
    return nullptr;
}

void GTool::setOption(int32 tag)
{
    // Stored before anyone is told, because listeners such as GToolButton::update read the current
    // option back from the tool.
    currentOption = tag;
    changed(1);
    configureView();
}

void GTool::addOption(const char* name, int32 tag, UBitmap* icon, UCursor* cursor)
{
    // Set directly, so choosing this first option sends no notice; call addOption before showing
    // the tool.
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
    // When tags repeat, the first wins: tags 3, 5, 5 with current tag 5 give index 1.
    for (int32 index = 0; index < countOptions(); ++index)
        if (getOptionAt(index)->getTag() == currentOption)
            return index;
    return -1;
}

bool GTool::hasOption(const char* name, int32 tag) const
{
    // A null name counts as empty, just as in the GToolOption constructor.
    const FString wanted(name ? name : "");
    for (int32 index = 0; index < countOptions(); ++index)
    {
        const GToolOption* option = getOptionAt(index);
        if (option->getTag() == tag && option->getName() == wanted)
            return true;
    }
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
    // The cast relies on addOption and the copy constructor appending nothing but GToolOption
    // objects.
    return static_cast<GToolOption*>(options->at(index));
}

bool GTool::setCursorMode(int32 mode)
{
    const bool changedMode = mode != cursorMode;
    cursorMode = mode;
    return changedMode;
}

UBitmap* GTool::findSkinBitmap(const char* name)
{
    UIWizard* wizard = UIWizard::getGlobal();
    UIDescription* description = wizard ? wizard->getDescription() : nullptr;
    return description ? description->getBitmap(name) : nullptr;
}
