/*
 * Edits multi-line text by joining a platform edit field, which holds the text, the selection and
 * the undo steps, to a scrolled content view that draws them and takes the mouse. Field and
 * content are made in attached and dropped in detached; without a field, text is neither taken nor
 * given. Changes by key, menu, mouse or setText end in textChanged, which lays out the lines,
 * sizes the content, reveals the caret and repaints. syncFromModel and syncToModel carry the text
 * between field and value, through the buffer of a UTextEditorValue or else as a plain string.
 */
#include "gui/controls/UTextEditorView.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "commands/GCommand.h"
#include "commands/GCommandManager.h"
#include "commands/GKeyCommand.h"
#include "containers/CmArray.h"
#include "core/CmBuffer.h"
#include "core/FMessage.h"
#include "frame/UController.h"
#include "gui/bitmaps/UCursor.h"
#include "gui/controls/UTextEditorBuffer.h"
#include "gui/controls/UTextEditorValue.h"
#include "gui/controls/UTextKeys.h"
#include "gui/controls/UVirtualKeys.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UScrollView.h"
#include "gui/views/UKeyCode.h"
#include "gui/views/ULanguageInfo.h"
#include "platform/text/UnicodeText.h"
#include "platform/window/EventCodes.h"
#include "platform/window/MultiLineEditField.h"

namespace tp = tw::platform;

namespace {

// Pixels between the text and the edges of its area.
constexpr int32 kTextMargin = 3;
// The width of small scroll bars.
constexpr int32 kSmallBarWidth = 11;

// The editor commands registered by addEditorCommand.
std::vector<std::unique_ptr<GCommand, void (*)(GCommand*)>>& editorCommands()
{
    // Shared by all editors and built on first use, so it is ready whenever the first command is
    // added. The deleter releases each command instead of deleting it, since commands are counted.
    static std::vector<std::unique_ptr<GCommand, void (*)(GCommand*)>> commands;
    return commands;
}

// The framework's virtual keys the engine knows, and their Mac codes.
struct EngineKey
{
    uint8 virtualKey;
    uint32 keyCode;
};
constexpr EngineKey kEngineKeys[] = {
    {UVirtualKeys::kBackspace, 0x33}, {UVirtualKeys::kDel, 0x75},    {UVirtualKeys::kLeft, 0x7B},
    {UVirtualKeys::kRight, 0x7C},     {UVirtualKeys::kUp, 0x7E},     {UVirtualKeys::kDown, 0x7D},
    {UVirtualKeys::kHome, 0x73},      {UVirtualKeys::kEnd, 0x77},    {UVirtualKeys::kPageUp, 0x74},
    {UVirtualKeys::kPageDown, 0x79},  {UVirtualKeys::kReturn, 0x24}, {UVirtualKeys::kEnter, 0x4C},
    {UVirtualKeys::kTab, 0x30},
};
// Command letters the engine edits with, by letter.
constexpr struct
{
    char letter;
    uint32 keyCode;
} kEngineLetters[] = {{'A', 0x00}, {'C', 0x08}, {'V', 0x09}, {'X', 0x07}, {'Y', 0x10}, {'Z', 0x06}};

using UTextKeys::frameworkEncoding;
using UTextKeys::toPlatformModifiers;

// A run of the engine's units in the framework's encoding.
std::string unitsAsFramework(const char16_t* units, int32 count)
{
    tp::UnicodeText* unicode = tp::UnicodeText::createWithCharacters(units, count);
    if (!unicode)
        return {};
    // Four bytes for each unit and one for the zero: 10 units reserve 41 bytes, and the string is
    // then cut at its zero. A failed conversion gives an empty string, which draws nothing and
    // measures as empty.
    std::string bytes(size_t(count) * 4 + 1, '\0');
    const bool converted = unicode->getCString(bytes.data(), int32(bytes.size()), frameworkEncoding());
    unicode->release();
    if (!converted)
        return {};
    bytes.resize(std::strlen(bytes.c_str()));
    return bytes;
}

// Copies the text with its zero, and the fill size counts that zero: "ab" gives 3. An empty text
// gives 0, which UTextEditorBuffer relies on to tell an empty text from a filled one.
bool putText(CmBuffer& out, const std::string& text)
{
    if (text.empty())
    {
        out.rewind();
        return true;
    }
    if (!out.grow(uint32(text.size() + 1)))
        return false;
    std::memcpy(out.getData(), text.c_str(), text.size() + 1);
    return out.setFillSize(uint32(text.size() + 1));
}

// The scrolled content of an editor: its lines, the selection and the caret,
// drawn through the port; clicks and drags place the caret.
class UTextEditorContent : public UView
{
    CM_CLASS(UTextEditorContent, UView)

public:
    UTextEditorContent(const URect& frame, UTextEditorView* editor) : UView(frame), editor(editor) {}
    UTextEditorContent(const UTextEditorContent&) = delete;
    UTextEditorContent& operator=(const UTextEditorContent&) = delete;

