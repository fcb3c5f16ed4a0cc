// Building the view of one view element of a skin template.
#include <cstring>

#include "frame/UApplication.h"
#include "frame/ULinkView.h"
#include "frame/UTranslatableString.h"
#include "gui/bitmaps/UAnimatedImage.h"
#include "gui/bitmaps/UAnimation.h"
#include "gui/bitmaps/UCursor.h"
#include "gui/bitmaps/UDelegatedBitmap.h"
#include "gui/bitmaps/UFilmStrip.h"
#include "gui/bitmaps/UImage.h"
#include "gui/bitmaps/ULabel.h"
#include "gui/bitmaps/UBitmapCollection.h"
#include "gui/bitmaps/UBitmapControls.h"
#include "gui/bitmaps/UBitmapFont.h"
#include "gui/controls/UAlternateView.h"
#include "gui/controls/UBitmapScrollBar.h"
#include "gui/controls/UBitmapSlider.h"
#include "gui/controls/UBitmapTextDisplay.h"
#include "gui/controls/UHoverPad.h"
#include "gui/controls/UListBox.h"
#include "gui/controls/URadioGroup.h"
#include "gui/controls/URationalValueBox.h"
#include "gui/controls/UTabView.h"
#include "gui/controls/UTextView.h"
#include "gui/controls/UUpDownBox.h"
#include "gui/dialogs/UProgressBar.h"
#include "gui/layout/UCustomView.h"
#include "gui/layout/UCustomViewSettings.h"
#include "gui/layout/UExpandView.h"
#include "gui/layout/UExtensibleView.h"
#include "gui/layout/UMultiPane.h"
#include "gui/layout/URackView.h"
#include "gui/layout/USizeHandle.h"
#include "gui/values/UStringValue.h"
#include "gui/views/UHelpButton.h"
#include "skin/FBitmapDisplayNode.h"
#include "skin/FBitmapScaleNode.h"
#include "skin/FBitmapTextDisplayNode.h"
#include "skin/FExpandViewNode.h"
#include "skin/FExtensibleViewNode.h"
#include "skin/FHelpButtonNode.h"
#include "skin/FLinkViewNode.h"
#include "skin/FListBoxNode.h"
#include "skin/FMultiPaneNode.h"
#include "skin/FPathSelectorNode.h"
#include "skin/FProgressBarNode.h"
#include "skin/FRackViewNode.h"
#include "skin/FRadioGroupNode.h"
#include "skin/FScrollBarNode.h"
#include "skin/FSliderNode.h"
#include "skin/FTextViewNode.h"
#include "skin/FUpDownBoxNode.h"
#include "gui/controls/UBitmapKnob.h"
#include "gui/controls/UBlinkSwitch.h"
#include "gui/controls/UCheckBoxBase.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UCustomCheckBox.h"
#include "gui/controls/UGuiValues.h"
#include "gui/controls/UIconSwitch.h"
#include "gui/controls/UKnob.h"
#include "gui/controls/UOptionMenu.h"
#include "gui/controls/UPathSelectorView.h"
#include "gui/controls/URibbonSlider.h"
#include "gui/controls/UOptionToggle.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UTextEditorView.h"
#include "gui/controls/UTextSwitch.h"
#include "gui/controls/UTransparentButton.h"
#include "gui/controls/UValueBox.h"
#include "gui/graphics/UFont.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UAlignView.h"
#include "gui/layout/UFrame.h"
#include "gui/layout/URowColumn.h"
#include "gui/values/IController.h"
#include "gui/values/UValue.h"
#include "gui/views/UBaseView.h"
#include "skin/FAlignViewNode.h"
#include "skin/FAnimationNode.h"
#include "skin/FCheckBoxNode.h"
#include "skin/FControlNode.h"
#include "skin/FFrameDecorNode.h"
#include "skin/FImageNode.h"
#include "skin/FKnobNode.h"
#include "skin/FLabelNode.h"
#include "skin/FRowColumnNode.h"
#include "skin/FSwitchNode.h"
#include "skin/FTemplateNode.h"
#include "skin/FTextDisplayNode.h"
#include "skin/UIDescription.h"
#include "skin/UIEventCollection.h"
#include "skin/UIWizard.h"
#include "gui/controls/UMatrixValue.h"
#include "gui/controls/UPlugMatrixDef.h"
#include "gui/controls/UScrollDisplay.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/UIntValue.h"
#include "skin/FColumnListNode.h"
#include "skin/FColumnNode.h"
#include "skin/FCustomViewNode.h"
#include "skin/FGraphicsViewNode.h"
#include "skin/FMatrixViewNode.h"
#include "skin/FOptionMenuNode.h"
#include "skin/FScrollDisplayNode.h"
#include "skin/script/UGraphicsView.h"

namespace {

// Element kinds that the builder tells apart.
enum Kind : int32
{
    // These numbers are compared with what a node's getTagIndex answers, so they must agree with
    // the numbering of the nodes. buildRadioGroup also relies on view elements not being numbered
    // below FTagNode::kView. A kind added here still needs its own case in buildView, or it builds
    // nothing.
    kView = 46,
    kTemplate = 47,
    kControl = 48,
    kAlign = 49,
    kAlternative = 50,
    kButton = 51,
    kHelpButton = 52,
    kSwitch = 53,
    kCheckBox = 54,
    kRadioButton = 55,
    kRadioGroup = 56,
    kScrollBar = 57,
    kSlider = 58,
    kKnob = 59,
    kText = 60,
    kEdit = 61,
    kValueBox = 62,
    kRationalBox = 63,
    kUpDownBox = 64,
    kOptionMenu = 65,
    kOptionToggle = 66,
    kBitmapText = 67,
    kImage = 68,
    kLabel = 69,
    kTextView = 70,
    kExpandable = 71,
    kRowColumn = 72,
    kRack = 73,
    kBitmapScale = 74,
    kBitmapDisplay = 75,
    kDecor = 76,
    kMultiPane = 77,
    kListBox = 78,
    kProgressBar = 79,
    kBitmapRadioButton = 80,
    kGraphics = 81,
    kLink = 82,
    kCustomView = 83,
    kScrollDisplay = 84,
    kTextEditor = 85,
    kPathSelector = 86,
    kMatrix = 87,
    kColumns = 88,
    kColumn = 89,
    kExtensible = 90,
    kSizeHandle = 91,
    kHoverPad = 92,
};

// The text is fetched with getText at the moment a path selector is built, not once at start-up.
UTranslatableString textBrowse("Browse...");

// Scheme control kinds beyond the scheme's own enumeration.
constexpr int32 kSchemeKnob = 6;
// Asked for in buildSwitch, and just for switches whose style carries kSwitchSchemeFlag.
constexpr int32 kSchemeSwitch = 7;

// Switch style bits: the mode word in the low byte, then the flags.
constexpr int32 kSwitchSchemeFlag = 0x8000;
// Both modes are compared with the whole style word, not with its low byte, so a switch with any
// further flag set does not match them.
constexpr int32 kPushMode = 0;
constexpr int32 kButtonMode = 4;

// A metric of the scheme in force, or the built-in default while there is no scheme, so sizes can
// be worked out either way.
int32 metric(int32 id)
{
    UScheme* scheme = UIWizard::getCurrentScheme();
    return scheme ? scheme->getMetric(id) : UScheme::getDefaultMetric(id);
}

// The frame with a missing width or height taken from the metrics.
URect withDefaultSize(URect frame, int32 widthMetric, int32 heightMetric)
{
    // Zero and negative extents both count as missing, and width and height are judged separately.
    // With a width metric of 80, a frame from left 10 to right 10 and 30 high becomes 10 to 90 and
    // stays 30 high.
    if (frame.getWidth() <= 0)
        frame.right = frame.left + metric(widthMetric);
    if (frame.getHeight() <= 0)
        frame.bottom = frame.top + metric(heightMetric);
    // The frame came in by value, so the caller's copy is unchanged. A case that needs the
    // completed frame again later has to assign the result.
    return frame;
}

// Answers null when there is no scheme, and passes on a null from the scheme. Callers either test
// for it, fall back to a class of their own, or let buildView end without a view.
UView* schemeControl(int32 kind, const URect& frame, UValue* value, const char* title)
{
    UScheme* scheme = UIWizard::getCurrentScheme();
    return scheme ? scheme->createControl(kind, frame, 0, value, title) : nullptr;
}

// Keeps a reference to the looked-up value for the whole build of a view.
class HeldValue
{
public:
    // Takes over a reference that the caller has already counted and adds none. Null is allowed
    // and stands for an element without a bound value.
    explicit HeldValue(UValue* held) : value(held) {}
    HeldValue(const HeldValue&) = delete;
    HeldValue& operator=(const HeldValue&) = delete;
    // Runs when buildView returns, which is after finishView has been called in the return
    // statement, so the value outlives the controller's onViewCreated as well.
    ~HeldValue()
    {
        if (value)
            value->release();
    }
    // The pointer is lent. Whoever keeps it beyond the build needs a reference of its own.
    UValue* get() const { return value; }

private:
    UValue* value;
};

// The cast is unchecked, so the node must be a bitmap text element. With no font name, or an
// unknown one, the answer is null and buildView makes a plain text display instead.
UBitmapFont* bitmapFontOf(UIDescription* skin, FViewNode* node)
{
    const char* name = static_cast<FBitmapTextDisplayNode*>(node)->getBitmapFont();
    return *name ? skin->getBitmapFont(name) : nullptr;
}

// A ticker of the bound value's text: in the skin's bitmap font when the
// element names one (on the list background unless the font's picture has
// a transparent colour), else in the element's font.
UView* buildScrollDisplay(UIDescription* skin, FScrollDisplayNode* node, const URect& frame, UValue* value,
                          const char* title, IController* controller)
{
    // The mode is looked up at the controller alone, not among the GUI values, and a value that is
    // not a UIntValue is treated like none.
    UValue* mode = *node->getModeValue() && controller ? controller->findValue(node->getModeValue()) : nullptr;
    auto* modeValue = mode && mode->isKindOf("UIntValue") ? static_cast<UIntValue*>(mode) : nullptr;
    UScrollDisplay* display = nullptr;
    if (UBitmapFont* font = *node->getBitmapFont() ? skin->getBitmapFont(node->getBitmapFont()) : nullptr)
    {
        const bool transparent = font->getBitmap() && font->getBitmap()->hasTransparentColor();
        const uint32 flags = transparent ? UScrollView::kTransparent | UScrollView::kNoScreenCopy : 0;
        display = new UScrollDisplay(frame, value, flags, new UBitmapScrollDisplayDef(font), modeValue, title);
        if (!transparent)
            if (UScheme* scheme = UIWizard::getCurrentScheme())
                display->setBackground(scheme->getBrush(UScheme::kListBack));
    }
    else
    {
        display = new UScrollDisplay(frame, value, 0, nullptr, modeValue, title);
        // getFont reports whether the element gives a font. When it does not, the display keeps
        // the font it was made with.
        UFont textFont;
        if (node->getFont(textFont))
            display->setFont(textFont);
    }
    // Step, gap and rate are set after construction, and all of them before the restart below, so
    // that the restart already sees the skin's rate.
    display->setStep(node->getStep());
    display->setGap(node->getDistance());
    display->setRate(node->getRate());
    // The timer started at the default rate: start it again at the skin's.
    if (display->isRunning())
        display->setRunning(true);
    return display;
}

// The table of a matrix value: the first "columns" child gives the column
// list, each "column" child a column of the list and of the value's data
// source (in the same order, so that column numbers match), and the column
// whose identifier the "columns" element names sorts the table.
UView* buildMatrix(UIDescription* skin, FMatrixViewNode* node, UMatrixValue* value)
{
    // The definition belongs to the value, not to the table made here. Columns written into it are
    // therefore seen by whatever else uses the same value.
    UPlugMatrixDef* definition = value->getDefinition();
    UColumnList* columns = nullptr;
    // The loop ends as soon as a column list exists, so further "columns" children are ignored.
    // Without such a child the table gets a null column list and the definition keeps the columns
    // it had.
    for (int32 index = 0; index < node->countChildren() && !columns; ++index)
    {
        FTagNode* child = node->getChild(index);
        if (child->getTagIndex() != kColumns)
            continue;
        auto* listNode = static_cast<FColumnListNode*>(child);
        columns = new UColumnList(uint16(listNode->getStyle()));
        // The value may have been shown before. Without clearing, building its table again would
        // append the same columns a second time and the numbers of list and data source would
        // drift apart.
        definition->removeAllColumns();
        for (int32 at = 0; at < listNode->countChildren(); ++at)
        {
            FTagNode* entry = listNode->getChild(at);
            if (entry->getTagIndex() != kColumn)
                continue;
            auto* columnNode = static_cast<FColumnNode*>(entry);
            // A minimum width of 0 or less means that the skin gave none and is handed on as -1.
            UColumn* column = columns->addColumn(columnNode->getWidth(), columnNode->getTitle(),
                                                 columnNode->getMinWidth() > 0 ? columnNode->getMinWidth() : -1,
                                                 uint32(columnNode->getDisabled()));
            // A column that the list refused must not reach the data source either, or each later
            // column would have a different number on the two sides.
            if (!column)
                continue;
            const int32 cellStyle = columnNode->getCellStyle();
            // The data text is read as a bitmap name just for cells with the bitmap bit. Otherwise
            // the column has no bitmap.
            UBitmap* bitmap = (cellStyle & FColumnNode::kBitmapCell) && *columnNode->getData()
                                  ? skin->getBitmap(columnNode->getData())
                                  : nullptr;
            // The data source knows the column by its name, while the list above was given its
            // title.
            definition->addColumn(columnNode->getName(), uint32(cellStyle), columnNode->getJustification(), bitmap);
            // An empty name on the "columns" element leaves the sorting column unset. If several
            // columns carry the wanted name, the last one wins, because each match sets it again.
            if (*listNode->getName() && FString(columnNode->getName()) == FString(listNode->getName()))
                columns->setSortingColumn(column->number);
        }
    }
    definition->addRef();  // the table takes one
    // The element's style is read through the list box node and translated by styleFromSkin, since
    // the table has style bits of its own.
    return new UMatrixView(node->getRect(), UMatrixView::styleFromSkin(static_cast<FListBoxNode*>(node)->getStyle()),
                           definition, columns, 16, 0);
}

// A playing image runs while its bound value is not 0; its "animation-mode"
// property replaces the repeat and mode bits of its film strip's animation.
void bindAnimatedImage(UAnimatedImage* image, FImageNode* node, UValue* value)
{
    // Without a bound value no condition is set, and the image keeps its own running behaviour.
    if (value)
        image->setCondition(value);
    const char* mode = node->getProperty("animation-mode");
    // The high byte of the flags survives and the low byte comes from the property. Flags 0x0203
    // with a parsed mode of 0x0005 become 0x0205. Without the property or without an animation
    // nothing changes.
    if (UAnimation* animation = mode ? image->getAnimation() : nullptr)
        animation->setFlags(uint16((animation->getFlags() & 0xFF00) | (FAnimationNode::parseMode(mode) & 0x00FF)));
}

// Tells whether an element's name is to be looked up as a value. For the kinds excluded here
// buildView either reads the name as something else, such as a template, a class or a settings
// object, or uses no value at all.
bool usesValueByName(int32 kind)
{
    return kind != kView && kind != kControl && kind != kAlign && kind != kCustomView;
}

}  // namespace