    bool draw(const URect& rect) override;
    bool onMouseDown(const UPoint& point) override;
    bool onMouseMove(const UPoint& point) override;
    bool onMouseUp(const UPoint& point) override;
    // The I-beam over the text; the controller's cursor again outside.
    bool onMouseEnter() override;
    bool onMouseLeave() override;

    int32 offsetAt(const UPoint& point) const;

private:
    // Not counted: the editor holds this content through its scroll view and takes it down in
    // detached.
    UTextEditorView* editor;
    // True from mouse down to mouse up; moves outside a drag are not taken.
    bool dragging = false;
};

CmObject* UTextEditorContent::clone() const
{
    // There is no copy: a content belongs to the editor that made it, and a copied editor builds
    // its own when it is attached.
    return nullptr;
}

// Turns a point in the content's coordinates into a text offset. The editor must have a field with
// at least one line; the mouse methods check for the field before they call.
int32 UTextEditorContent::offsetAt(const UPoint& point) const
{
    tp::MultiLineEditField* field = editor->getField();
    // With a line height of 15, a point at v 40 gives (40 - 3) / 15 = 2, the third line. Points
    // below the text land on the last line.
    const int32 line = std::clamp((point.v - kTextMargin) / editor->getLineHeight(), 0, field->countLines() - 1);
    // A point in the margin above the text means the very start, wherever it lies horizontally.
    if (point.v < kTextMargin)
        return field->getLineStart(0);
    return field->offsetAt(line, point.h - kTextMargin);
}

bool UTextEditorContent::draw(const URect& rect)
{
    tp::MultiLineEditField* field = editor->getField();
    UDrawPort port(this);
    port.setBrush(UBrush(editor->getBackgroundColor()));
    port.fillRect(rect);
    if (!field)
        return true;
    UFont font(editor->getFont());
    font.setMode(0);
    port.setFont(font);
    UFontInfo metrics;
    port.getFontMetrics(metrics);
    const int32 lineHeight = editor->getLineHeight();
    const int32 first = std::max(0, (rect.top - kTextMargin) / lineHeight);
    const int32 last = std::min(field->countLines() - 1, (rect.bottom - kTextMargin) / lineHeight);
    const int32 selectionStart = field->getSelectionStart();
    const int32 selectionEnd = field->getSelectionEnd();
    const bool focused = editor->hasFocus();
    UScheme* scheme = editor->getScheme();
    const UColor selectionColor = scheme ? scheme->getColor(UScheme::getColorId("select")) : UColor(0x00B4D5FEu);
    const std::u16string& text = field->getText();
    for (int32 line = first; line <= last; ++line)
    {
        const int32 start = field->getLineStart(line);
        const int32 end = field->getLineEnd(line);
        const int32 top = kTextMargin + line * lineHeight;
        // The two comparisons differ on purpose: a selection starting at a line's end still marks
        // its break, while one ending at a line's start leaves that line plain. With "ab" and "cd"
        // on two lines, at offsets 0 to 2 and 3 to 5, the selection 2 to 3 paints the rest of the
        // first line and nothing on the second.
        if (selectionStart < selectionEnd && selectionStart <= end && selectionEnd > start)
        {
            const int32 from = kTextMargin + field->xOfOffset(std::max(selectionStart, start));
            // A selected line break shows as the rest of the line.
            const int32 to = selectionEnd > end ? getWidth() : kTextMargin + field->xOfOffset(selectionEnd);
            port.setBrush(UBrush(selectionColor));
            // At least one pixel wide, so a selection without visible width still shows.
            port.fillRect(URect(from, top, std::max(to, from + 1), top + lineHeight));
        }
        if (end > start)
            port.drawStringAt(unitsAsFramework(text.data() + start, end - start).c_str(),
                              UPoint(kTextMargin, top + metrics.ascent));
    }
    // A caret shows only with the focus and an empty selection, and it is drawn after the lines so
    // that their backgrounds do not cover it.
    if (focused && selectionStart == selectionEnd)
    {
        const int32 line = field->lineOfOffset(field->getCaret());
        const int32 x = kTextMargin + field->xOfOffset(field->getCaret());
        const int32 top = kTextMargin + line * lineHeight;
        port.setPen(UPen(font.getColor()));
        port.moveTo(UPoint(x, top));
        port.lineTo(UPoint(x, top + lineHeight - 1));
    }
    return true;
}

bool UTextEditorContent::onMouseDown(const UPoint& point)
{
    tp::MultiLineEditField* field = editor->getField();
    if (!field)
        return false;
    UController* app = UController::getController();
    // The focus moves before the click is applied, so textChanged below already sees the editor
    // focused and keeps the caret in view.
    if (app && !editor->hasFocus())
        app->setFocusView(editor);
    const int32 clicks = std::max(1, UController::getClickCount());
    const bool extend = (UController::getKeyModifiers() & UKeyCode::kShift) != 0;
    // The field gets the click count and the Shift state along with the offset; a count below 1 is
    // raised to 1 above.
    field->click(offsetAt(point), clicks, extend);
    dragging = true;
    setMouseTracking(true);
    editor->textChanged(false);
    return true;
}

bool UTextEditorContent::onMouseMove(const UPoint& point)
{
    tp::MultiLineEditField* field = editor->getField();
    if (!dragging || !field)
        return false;
    // If the button is already up, the drag ends here even though no mouse up arrived; otherwise
    // the selection would go on following the pointer.
    if (!(UView::getMouseButtons() & 1))
        return onMouseUp(point);
    field->dragTo(offsetAt(point));
    // Dragging beyond the visible part scrolls it.
    scrollPointIntoView(point);
    editor->textChanged(false);
    return true;
}

bool UTextEditorContent::onMouseUp(const UPoint&)
{
    if (!dragging)
        return false;
    dragging = false;
    // Undoes the tracking switched on in onMouseDown; the two calls belong together.
    setMouseTracking(false);
    return true;
}

bool UTextEditorContent::onMouseEnter()
{
    constexpr int32 kIBeamCursor = 4;
    if (UController* app = UController::getController())
        app->setCursor(UCursor::createThemeCursor(kIBeamCursor), this);
    return true;
}

bool UTextEditorContent::onMouseLeave()
{
    // The cursor is reset only while this view still owns it, so one set by another view in the
    // meantime stays.
    if (UController* app = UController::getController(); app && app->getCursorOwner() == this)
        app->setCursor(nullptr, this);
    return true;
}

}  // namespace