// Works in stages: find the bound value, make the view that fits the element kind, then let
// finishView apply what the elements have in common. Children are not built here, except that a
// radio group builds its buttons through buildRadioGroup. A case that leaves view null makes the
// element build nothing.
UView* UIWizard::buildView(UView* parent, FViewNode* node, IController* controller)
{
    if (!node)
        return nullptr;
    // The kind decides the static casts below. Each case relies on the node class that belongs to
    // its tag index, without a further check.
    const int32 kind = node->getTagIndex();
    // getDescription makes an empty description when none is loaded, so the lookups on skin below
    // need no null test.
    UIDescription* skin = getDescription();

    // 1. The bound value: the GUI values first, then the controller.
    UValue* found = nullptr;
    // An element without a name is not bound, and value then stays null. The cases hand that null
    // to their controls or test for it themselves.
    if (usesValueByName(kind) && *node->getName())
    {
        const FString name(replaceVariables(node->getName()));
        // Loop variables are already replaced in this name, so one element inside a loop can bind
        // to a different value on each pass.
        found = UGuiValues::lookup(name.text(), controller);
        // findValue lends its result, while the GUI lookup hands over a reference. The added
        // reference makes both ways equal, so that HeldValue can release exactly once.
        if (!found && controller && (found = controller->findValue(name.text())) != nullptr)
            found->addRef();
    }
    // From here on the reference is given back on every way out, including the early return for an
    // element without a view.
    const HeldValue held(found);
    UValue* value = held.get();

    // 2. and 3. The frame and the view of the element.
    URect frame = node->getRect();
    // The title is copied because the text from replaceVariables lives just until the next call,
    // and several cases below call it again.
    const FString title(replaceVariables(node->getTitle()));
    UView* view = nullptr;
    // A break with view still null is a normal outcome, for example when a picture that the
    // element cannot do without was not found.
    switch (kind)
    {
    case kView:
    case kControl:
    {
        const FString name(replaceVariables(node->getName()));
        // The controller sees the substituted name while it decides.
        const FString original(node->getName());
        // The node is changed for the duration of this case and gets its old name back at the end.
        // No return may be placed between the two calls.
        node->setName(name.text());
        // The controller is asked first, for views and for controls. Its answer takes precedence
        // over templates, registered classes and the application.
        view = controller ? controller->createView(node, skin) : nullptr;
        if (!view && kind == kView)
        {
            // When the controller made no view, the name is tried as a template, then as a
            // registered view class. If neither gives a view, a plain UView with the frame and
            // title is made, so a view element is not left empty at this point.
            auto* embedded = static_cast<FTemplateNode*>(skin->findTemplate(name.text()));
            // The data text names a sub-controller for the embedded template. If there is none of
            // that name, the template is built with the outer controller.
            IController* sub = embedded && *node->getData() && controller
                                   ? controller->getController(node->getData())
                                   : nullptr;
            // buildTemplateView answers null for a template that is being built already. A
            // template embedding itself therefore goes on to the class lookup and the plain view
            // instead of recursing without end.
            if (UBaseView* built = embedded ? buildTemplateView(embedded, sub ? sub : controller, nullptr) : nullptr)
            {
                // A missing extent of the node is the template's, each on its own.
                const URect placed(built->getFrame());
                // For a node at 10,20 without extent and a template of 200 by 100, the frame
                // becomes 10,20 to 210,120. If the node gives a width of 150, that width stays and
                // just the height is taken over.
                if (frame.getWidth() == 0)
                    frame.right = frame.left + placed.getWidth();
                if (frame.getHeight() == 0)
                    frame.bottom = frame.top + placed.getHeight();
                // The position comes from the node, so a template of the right size is still moved
                // when its own origin differs.
                if (placed != frame)
                    built->setFrame(frame, false);
                view = built;
            }
            else if ((view = createView(name.text(), node, controller)) != nullptr)
                view->setSizeMode(uint32(node->getAttach()));
            else
                view = new UView(frame, title.text());
        }
        else if (!view)
        {
            // A control that names a class is made by the class registry alone: if that class is
            // not registered, the application is not asked and nothing is built. The application
            // gets its turn just for controls without a class name.
            auto* controlNode = static_cast<FControlNode*>(node);
            FString className;
            if (controlNode->getClassName(className))
            {
                // The size mode is set here even when the node's attach is 0, which replaces the
                // mode chosen by the class. finishView leaves the mode alone in that case.
                if ((view = createControl(className.text(), controlNode, controller)) != nullptr)
                    view->setSizeMode(uint32(node->getAttach()));
            }
            else if (UApplication* application = UApplication::getApplication())
                view = application->createControl(controlNode, controller);
        }
        // The node belongs to the template and may be built again. Without this a name such as
        // "knob@i" would stay "knob1" after the first pass of a loop over @i, and the second pass
        // would find no variable left to replace.
        node->setName(original.text());
        break;
    }
    case kAlign:
        view = new UAlignView(frame, static_cast<FAlignViewNode*>(node)->getAlignment());
        break;
    case kAlternative:
        view = new UAlternateView(frame, value, 0);
        break;
    case kButton:
        // The scheme alone supplies this control, so without a scheme the element builds nothing.
        view = schemeControl(UScheme::kTextButton, withDefaultSize(frame, UScheme::kButtonWidth, UScheme::kButtonHeight),
                             value, title.text());
        break;
    case kSwitch:
        view = buildSwitch(static_cast<FSwitchNode*>(node), frame, value, title.text(), controller);
        break;
    case kCheckBox:
    {
        auto* box = static_cast<FCheckBoxNode*>(node);
        // The height metric serves for both extents, so a box without a size comes out square.
        frame = withDefaultSize(frame, UScheme::kCheckBoxHeight, UScheme::kCheckBoxHeight);
        UBitmap* bitmap = *box->getBitmap() ? skin->getBitmap(box->getBitmap()) : nullptr;
        // Bit 1 chooses the cross box, but a bitmap that was found goes first. The bits 2 and 8 do
        // not choose a class; they are turned into flags of the finished box below.
        const int32 style = box->getStyle();
        if (bitmap)
            view = new UBitmapCheckBox(frame, value, title.text(), bitmap);
        else if (style & 1)
            view = new UCrossBox(frame, value, title.text());
        else
            view = schemeControl(UScheme::kCheckBox, frame, value, title.text());
        // The scheme may answer a view of another class, so the class is checked before the cast.
        // The same test covers a null view.
        if (auto* base = view && view->isKindOf("UCheckBoxBase") ? static_cast<UCheckBoxBase*>(view) : nullptr)
        {
            // Skin bits and box flags are numbered differently: 2 becomes 1 and 8 becomes 4. A
            // style of 10 thus adds 5. Flags that the box already has are kept.
            uint16 flags = base->getFlags();
            if (style & 2)
                flags |= 1;
            if (style & 8)
                flags |= 4;
            base->setFlags(flags);
        }
        break;
    }
    case kRadioButton:
    case kBitmapRadioButton:
        // Both radio button elements are made the same way, by the scheme and with a square
        // default size.
        view = schemeControl(UScheme::kRadioButton,
                             withDefaultSize(frame, UScheme::kRadioButtonHeight, UScheme::kRadioButtonHeight), value,
                             title.text());
        break;
    case kScrollBar:
    {
        auto* bar = static_cast<FScrollBarNode*>(node);
        // The bar's width metric fills in either extent. A vertical bar that gives just its height
        // gets the usual thickness, and a horizontal one that gives just its width does too.
        frame = withDefaultSize(frame, UScheme::kScrollBarWidth, UScheme::kScrollBarWidth);
        // A collection name that the skin does not know has the same effect as no name: the
        // scheme's scroll bar is used.
        if (UBitmapCollection* parts = *bar->getBitmaps() ? skin->getCollection(bar->getBitmaps()) : nullptr)
            view = new UBitmapScrollBar(frame, parts, bar->getStyle(), value);
        else
            view = schemeControl(UScheme::kScrollBar, frame, value, title.text());
        // The scheme may have made nothing, so the view is tested before it is named. The title
        // serves as the name of the view here.
        if (view)
            view->setName(title.text());
        break;
    }
    case kSlider:
    {
        auto* slider = static_cast<FSliderNode*>(node);
        UBitmap* handle = *slider->getHandle() ? skin->getBitmap(slider->getHandle()) : nullptr;
        UBitmap* background = *slider->getBackground() ? skin->getBitmap(slider->getBackground()) : nullptr;
        UBitmap* strip = *slider->getBitmap() ? skin->getBitmap(slider->getBitmap()) : nullptr;
        // A film strip takes precedence over the other pictures. A bitmap that is no film strip is
        // ignored, and the handle and background names decide next.
        if (strip && strip->isKindOf("UFilmStrip"))
        {
            auto* film = static_cast<UFilmStrip*>(strip);
            // An empty frame keeps its left and top and takes the size of one frame of the strip,
            // not of the whole picture.
            if (frame.isEmpty())
                frame = URect(frame.left, frame.top, frame.left + film->getFrameWidth(),
                              frame.top + film->getFrameHeight());
            view = new URibbonSlider(frame, int16(slider->getStyle()), value, film, 16, handle);
        }
        else if (*slider->getHandle() || *slider->getBackground())
        {
            // Without a background the slider draws its own track.
            const int32 style = background ? slider->getStyle() : slider->getStyle() | 0x4000;
            view = new UBitmapSlider(frame, style, value, handle, background, slider->getOffset());
        }
        else
            view = schemeControl(UScheme::kSlider, frame, value, title.text());
        if (view)
            view->setName(title.text());
        break;
    }
    case kHelpButton:
        // An empty title is handed on as null rather than as an empty text.
        view = new UHelpButton(withDefaultSize(frame, UScheme::kButtonWidth, UScheme::kButtonHeight), 0,
                               title.isEmpty() ? nullptr : title.text(),
                               static_cast<FHelpButtonNode*>(node)->getLocator());
        break;
    case kRadioGroup:
        view = buildRadioGroup(static_cast<FRadioGroupNode*>(node), frame, value, title.text(), controller);
        break;
    case kRationalBox:
    {
        auto* box = new URationalValueBox(withDefaultSize(frame, UScheme::kButtonWidth, UScheme::kButtonHeight),
                                          static_cast<FTextDisplayNode*>(node)->getStyle(), title.text(), value);
        // A negative justification means that the element gives none, and the box keeps its own
        // alignment.
        if (static_cast<FTextDisplayNode*>(node)->getJustification() >= 0)
            box->setAlignment(static_cast<FTextDisplayNode*>(node)->getJustification());
        view = box;
        break;
    }
    case kUpDownBox:
        // The button height is used for both extents, which gives a square box by default.
        view = new UUpDownBox(withDefaultSize(frame, UScheme::kButtonHeight, UScheme::kButtonHeight),
                              static_cast<FUpDownBoxNode*>(node)->getStyle(), value, title.text());
        break;
    case kTextView:
        view = new UTextView(frame, title.text(), static_cast<FTextViewNode*>(node)->getJustification(), value);
        break;
    case kExpandable:
    {
        auto* expandNode = static_cast<FExpandViewNode*>(node);
        auto* expand = new UExpandView(frame, expandNode->getStyle(), title.text());
        // The view gets the template's name and the controller; the template is not built at this
        // place.
        if (*expandNode->getExpandTemplate())
            expand->setTemplate(expandNode->getExpandTemplate(), controller);
        expand->setId(expandNode->getId());
        view = expand;
        break;
    }
    case kRack:
    {
        auto* rackNode = static_cast<FRackViewNode*>(node);
        // The bound value goes to the rack itself. Margins and spacing follow separately,
        // horizontal before vertical.
        auto* rack = new URackView(frame, value);
        rack->setMargins(rackNode->getMargins().h, rackNode->getMargins().v, rackNode->getSpacing().h,
                         rackNode->getSpacing().v);
        view = rack;
        break;
    }
    case kBitmapDisplay:
    {
        auto* display = static_cast<FBitmapDisplayNode*>(node);
        // This display cannot do without its picture, so a missing or unknown bitmap builds
        // nothing.
        if (UBitmap* bitmap = *display->getBitmap() ? skin->getBitmap(display->getBitmap()) : nullptr)
            view = new UBitmapDisplay(frame, value, bitmap, display->getStyle());
        break;
    }
    case kMultiPane:
    {
        auto* paneNode = static_cast<FMultiPaneNode*>(node);
        UTabRowView* panes = nullptr;
        // Bit 8 of the style chooses between the tab view and the pane view. What both share is
        // set through the common base class.
        if (paneNode->getStyle() & 8)
            panes = new UTabView(frame, paneNode->getStyle());
        else
            panes = new UMultiPane(frame, paneNode->getStyle());
        panes->setName(title.text());
        if (paneNode->getTabWidth() > 0)
            panes->setFixedTabWidth(paneNode->getTabWidth());
        // setIndexValue is called on the derived classes, so the same style bit is tested again.
        // Both tests must stay alike, or the cast would go to the wrong class.
        if (value)
        {
            if (paneNode->getStyle() & 8)
                static_cast<UTabView*>(panes)->setIndexValue(value);
            else
                static_cast<UMultiPane*>(panes)->setIndexValue(value);
        }
        view = panes;
        break;
    }
    case kListBox:
        // The controller may supply a list box of its own. Unlike for "view" and "control", it
        // sees the node's name as the skin has it, without loop variables replaced.
        view = controller ? controller->createView(node, skin) : nullptr;
        if (!view)
            view = new UListBox(frame, static_cast<FListBoxNode*>(node)->getStyle(), title.text(), value);
        break;
    case kProgressBar:
    {
        auto* bar = new UNativeProgressBar(frame, value, static_cast<FProgressBarNode*>(node)->getStyle());
        // Without a title the caption is not touched.
        if (!title.isEmpty())
            bar->setCaption(title.text());
        view = bar;
        break;
    }
    case kExtensible:
    {
        auto* extensibleNode = static_cast<FExtensibleViewNode*>(node);
        // Both the bound value and the base template are required. If either is missing, the
        // element builds nothing.
        auto* base = value ? static_cast<FTemplateNode*>(skin->findTemplate(extensibleNode->getBase())) : nullptr;
        if (base)
        {
            // The sub-controller serves the base template alone. The extensible view around it is
            // given the outer controller.
            IController* sub = *node->getData() && controller ? controller->getController(node->getData()) : nullptr;
            // Null when the base template is already being built, for example when it contains
            // this very element. No view is made then.
            if (UBaseView* built = buildTemplateView(base, sub ? sub : controller, nullptr))
                view = new UExtensibleView(frame, value, extensibleNode->getStyle(), built, controller,
                                           extensibleNode->getExtension());
        }
        break;
    }
    case kBitmapScale:
    {
        auto* scaleNode = static_cast<FBitmapScaleNode*>(node);
        UBitmap* bar = *scaleNode->getBitmap() ? skin->getBitmap(scaleNode->getBitmap()) : nullptr;
        UBitmap* background = *scaleNode->getBackground() ? skin->getBitmap(scaleNode->getBackground()) : nullptr;
        // A scale needs the picture of the bar and that of the background; with one of them
        // missing there is no view.
        if (bar && background)
        {
            // The maximum is optional. Without a name, a controller or such a value, the scale
            // receives null.
            UValue* maximum = *scaleNode->getMaximum() && controller ? controller->findValue(scaleNode->getMaximum())
                                                                     : nullptr;
            auto* scale = new UBitmapScale(frame, value, maximum, scaleNode->getStyle(), bar, background,
                                           scaleNode->getOffset());
            scale->setSegmentSize(scaleNode->getSegmentSize());
            scale->setName(title.text());
            view = scale;
        }
        break;
    }
    case kCustomView:
    {
        // The sub-controller's settings object, else the skin's settings
        // of that name.
        const FString name(replaceVariables(node->getName()));
        // Stays null when neither the controller nor the skin knows the name, and then no view is
        // made.
        UCustomViewSettings* settings = nullptr;
        IController* sub = controller ? controller->getController(name.text()) : nullptr;
        // The sub-controller's object is used just when it really is a settings object. Any other
        // object leads to the skin's settings.
        CmObject* object = sub ? sub->getObject() : nullptr;
        if (object && object->isKindOf("UCustomViewSettings"))
        {
            // The object is lent by the sub-controller, so a reference is counted for the view
            // about to be made. It is not released in this method.
            settings = static_cast<UCustomViewSettings*>(object);
            settings->addRef();
        }
        else
            settings = skin->getCustomSettings(name.text());
        if (settings)
        {
            auto* custom = new UCustomView(settings, controller, frame);
            auto* customNode = static_cast<FCustomViewNode*>(node);
            custom->setMargins(customNode->getMargins().h, customNode->getMargins().v, customNode->getSpacing().h,
                               customNode->getSpacing().v);
            view = custom;
        }
        break;
    }
    case kLink:
    {
        // The bound value's text replaces the address.
        FString link(static_cast<FLinkViewNode*>(node)->getLink());
        // The text is read once, while building. This code does not hand the value to the link
        // view, so a later change of the value does not reach the link this way.
        if (value)
            value->getText(link);
        // With a title the link shows the title's text. Without one the view is made from the link
        // alone.
        if (!title.isEmpty())
        {
            FString text(title);
            // The replacement works on a copy, and the address comes from link after the bound
            // value had its say. A title "Open %url" thus shows the address that is actually used.
            text.replaceText("%url", link.text(), true);
            view = ULinkView::createTextLink(frame, text.text(), link.text());
        }
        else
            view = new ULinkView(frame, link.text());
        break;
    }
    case kTextEditor:
    {
        auto* editorNode = static_cast<FTextEditorNode*>(node);
        auto* editor = new UTextEditorView(frame, value, editorNode->getStyle());
        // A null colour means that the element gives none, and the editor keeps its background.
        if (const UColor* color = editorNode->getBackColor())
            editor->setBackgroundColor(*color);
        UFont font;
        if (node->getFont(font))
            editor->setFont(font);
        view = editor;
        break;
    }
    case kPathSelector:
        view = new UPathSelectorView(frame, static_cast<FPathSelectorNode*>(node)->getStyle(), nullptr, title.text(),
                                     textBrowse.getText(), value);
        break;
    case kSizeHandle:
        view = new USizeHandle(frame, 1, 1);
        break;
    case kHoverPad:
        view = new UHoverPad(frame, value, 0);
        break;
    case kKnob:
    {
        auto* knob = static_cast<FKnobNode*>(node);
        // The pictures decide the class in this order: a film strip, a background, the scheme's
        // knob, and at last the plain UKnob.
        UBitmap* strip = *knob->getBitmap() ? skin->getBitmap(knob->getBitmap()) : nullptr;
        UBitmap* background = *knob->getBackground() ? skin->getBitmap(knob->getBackground()) : nullptr;
        if (strip && strip->isKindOf("UFilmStrip"))
        {
            // As for the slider, an empty frame takes the size of a single frame of the strip.
            if (frame.isEmpty())
                frame = URect(frame.left, frame.top, frame.left + static_cast<UFilmStrip*>(strip)->getFrameWidth(),
                              frame.top + static_cast<UFilmStrip*>(strip)->getFrameHeight());
            view = new UAnimatedKnob(frame, knob->getKnobStyle(), value, static_cast<UFilmStrip*>(strip));
        }
        else if (background)
        {
            // The handle is optional. The bitmap knob is made with a null handle when none is
            // named or found.
            UBitmap* handle = *knob->getHandle() ? skin->getBitmap(knob->getHandle()) : nullptr;
            view = new UBitmapKnob(frame, knob->getKnobStyle(), value, handle, background, knob->getOffset());
        }
        else if ((view = schemeControl(kSchemeKnob, frame, value, title.text())) == nullptr)
            view = new UKnob(frame, knob->getKnobStyle(), value);
        // No null test is needed here, in contrast to the slider, because the last fallback makes
        // a UKnob when the scheme gave nothing.
        view->setName(title.text());
        break;
    }
    case kText:
    case kEdit:
    case kValueBox:
    case kOptionMenu:
    case kOptionToggle:
    case kBitmapText:
    {
        // All kinds of this case are read through the common text display node. The menu and the
        // bitmap text cast to their own node class where they need more.
        auto* text = static_cast<FTextDisplayNode*>(node);
        // The size is completed before any of the displays is made, so all of these kinds share
        // the data field's default size.
        frame = withDefaultSize(frame, UScheme::kDataFieldWidth, UScheme::kDataFieldHeight);
        const int32 style = text->getStyle();
        // Only a plain text display sizes its text part itself.
        const int32 width = kind == kText ? text->getDisplayWidth() : (text->getDisplayWidth() < 0 ? 0 : text->getDisplayWidth());
        // The chain below ends in UTextDisplay, which serves the plain text element and also a
        // bitmap text element whose font was not found.
        UTextDisplay* display = nullptr;
        if (kind == kEdit)
            display = new UTextEdit(frame, style, value, title.text(), width);
        else if (kind == kValueBox)
            display = new UValueBox(frame, style, value, title.text(), width);
        else if (kind == kOptionMenu)
        {
            auto* menu = new UOptionMenu(frame, style, value, title.text(), width);
            // The popup size has to be set while the pointer still has the menu's type, as display
            // is just the common base.
            menu->setPopupSize(static_cast<FOptionMenuNode*>(node)->getPopupRect());
            display = menu;
        }
        else if (kind == kOptionToggle)
            display = new UOptionToggle(frame, style, value, title.text(), width);
        else if (UBitmapFont* font = kind == kBitmapText ? bitmapFontOf(skin, node) : nullptr)
        {
            // A rotation bit chooses the turning display.
            if (style & 0x78000)
                display = new UBitmapRotateTextDisplay(frame, style, value, font, title.text(), width);
            else
                display = new UBitmapTextDisplay(frame, style, value, font, title.text(), width);
        }
        else
            display = new UTextDisplay(frame, style, value, title.text(), width);
        // A negative justification leaves the alignment that the display chose for itself.
        if (text->getJustification() >= 0)
            display->setAlignment(text->getJustification());
        if (const UBrush* background = text->getBrush())
            display->setBrush(*background);
        // The units may contain loop variables. The substituted text is copied first because it
        // does not survive another replaceVariables call.
        if (*text->getUnits())
            display->setDisplayString(FString(replaceVariables(text->getUnits())).text());
        view = display;
        break;
    }
    case kImage:
    {
        auto* image = static_cast<FImageNode*>(node);
        // Variables are replaced in the bitmap name too, so a loop can show a different picture on
        // each pass.
        const FString bitmapName(replaceVariables(image->getBitmap()));
        // An unknown bitmap gives no view at all, not an empty one.
        if (UBitmap* bitmap = skin->getBitmap(bitmapName.text()))
        {
            view = UImage::create(frame, bitmap, image->getStyle());
            view->setName(title.text());
            // UImage::create picks the class, so the result is checked before it is treated as an
            // animation. A still image ignores the bound value.
            if (view->isKindOf("UAnimatedImage"))
                bindAnimatedImage(static_cast<UAnimatedImage*>(view), image, value);
        }
        break;
    }
    case kLabel:
    {
        auto* label = static_cast<FLabelNode*>(node);
        frame = withDefaultSize(frame, UScheme::kDataFieldWidth, UScheme::kDataFieldHeight);
        FString text(title);
        // The value's text takes the place of the title. The label receives the text and not the
        // value, so it shows what the value held while the skin was being built.
        if (value)
            value->getText(text);
        view = new ULabel(frame, text.text(), label->getJustification(), label->getStyle());
        break;
    }
    case kRowColumn:
    {
        auto* rowColumn = static_cast<FRowColumnNode*>(node);
        // The stack is still empty here. Its layout settings are complete before any children are
        // added to it.
        auto* stack = new URowColumn(frame, rowColumn->getLayoutStyle());
        stack->setName(title.text());
        stack->setMargins(rowColumn->getMargins().h, rowColumn->getMargins().v, rowColumn->getSpacing().h,
                          rowColumn->getSpacing().v);
        // A cell size of 0 or less counts as not given and leaves the stack's own setting.
        if (rowColumn->getCellSize() > 0)
            stack->cellSize = rowColumn->getCellSize();
        view = stack;
        break;
    }
    case kDecor:
    {
        auto* decor = static_cast<FFrameDecorNode*>(node);
        auto* box = new UFrame(frame, decor->getFrameStyle(), title.text());
        UBrush brush;
        // The brush is passed on just when the element has one; otherwise the frame keeps its
        // default.
        if (decor->getBrush(brush))
            box->setBrush(brush);
        box->setName(title.text());
        // This sets the mode even for an attach of 0, which finishView would skip.
        box->setSizeMode(uint32(node->getAttach()));
        view = box;
        break;
    }
    case kGraphics:
        view = UGraphicsView::build(frame, title.text(), static_cast<FGraphicsViewNode*>(node)->getScript(), skin);
        break;
    case kScrollDisplay:
        view = buildScrollDisplay(skin, static_cast<FScrollDisplayNode*>(node), frame, value, title.text(), controller);
        break;
    case kMatrix:
        // The class is checked because buildMatrix works on the value's definition. A missing
        // value or one of another class builds nothing.
        if (value && value->isKindOf("UMatrixValue"))
            view = buildMatrix(skin, static_cast<FMatrixViewNode*>(node), static_cast<UMatrixValue*>(value));
        break;
    default:
        // "template", "columns" and "column" build nothing.
        break;
    }
    if (!view)
        return nullptr;
    return finishView(parent, node, view, controller);
}