// ---- construction ---------------------------------------------------------------------------

UTextEditorView::UTextEditorView(const URect& frame, int32 style) : UControl(frame, style, nullptr)
{
    auto* value = new UTextEditorValue;
    setValue(value);
    // The control holds the value from here on, so the creating reference is given back.
    value->release();
    // Must come after setValue: it finds the buffer through the value and makes this editor its
    // view.
    initialize();
}

UTextEditorView::UTextEditorView(const URect& frame, UValue* value, int32 style) : UControl(frame, style, nullptr)
{
    if (value)
        setValue(value);
    else
    {
        auto* own = new UTextEditorValue;
        setValue(own);
        own->release();
    }
    initialize();
}

UTextEditorView::UTextEditorView(const URect& frame, UTextEditorBuffer* buffer, int32 style)
    : UControl(frame, style, nullptr)
{
    auto* value = new UTextEditorValue(buffer);
    setValue(value);
    value->release();
    initialize();
}

void UTextEditorView::initialize()
{
    font = UFont(1, 12, 0, 0, 1.0f);
    if (UScheme* scheme = UScheme::getScheme())
        backgroundColor = scheme->getColor(UScheme::getColorId("listback"));
    else
        backgroundColor = UColor(0xFFFFFFu);
    // A buffer knows a single view, so an editor made later over the same buffer takes the place
    // of the earlier one.
    if (UTextEditorBuffer* buffer = getBuffer())
        buffer->setView(this);
    setFocusable(true);
}