bool UIWizard::takesContentSize(FViewNode* node, UView* view)
{
    // An embedded template has its extent already.
    return node->getRect().isEmpty() && !(node->getTagIndex() == kView && view->isKindOf("UBaseView"));
}

// The order matters. The font comes before the measuring because it changes the content's size,
// and the controller sees a view that is already sized. The view joins the parent last, so a view
// that the controller drops has never been part of the tree.
UView* UIWizard::finishView(UView* parent, FViewNode* node, UView* view, IController* controller)
{
    UFont font;
    const bool hasFont = node->getFont(font);
    if (hasFont)
    {
        // The font is applied to the classes tested here. Other views are left as they are, even
        // when the element gives a font.
        if (view->isKindOf("UTextDisplay"))
            static_cast<UTextDisplay*>(view)->setFont(font);
        else if (view->isKindOf("ULabel"))
            static_cast<ULabel*>(view)->setFont(font);
        else if (view->isKindOf("UCheckBoxBase"))
            static_cast<UCheckBoxBase*>(view)->setFont(font);
    }
    // A control's "bgcolor" that reads as a colour fills a text display.
    UColor background;
    // The tag test comes first because the cast to FControlNode depends on it. A text that is no
    // colour leaves the brush unchanged.
    if (node->getTagIndex() == kControl && view->isKindOf("UTextDisplay") &&
        UColor::fromText(static_cast<FControlNode*>(node)->getAttribute("bgcolor"), background))
        static_cast<UTextDisplay*>(view)->setBrush(UBrush(background));
    if (*node->getTip())
        view->setToolTip(FString(replaceVariables(node->getTip())).text());
    // An attach of 0 means not given here, so a mode set while the view was made stays.
    if (node->getAttach() != 0)
        view->setSizeMode(uint32(node->getAttach()));
    if (takesContentSize(node, view))
    {
        // Sub-views that the view already has must not be moved or stretched while it changes to
        // its content's size, so their layout is off during the call and on again right after.
        view->suspendSubViewLayout(true);
        view->sizeToContent(0, 0);
        view->suspendSubViewLayout(false);
    }
    // The element can take the focus away but not grant it: without the attribute the view's own
    // setting holds.
    if (node->isNoFocus())
        view->setFocusable(false);
    if (controller)
    {
        // The controller may answer the same view, another one to be used in its place, or null to
        // drop it. All that follows works with the answer.
        UView* answer = controller->onViewCreated(view, node);
        if (!answer)
        {
            // The view has no parent yet, so its one reference is still held here and must be
            // given back.
            view->release();
            return nullptr;
        }
        view = answer;
    }
    if (parent)
    {
        // The cursor area copies the view's frame, so it is made after the sizing and after the
        // controller's answer. It is added before the view and so precedes it among the parent's
        // sub-views. An element built without a parent gets no cursor area.
        if (*node->getCursor() && description)
            if (UCursor* cursor = description->getCursor(node->getCursor()))
                parent->addSubView(new UCursorView(view->getFrame(), cursor, nullptr));
        parent->addSubView(view);
    }
    return view;
}