UTextEditorView::~UTextEditorView()
{
    // Neither the controller nor the buffer may keep a pointer to a destroyed editor. Both are
    // cleared only if they still point here, since another editor may have taken over.
    if (UController* app = UController::getController(); app && UController::getEditView() == this)
        app->setEditView(nullptr);
    if (UTextEditorBuffer* buffer = getBuffer(); buffer && buffer->getView() == this)
        buffer->clearView();
}

CmObject* UTextEditorView::clone() const
{
    // The null value gives the copy a new, empty text of its own; only frame, style, font and
    // background are carried over.
    auto* copy = new UTextEditorView(getFrame(), static_cast<UValue*>(nullptr), getStyle());
    copy->font = font;
    copy->backgroundColor = backgroundColor;
    return copy;
}

UTextEditorBuffer* UTextEditorView::getBuffer() const
{
    UValue* value = getValue();
    // Null for a value of another class, which the sync methods take as the sign to exchange plain
    // strings with the value.
    return value && value->isKindOf("UTextEditorValue") ? static_cast<UTextEditorValue*>(value)->getBuffer() : nullptr;
}

// Moves the editor to another buffer and shows its text and cursor. With syncFirst false, what was
// typed since the last synchronisation does not reach the old buffer.
void UTextEditorView::setBuffer(UTextEditorBuffer* buffer, bool syncFirst)
{
    if (syncFirst)
        syncToModel();
    // Done before the exchange below, because the value then releases the old buffer and that may
    // have been its last reference.
    if (UTextEditorBuffer* old = getBuffer(); old && old->getView() == this)
        old->clearView();
    UValue* value = getValue();
    if (value && value->isKindOf("UTextEditorValue"))
        static_cast<UTextEditorValue*>(value)->setBuffer(buffer);
    else
    {
        auto* own = new UTextEditorValue(buffer);
        setValue(own);
        own->release();
    }
    // The buffer is asked for again, as it need not be the one passed in: for null, an existing
    // value keeps its own buffer and a new value makes an empty one.
    if (UTextEditorBuffer* now = getBuffer())
        now->setView(this);
    syncFromModel();
}

void UTextEditorView::addEditorCommand(const char* category, const char* name)
{
    // The command serves only as a category and name by which runKeyCommands looks up the bound
    // keys; null becomes an empty string.
    editorCommands().emplace_back(new GCommand(category ? category : "", name ? name : "", nullptr),
                                  [](GCommand* command) { command->release(); });
}

void UTextEditorView::removeEditorCommands()
{
    editorCommands().clear();
}

// ---- text -----------------------------------------------------------------------------------

void UTextEditorView::setText(const char* text)
{
    // Before attachment the text is dropped, not remembered; attached loads it from the model.
    if (!field)
        return;
    // A text that cannot be converted leaves the editor as it is.
    if (!field->setFrameworkText(text ? text : ""))
        return;
    // As when the whole text is replaced by typing: the caret after it.
    field->setSelection(field->getLength(), field->getLength());
    textChanged(false);
}

bool UTextEditorView::getText(CmBuffer& out)
{
    std::string text;
    // False means there is no field or the text could not be converted; an empty text is a success
    // with fill size 0.
    if (!field || !field->getFrameworkText(text))
        return false;
    return putText(out, text);
}

bool UTextEditorView::getSelectedText(CmBuffer& out)
{
    std::string text;
    if (!field || !field->hasSelection() ||
        !field->getFrameworkText(field->getSelectionStart(), field->getSelectionEnd(), text))
        return false;
    return putText(out, text);
}

void UTextEditorView::setCaret(int32 offset)
{
    setSelection(offset, offset);
}

void UTextEditorView::setSelection(int32 start, int32 end)
{
    if (!field)
        return;
    field->setSelection(start, end);
    textChanged(true);
}

void UTextEditorView::getSelection(int32& start, int32& end)
{
    start = field ? field->getSelectionStart() : 0;
    end = field ? field->getSelectionEnd() : 0;
}