// Chooses among the switch classes by title, pictures and style. The frame is a copy because the
// titled kinds complete it with default sizes. The result is not yet in any parent; buildView
// passes it on to finishView.
UView* UIWizard::buildSwitch(FSwitchNode* node, URect frame, UValue* value, const char* title,
                             IController* controller)
{
    UIDescription* skin = getDescription();
    const int32 style = node->getStyle();
    // A control from the scheme is answered at once, so event handlers and the action command
    // below do not apply to it. If the scheme has none, the switch is built from the skin's
    // pictures as usual.
    if (style & kSwitchSchemeFlag)
        if (UView* view = schemeControl(kSchemeSwitch, frame, value, title))
            return view;
    // Both names are copied at once. The second replaceVariables call would otherwise overwrite
    // the text of the first.
    const FString bitmapName(replaceVariables(node->getBitmap()));
    const FString iconName(replaceVariables(node->getIcon()));
    // An unknown name and an empty one both end as null, and from here on the pointers alone
    // decide the class.
    UBitmap* bitmap = bitmapName.isEmpty() ? nullptr : skin->getBitmap(bitmapName.text());
    UBitmap* icon = iconName.isEmpty() ? nullptr : skin->getBitmap(iconName.text());
    // An animated switch draws through a wrapper of its icon (else of its
    // bitmap) on which the animations of its event texts play; a switch with
    // a title gets none, so only its scripts attach.
    const bool animatedSwitch = UIEventCollection::takesHandlers(node);
    // Stays null for a titled switch and for one without pictures. That null is also what
    // addSwitchHandlers receives then.
    UAnimatedBitmap* animated = nullptr;
    UView* view = nullptr;
    if (*title)
    {
        // Just titled switches get a default size here. The picture switches keep the frame as
        // given and may be sized to their content in finishView.
        frame = withDefaultSize(frame, UScheme::kButtonWidth, UScheme::kButtonHeight);
        // A title that names a string value of the controller shows its text.
        UValue* named = !icon && controller ? controller->findValue(title) : nullptr;
        // A value of another class under that name is ignored, and the title is shown literally.
        auto* text = named && named->isKindOf("UStringValue") ? static_cast<UStringValue*>(named) : nullptr;
        if (icon)
            view = new UTransparentButton(frame, value, icon, style, title);
        else if (!text && !value && frame.getHeight() == metric(UScheme::kButtonHeight) &&
                 (style == kPushMode || style == kButtonMode))
            view = schemeControl(UScheme::kTextButton, frame, value, title);
        // Also reached when the scheme had no text button to offer, so a titled switch ends up
        // with a view in any case. The scheme button itself needs a standard height, no bound
        // value and a style of exactly 0 or 4; one more style bit leads here.
        if (!view)
        {
            auto* textSwitch = text ? new UTextSwitch(frame, bitmap, style, value, text)
                                    : new UTextSwitch(frame, bitmap, title, style, value);
            // Offset, alignment and font apply to the text switch alone. A button from the scheme
            // keeps the scheme's look.
            textSwitch->setTextOffset(node->getOffset());
            if (node->getJustification() >= 0)
                textSwitch->setAlignment(node->getJustification());
            UFont font;
            if (node->getFont(font))
                textSwitch->setFont(font);
            view = textSwitch;
        }
    }
    else
    {
        // The icon is wrapped in preference to the bitmap, since it is the part that the
        // animations are meant to move on. Without a picture there is nothing to wrap.
        if (animatedSwitch && (icon || bitmap))
        {
            // The conditional yields the variable itself, so the assignment below replaces the
            // pointer that was chosen. The class selection that follows then uses the wrapper
            // without knowing of it.
            animated = new UAnimatedBitmap(icon ? icon : bitmap);
            (icon ? icon : bitmap) = animated;
        }
        // A blinking switch needs a bitmap and a value that the controller knows. If either is
        // missing, the element becomes one of the ordinary switches.
        UValue* blink = *node->getBlink() && bitmap && controller ? controller->findValue(node->getBlink()) : nullptr;
        // Blinking goes before the icon: a switch with a blink value is made from its bitmap
        // alone, and neither icon nor style is passed on.
        if (blink)
            view = new UBlinkSwitch(frame, bitmap, value, blink);
        else if (bitmap && icon)
        {
            auto* iconSwitch = new UIconSwitch(frame, bitmap, icon, style, value);
            iconSwitch->setIconOffset(node->getOffset());
            view = iconSwitch;
        }
        else if (bitmap)
            view = new USwitch(frame, value, bitmap, style);
        else
            view = new UTransparentButton(frame, value, icon, style, nullptr);
    }
    // The handlers are attached to the finished view, and this has to happen while the local
    // reference to the wrapper is still held.
    if (animatedSwitch)
        if (UIEventCollection* events = UIEventCollection::getGlobal())
            events->addSwitchHandlers(view, node, skin, animated);
    // Gives back the reference from new. What the view or the handlers keep of the wrapper rests
    // on their own references.
    if (animated)
        animated->release();
    // The action flag binds the switch to the command "category|name".
    if ((style & USwitchBase::kAction) && *node->getAction() && view->isKindOf("USwitchBase"))
    {
        // The text is split at the first bar. "File|Open" gives the category "File" and the name
        // "Open", and "A|B|C" gives "A" and "B|C". Without a bar the whole text is the category
        // and the name is empty.
        const char* action = node->getAction();
        if (const char* bar = std::strchr(action, '|'))
            static_cast<USwitchBase*>(view)->setCommand(FString(action, int32(bar - action)).text(), bar + 1);
        else
            static_cast<USwitchBase*>(view)->setCommand(action, "");
    }
    return view;
}

// Has two forms: a string list value gets one control for all its choices, any other value or none
// gets a group with a view for each child that builds one. The result is not yet added to a
// parent.
UView* UIWizard::buildRadioGroup(FRadioGroupNode* node, const URect& frame, UValue* value, const char* title,
                                 IController* controller)
{
    // Horizontal and vertical are tested separately because a node can have neither alignment. Its
    // buttons then stay where the skin puts them.
    const bool horizontal = node->getAlignment() == FRadioGroupNode::kHorizontal;
    // The choices come from the value in this form, so the node's children are not built.
    if (value && value->isKindOf("UStringListValue"))
    {
        // The pictures are optional; without a name the control gets null.
        UBitmapCollection* bitmaps = *node->getBitmaps() ? getDescription()->getCollection(node->getBitmaps()) : nullptr;
        return new URadioGroupControl(frame, horizontal ? 512 : 256, value, bitmaps);
    }
    auto* group = new URadioGroup(frame, title, value, node->getStyle());
    // The group's buttons are built here and stacked along its alignment.
    const bool vertical = node->getAlignment() == FRadioGroupNode::kVertical;
    // The distance from the first button's place, growing along the alignment. It counts built
    // buttons, not children.
    int32 offset = 0;
    for (int32 index = 0; index < node->countChildren(); ++index)
    {
        FTagNode* child = node->getChild(index);
        // Children below the first view kind are skipped, because the cast to FViewNode below is
        // valid for view elements alone.
        if (child->getTagIndex() < FTagNode::kView)
            continue;
        // The group is passed as the parent, so the button is already added and is lent here. One
        // that was not built, or that the controller dropped, takes no room in the stack.
        UView* button = buildView(group, static_cast<FViewNode*>(child), controller);
        if (!button || !(vertical || horizontal))
            continue;
        // The offset is added to the button's own position. Vertical buttons 20 high with a
        // spacing of 5, all placed at top 0 by the skin, end up at 0, 25 and 50.
        URect placed(button->getFrame());
        placed.offset(horizontal ? offset : 0, vertical ? offset : 0);
        button->setFrame(placed, false);
        // The extent is that of the finished button, so a button sized to its content pushes the
        // next one by its real size.
        offset += (vertical ? placed.getHeight() : placed.getWidth()) + node->getSpacing();
    }
    // The group keeps the frame it was made with. Fitting it to its content is left to finishView,
    // which does so when the element gives no size.
    return group;
}