int32 UTextEditorView::getSelectionStart()
{
    return field ? field->getSelectionStart() : 0;
}

int32 UTextEditorView::getDataSize()
{
    // Two bytes for each UTF-16 unit, without a terminating zero: 5 units give 10.
    return field ? field->getLength() * 2 : 0;
}

bool UTextEditorView::find(const char* pattern, int32 options)
{
    // Pattern and options are kept, so find without arguments can repeat the search.
    searchText = pattern ? pattern : "";
    searchOptions = options;
    return find();
}

bool UTextEditorView::find()
{
    if (!field || searchText.length() == 0)
        return false;
    tp::UnicodeText* unicode = tp::UnicodeText::createWithCString(searchText.text(), frameworkEncoding());
    if (!unicode)
        return false;
    // The units are copied out before the object that holds them is released.
    const std::u16string pattern(unicode->getCharacters(), size_t(unicode->getLength()));
    unicode->release();
    const bool matchCase = (searchOptions & kMatchCase) != 0;
    const bool wholeWord = (searchOptions & kWholeWord) != 0;
    // In "abab ab" with 0 to 2 selected, the pattern "ab" finds the selection itself, so the
    // search restarts at 1 and selects 2 to 4. If the pattern grows to "aba", the match 0 to 3
    // differs from the selection, the start stays 0 and the selection extends over it.
    int32 from = field->getSelectionStart();
    int32 start = 0;
    int32 end = 0;
    // A selection that holds a match already is looked past: Find Next moves
    // on, while a pattern that grows over the same match keeps to it.
    if (field->hasSelection() && field->find(pattern, matchCase, wholeWord, from, start, end) && start == from &&
        end == field->getSelectionEnd())
        from = field->getSelectionStart() + 1;
    if (!field->find(pattern, matchCase, wholeWord, from, start, end))
        return false;
    field->setSelection(start, end);
    textChanged(true);
    return true;
}

void UTextEditorView::setFont(const UFont& newFont)
{
    // Without a field the font is only stored; the first layout after attachment uses it.
    font = newFont;
    if (field)
        textChanged(false);
}

int32 UTextEditorView::getLineHeight() const
{
    UFontInfo metrics;
    UFont::getFontMetrics(font, metrics);
    // Never below 1, because offsetAt, draw and layoutText divide by it.
    return std::max(1, metrics.height + metrics.leading);
}

// ---- synchronisation ------------------------------------------------------------------------

void UTextEditorView::syncFromModel()
{
    if (UTextEditorBuffer* buffer = getBuffer())
    {
        // setText leaves the caret at the end, so the buffer's cursor has to be applied
        // afterwards.
        setText(buffer->getText());
        if (field)
            setCaret(buffer->getCursor());
        return;
    }
    UValue* value = getValue();
    if (!value)
    {
        setText("");
        return;
    }
    FString text;
    value->getText(text);
    std::string current;
    // The value's own text coming back leaves the edit (undo, caret) alone.
    if (field && field->getFrameworkText(current) && current == text.text())
        return;
    setText(text.text());
}

void UTextEditorView::syncToModel()
{
    if (UTextEditorBuffer* buffer = getBuffer())
    {
        if (field)
        {
            buffer->updateFromView();
        }
        if (UValue* value = getValue())
            value->notifyOwner();
        return;
    }
    UValue* value = getValue();
    if (!value || !field)
        return;
    std::string text;
    // If the value reports this change back, update calls syncFromModel, which finds the same text
    // and leaves the field alone.
    if (field->getFrameworkText(text))
        value->setText(text.c_str());
}

void UTextEditorView::update(CmObject* subject, int32 code)
{
    // A change of the editor's own value reloads the text and stops here. Of the other calls only
    // code 2 reaches the base class.
    if (subject && subject == getValue() && code == 1)
    {
        syncFromModel();
        return;
    }
    if (code == 2)
        UControl::update(subject, code);
}

// ---- attachment and layout --------------------------------------------------------------------

URect UTextEditorView::textArea() const
{
    // The area for the scroll view. With a border, 2 pixels stay free at the left and top and 4 at
    // the right and bottom: 200 by 100 gives (2, 2, 196, 96). The limits keep a tiny frame from
    // turning inside out.
    URect area(0, 0, getWidth(), getHeight());
    if (getStyle() & kBorder)
    {
        area = URect(2, 2, getWidth() - 2, getHeight() - 2);
        area.right = std::max(area.left, area.right - 2);
        area.bottom = std::max(area.top, area.bottom - 2);
    }
    return area;
}

bool UTextEditorView::attached(UView* newParent)
{
    UView* window = newParent ? newParent->getWindow() : nullptr;
    // Nothing is built without a window, and an editor that already has its field does not build a
    // second one.
    if (window && !field)
    {
        // The field comes first: syncFromModel at the end of this block can only fill an existing
        // field, and the layout it starts also needs the content and the scroll view.
        field = std::make_unique<tp::MultiLineEditField>(frameworkEncoding());
        const bool wrap = (getStyle() & kWordWrap) != 0;
        const URect area = textArea();
        content = new UTextEditorContent(URect(0, 0, area.getWidth(), area.getHeight()), this);
        // Wrapped lines are fitted to the visible width, so the horizontal bar is left out.
        const uint32 bars = UScrollView::kVerticalBar | (wrap ? 0u : UScrollView::kHorizontalBar);
        scrollView = new UScrollView(area, bars, 0, content);
        scrollView->setSizeMode(kAttachAll);
        scrollView->setClientBackground(UBrush(backgroundColor));
        if (!(getStyle() & kNormalScrollBars))
            scrollView->setScrollBarWidth(kSmallBarWidth);
        addSubView(scrollView);
        syncFromModel();
    }
    return UControl::attached(newParent);
}

bool UTextEditorView::detached(UView* oldParent)
{
    // The last chance to hand over the text, as the field is destroyed below; it is taken only
    // with the kSyncOnDetach style.
    if (field && (getStyle() & kSyncOnDetach))
        syncToModel();
    if (UController* app = UController::getController(); app && UController::getEditView() == this)
        app->setEditView(nullptr);
    if (scrollView)
    {
        // Both pointers are cleared before the removal, so that a call arriving during it finds no
        // content and returns early in layoutText and textChanged.
        UView* gone = scrollView;
        scrollView = nullptr;
        content = nullptr;
        removeSubView(gone);
        gone->release();
    }
    // The field goes after the content, which reads it through getField.
    field.reset();
    return UControl::detached(oldParent);
}

bool UTextEditorView::onSizeChanged(const URect& oldBounds)
{
    // The base class goes first, so that the lines are then laid out for the new size.
    const bool result = UControl::onSizeChanged(oldBounds);
    if (field)
        textChanged(false);
    return result;
}

// Breaks the text into lines for the visible width and fits the content to them, but never smaller
// than the visible part, so that clicks below a short text still reach it.
void UTextEditorView::layoutText()
{
    if (!field || !scrollView || !content)
        return;
    const bool wrap = (getStyle() & kWordWrap) != 0;
    // The measuring function captures a copy of the font, so it holds no reference to this call's
    // locals or to the editor if the field keeps it.
    UFont measured(font);
    URect client;
    scrollView->getClientRect(client);
    const int32 clientWidth = std::max(1, client.getWidth());
    const int32 clientHeight = std::max(1, client.getHeight());
    // When wrapping, both margins come off: a client width of 200 breaks lines at 194. Without
    // wrapping the width passed is 0.
    field->setLayout(wrap ? std::max(1, clientWidth - 2 * kTextMargin) : 0,
                     [measured](const char16_t* units, int32 count) {
                         return UFont::getStringWidth(measured, unitsAsFramework(units, count).c_str());
                     });
    const int32 lineHeight = getLineHeight();
    // One line less than fits, so that a page step keeps a line of context: 150 pixels at 15 a
    // line give 9. A very low view still moves by one line.
    field->setPageLines(std::max(1, clientHeight / lineHeight - 1));
    // The extra pixel leaves room for the caret behind the widest line: a line of 300 gives 300 +
    // 6 + 1 = 307.
    const int32 width = wrap ? clientWidth : std::max(clientWidth, field->getWidestLine() + 2 * kTextMargin + 1);
    const int32 height = std::max(clientHeight, field->countLines() * lineHeight + 2 * kTextMargin);
    // The frame and the scroll ranges are touched only when the size differs; left and top are
    // kept, and with them the scroll position.
    if (content->getWidth() != width || content->getHeight() != height)
    {
        const URect& frame = content->getFrame();
        content->setFrame(URect(frame.left, frame.top, frame.left + width, frame.top + height), false);
        scrollView->updateScrollRanges();
    }
}

void UTextEditorView::textChanged(bool revealCaret)
{
    // The lines must be laid out before the caret is looked up, since its line and x depend on
    // them.
    layoutText();
    if (!field || !content)
        return;
    const int32 lineHeight = getLineHeight();
    // A focused editor follows its caret even when the caller did not ask for it; an unfocused one
    // scrolls only on request.
    if (revealCaret || hasFocus())
    {
        const int32 caret = field->getCaret();
        const int32 line = field->lineOfOffset(caret);
        const int32 x = kTextMargin + field->xOfOffset(caret);
        const int32 top = kTextMargin + line * lineHeight;
        // A pixel to the left and right of the caret is included, so it does not stick to the edge
        // of the view.
        content->scrollRectIntoView(URect(x - 1, top, x + 2, top + lineHeight));
    }
    content->invalidateAll();
}

// ---- focus and keys -------------------------------------------------------------------------

void UTextEditorView::onFocusGained()
{
    UControl::onFocusGained();
    if (UController* app = UController::getController())
        app->setEditView(this);
    if (content)
        content->invalidateAll();
}

void UTextEditorView::onFocusLost()
{
    // The text goes to the model before the base class and the controller learn that the focus is
    // gone.
    if (field && (getStyle() & kSyncOnFocus))
        syncToModel();
    UControl::onFocusLost();
    // Another editor may have registered itself already; its entry must not be wiped.
    if (UController* app = UController::getController(); app && UController::getEditView() == this)
        app->setEditView(nullptr);
    if (content)
        content->invalidateAll();
}

// Tries the key against two groups of bindings: commands the manager carries out, then edit
// commands done on this editor's own field. True means the key is used up.
bool UTextEditorView::runKeyCommands(const UKeyCode& key)
{
    GCommandManager* manager = GCommandManager::instance();
    if (!manager)
        return false;
    // The manager keeps its key commands: the lists only point at them.
    CmArray keys;
    manager->collectKeyCommands("Edit", "Find", keys);
    manager->collectKeyCommands("Edit", "Find Next", keys);
    manager->collectKeyCommands("File", "Save", keys);
    for (const auto& command : editorCommands())
        manager->collectKeyCommands(command->getCategory(), command->getName(), keys);
    // A matching binding counts only if the manager handles the key; if it refuses, the search
    // goes on, down to the edit commands.
    for (int32 i = 0; i < keys.getCount(); ++i)
        if (static_cast<GKeyCommand*>(keys.at(i))->getKey().isEqual(key) && manager->handleKey(key))
            return true;
    static constexpr const char* kEditCommands[] = {"Undo", "Redo", "Copy", "Paste", "Cut", "Select All"};
    for (const char* command : kEditCommands)
    {
        CmArray bound;
        manager->collectKeyCommands("Edit", command, bound);
        for (int32 i = 0; i < bound.getCount(); ++i)
            if (static_cast<GKeyCommand*>(bound.at(i))->getKey().isEqual(key))
            {
                // The key counts as taken whether or not the command changed anything, for example
                // Undo with nothing to undo.
                performEdit(command);
                return true;
            }
    }
    return false;
}

// Runs one edit command by name, for key bindings and for the menu. An unknown name answers false
// and leaves the layout alone.
bool UTextEditorView::performEdit(const char* command)
{
    if (!field)
        return false;
    if (std::strcmp(command, "Undo") == 0)
        field->undo();
    else if (std::strcmp(command, "Redo") == 0)
        field->redo();
    else if (std::strcmp(command, "Cut") == 0)
        field->cut();
    else if (std::strcmp(command, "Copy") == 0)
        field->copy();
    else if (std::strcmp(command, "Paste") == 0)
        field->paste();
    else if (std::strcmp(command, "Clear") == 0)
        field->clear();
    else if (std::strcmp(command, "Select All") == 0)
        field->selectAll();
    else if (std::strcmp(command, "Select None") == 0)
        field->setSelection(0, 0);
    else
        return false;
    // Also reached by commands that leave the text unchanged, such as Copy; the caret is then
    // simply brought into view.
    textChanged(true);
    return true;
}

// Offers the key in a fixed order: bound commands, the controller, the editing keys, Command
// letters, and last as typed text. Commands must come before typing, or their keys could end up in
// the text.
bool UTextEditorView::onKeyDown(const UKeyCode& key)
{
    if (!field)
        return UControl::onKeyDown(key);
    if (runKeyCommands(key))
        return true;
    // The controller's routing may hand navigation keys to what holds the
    // editor; Tab, Left and Right always stay with the text.
    static bool routing = false;
    if (!routing && key.virtualKey != UVirtualKeys::kTab && key.virtualKey != UVirtualKeys::kLeft &&
        key.virtualKey != UVirtualKeys::kRight)
        if (UController* app = UController::getController())
        {
            // The controller may pass the key back to this method. The flag, shared by all
            // editors, makes that inner call skip the controller and go on to the field, instead
            // of circling between the two.
            routing = true;
            const bool taken = app->onKeyDown(key);
            routing = false;
            if (taken)
                return true;
        }
    const uint32 modifiers = toPlatformModifiers(key.modifiers);
    bool handled = false;
    bool known = false;
    for (const EngineKey& each : kEngineKeys)
        if (each.virtualKey == key.virtualKey)
        {
            handled = field->handleKey(each.keyCode, modifiers, nullptr);
            known = true;
            break;
        }
    if (!known && (key.modifiers & UKeyCode::kCommand))
    {
        // A key below the letter range gives 0, which matches no entry.
        const char letter =
            key.virtualKey >= UKeyCode::kFirstLetterKey ? char(key.virtualKey - UKeyCode::kCharacterKeyOffset) : 0;
        for (const auto& each : kEngineLetters)
            if (each.letter == letter)
                handled = field->handleKey(each.keyCode, modifiers, nullptr);
        // Set even when no letter matched, so a Command key is not typed: Command with K finds no
        // entry and leaves handled false.
        known = true;
    }
    if (!known)
    {
        // What remains is typed as UTF-8 text; a key that produces no text stays unhandled.
        const std::string utf8 = UTextKeys::typedText(key);
        handled = !utf8.empty() && field->handleKey(0xFF, modifiers, utf8.c_str());
    }
    if (handled)
        textChanged(true);
    return handled;
}

// ---- messages and drawing -------------------------------------------------------------------

int32 UTextEditorView::notify(FMessage* message)
{
    if (!field || !message)
        return UControl::notify(message);
    if (message->is("MenuSelect"))
    {
        static constexpr const char* kByTag[] = {"Undo", "Redo",  "Cut",        "Copy",
                                                 "Paste", "Clear", "Select All", "Select None"};
        // Tags 8 to 15 index the table, so its order is fixed: 8 is Undo, 12 is Paste and 15 is
        // Select None. Other tags do nothing but are still answered with 1.
        const int64 tag = message->getIntAttr("Tag");
        if (tag >= 8 && tag <= 15)
            performEdit(kByTag[tag - 8]);
        return 1;
    }
    if (message->is("MenuCanSelect"))
    {
        const int64 tag = message->getIntAttr("Tag");
        // The same range that "MenuSelect" carries out; the two have to change together.
        return tag >= 8 && tag <= 15 ? 1 : 0;
    }
    return UControl::notify(message);
}

bool UTextEditorView::drawBackground(const URect&)
{
    // Nothing is painted here: the content fills its own background when it draws.
    return true;
}

bool UTextEditorView::draw(const URect& rect)
{
    if (getStyle() & kBorder)
    {
        UDrawPort port(this);
        UPen pen(UColor(0));
        pen.setWidth(2);
        pen.setAntialias(true);
        port.setPen(pen);
        // The frame runs along the edge that textArea keeps free of the scroll view; a change of
        // the pen width has to be matched there.
        port.drawRect(URect(0, 0, getWidth(), getHeight()));
    }
    return UControl::draw(rect);
}
