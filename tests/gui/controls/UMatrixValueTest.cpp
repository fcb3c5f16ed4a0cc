/*
 * Checks a matrix value, which stands between a component's callback, holding the cells, and a
 * table view that shows them. The first tests use the value alone for row counts, interface
 * queries, reference counts and text limits. The fixture then shows it in a table through its
 * column definition, and drawing, clicks, edits and selections run from the definition to the
 * callback, where a fake records each call. The last tests go through raw function tables, because
 * components written in C depend on the slot order.
 */
#include "gui/controls/UMatrixValue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "ControlTestSupport.h"
#include "core/FComponentText.h"
#include "core/FHostClasses.h"
#include "frame/UController.h"
#include "gui/bitmaps/UDIBitmap.h"
#include "gui/controls/UPlugMatrixDef.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixClient.h"
#include "gui/layout/UMatrixView.h"
#include "gui/values/UStringValue.h"

namespace {

// A component's callback: cells in maps, every call counted, refusals on
// request.
class FakeCallback : public IMatrixCallback
{
public:
    // FUnknown is answered in every case, IMatrixCallback only while answersCallback is set.
    // Turning that off gives a valid object that is no callback. A successful answer adds a
    // reference, which the caller has to release.
    int32 queryInterface(const uint8* iid, void** obj) override
    {
        *obj = nullptr;
        if (FUnknown::iid.equals(iid) || (answersCallback && IMatrixCallback::iid.equals(iid))) {
            addRef();
            *obj = static_cast<IMatrixCallback*>(this);
            return 0;
        }
        return -1;
    }
    int32 addRef() override { return ++references; }
    // Only counts and never deletes: the fakes live on the stack or in the fixture, and tests read
    // the count after the last release.
    int32 release() override { return --references; }
    virtual ~FakeCallback() = default;

    // The call is recorded before any refusal, so refused calls show up in the log too. A key
    // stored with a null pointer still returns 0, which lets a test offer success without a text.
    int32 getCellText(int32 row, const char* column, const char** text) override
    {
        calls.push_back("getText " + std::to_string(row) + " " + column);
        const auto found = texts.find(key(row, column));
        if (refuse || found == texts.end())
            return 1;
        *text = found->second;
        return 0;
    }
    // Only records the text; texts stays as it was, so a later getCellText gives the old one.
    int32 setCellText(int32 row, const char* column, const char* text) override
    {
        calls.push_back("setText " + std::to_string(row) + " " + column + " " + text);
        return refuse ? 1 : 0;
    }
    // The map makes a missing entry on first access, so a state that was never set reads as false
    // and is not a failure.
    int32 getCellState(int32 row, const char* column, bool* state) override
    {
        calls.push_back("getState " + std::to_string(row) + " " + column);
        if (refuse)
            return 1;
        *state = states[key(row, column)];
        return 0;
    }
    int32 setCellState(int32 row, const char* column, bool state) override
    {
        calls.push_back("setState " + std::to_string(row) + " " + column + " " + (state ? "1" : "0"));
        if (refuse)
            return 1;
        states[key(row, column)] = state;
        return 0;
    }

    // Row 3 of column On becomes 3/On, the form the tests use to fill and read the maps.
    static std::string key(int32 row, const char* column) { return std::to_string(row) + "/" + column; }

    // Holds bare pointers, so a string put in here must outlive the calls that read it.
    std::map<std::string, const char*> texts;
    std::map<std::string, bool> states;
    std::vector<std::string> calls;
    bool refuse = false;
    bool answersCallback = true;
    // Starts at 1 for the test itself; anything above that is held by the code under test.
    int32 references = 1;
};

// A port that records the texts and bitmaps drawn through it.
class RecordingPort : public UDrawPort
{
public:
    explicit RecordingPort(UView* view) : UDrawPort(view) {}
    // Nothing is passed on to the base class, so no pixels change. A text drawn in a cell starting
    // at 10 with alignment 1 and margin 3 is recorded as: Zero @10 a1 m3.
    void drawString(const char* text, const URect& rect, int alignment, int margin) override
    {
        strings.push_back(std::string(text) + " @" + std::to_string(rect.left) + " a" + std::to_string(alignment) +
                          " m" + std::to_string(margin));
    }
    void drawBitmap(UBitmap*, const UPoint& point, int16 mode) override
    {
        bitmaps.push_back(std::to_string(point.h) + "," + std::to_string(point.v) + " t" + std::to_string(mode));
    }
    std::vector<std::string> strings;
    std::vector<std::string> bitmaps;
};

}  // namespace

// ---- the value without a view --------------------------------------------------------------------

TEST(UMatrixValue, BeforeAViewTheCountIsOnlyStoredAndNothingIsSelected)
{
    auto* value = new UMatrixValue;
    IMatrix* matrix = value->getMatrixFace();
    // No selection reads as -1 through the matrix face, while the value itself still reads 0.
    EXPECT_EQ(-1, matrix->getSelectedRow());
    EXPECT_EQ(0, value->getValue());
    matrix->setRowCount(10);
    EXPECT_EQ(10, matrix->getRowCount());
    // The value's range is made of row indexes, so 10 rows run from 0 to 9.
    EXPECT_EQ(9, value->getMax());
    EXPECT_EQ(0, value->getMin());
    EXPECT_FALSE(matrix->isRowSelected(0));
    matrix->selectRow(3);  // nothing to select in
    EXPECT_EQ(-1, matrix->getSelectedRow());
    // Absurd counts are held within limits.
    matrix->setRowCount(-5);
    EXPECT_EQ(0, matrix->getRowCount());
    matrix->setRowCount(0x7FFFFFFF);
    EXPECT_EQ(UMatrixValue::kMaxRowCount, matrix->getRowCount());
    value->release();
}

TEST(UMatrixValue, TheFacesAnswerEachOther)
{
    auto* value = new UMatrixValue;
    void* answer = nullptr;
    // The answer comes back as void*, and the cast from it adjusts nothing, so queryInterface must
    // store exactly the address of the face asked for. Both directions are compared for that
    // reason.
    ASSERT_EQ(0, value->getFace()->queryInterface(IMatrix::iid.bytes(), &answer));
    auto* matrix = static_cast<IMatrix*>(answer);
    EXPECT_EQ(value->getMatrixFace(), matrix);
    void* back = nullptr;
    ASSERT_EQ(0, matrix->queryInterface(IValue2::iid.bytes(), &back));
    EXPECT_EQ(static_cast<void*>(value->getFace()), back);
    EXPECT_TRUE(value->isKindOf("UValue"));
    EXPECT_TRUE(value->isA("UMatrixValue"));
    // Each successful query added a reference; these two are given back before the test's own.
    static_cast<IValue2*>(back)->release();
    matrix->release();
    value->release();
}

TEST(UMatrixValue, TheHostOffersNewMatrixValuesByClass)
{
    // The class is looked up only after the startup functions have run.
    runStartupFunctions();
    FUnknown* made = FHostClasses::findClass(UMatrixValue::classId.bytes());
    ASSERT_NE(nullptr, made);
    void* matrix = nullptr;
    ASSERT_EQ(0, made->queryInterface(IMatrix::iid.bytes(), &matrix));
    static_cast<IMatrix*>(matrix)->setRowCount(3);
    EXPECT_EQ(3, static_cast<IMatrix*>(matrix)->getRowCount());
    static_cast<IMatrix*>(matrix)->release();
    made->release();
}

TEST(UMatrixValue, ANewCallbackReleasesTheOldOneOnceAndForeignObjectsAreRefused)
{
    auto* value = new UMatrixValue;
    FakeCallback first;
    FakeCallback second;
    // The count goes from 1 to 2 when the value keeps the callback. Setting the same one again
    // must end at 2 as well, and replacing it brings it back to 1.
    value->getMatrixFace()->setCallback(&first);
    EXPECT_EQ(2, first.references);
    value->getMatrixFace()->setCallback(&first);  // the same again stays alive
    EXPECT_EQ(2, first.references);
    value->getMatrixFace()->setCallback(&second);
    EXPECT_EQ(1, first.references);
    EXPECT_EQ(2, second.references);

    // An object that is no callback is not kept as one.
    FakeCallback stranger;
    stranger.answersCallback = false;
    value->getMatrixFace()->setCallback(&stranger);
    EXPECT_EQ(1, second.references);
    EXPECT_EQ(nullptr, value->getDefinition()->getCallback());
    value->getMatrixFace()->setCallback(&second);
    value->release();
    EXPECT_EQ(1, second.references);  // the definition let it go with the value
}

TEST(UMatrixValue, CellTextsAreCopiedBoundedAndNullReadsAsNone)
{
    auto* value = new UMatrixValue;
    FakeCallback callback;
    // The callback hands out a pointer without a length, so the copy has to stop at a limit: 500
    // characters too many are cut to kMaxComponentText.
    std::string longText(kMaxComponentText + 500, 'x');  // stands for a text without its zero
    callback.texts["0/Name"] = longText.c_str();
    callback.texts["1/Name"] = nullptr;
    value->setCallback(&callback);
    FString text;
    ASSERT_TRUE(value->getCellText(0, "Name", text));
    EXPECT_EQ(int32(kMaxComponentText), text.length());
    // Row 1 reports success with a null text and row 2 has no entry and is refused. Both read as
    // no text.
    EXPECT_FALSE(value->getCellText(1, "Name", text));
    EXPECT_FALSE(value->getCellText(2, "Name", text));
    // The fake builds a string from the column name and could not take null, so the value has to
    // pass an empty name instead. The state is then stored under an empty column, where the next
    // line finds it.
    EXPECT_EQ(0, value->setCellState(2, nullptr, true));
    EXPECT_TRUE(value->getCellState(2, ""));
    value->release();
}

// ---- the value shown in a table ------------------------------------------------------------------

class UMatrixValueView : public controltest::ControlFixture
{
protected:
    // The order of the columns gives the indexes used below: 0 Name, 1 Row, 2 On, 3 Twice. A
    // column added later by a test becomes 4.
    void SetUp() override
    {
        ControlFixture::SetUp();
        window = makeWindow(URect(100, 100, 500, 400));
        value = new UMatrixValue;
        definition = value->getDefinition();
        definition->addColumn("Name", UPlugColDef::kText | UPlugColDef::kEdit, 1, nullptr);
        definition->addColumn("Row", UPlugColDef::kCounter, 2, nullptr);
        definition->addColumn("On", UPlugColDef::kCheckBox | UPlugColDef::kEdit, 0, nullptr);
        definition->addColumn("Twice", UPlugColDef::kCheckMark | UPlugColDef::kEdit | UPlugColDef::kDoubleClick, 0,
                              nullptr);
        value->setCallback(&callback);
        value->setRowCount(10);
    }
    void TearDown() override
    {
        // A test that releases the value itself sets the pointer to null, so it is not released
        // twice.
        if (value)
            value->release();
        ControlFixture::TearDown();
    }
    // The table on the value's definition, as the view factory builds it.
    UMatrixView* show(uint64 style = UMatrixView::kSelect)
    {
        // Columns are 60 wide and rows 20 high, so column 2 spans 120 to 180 and row 2 spans 40 to
        // 60, as in the rectangles the tests pass. Columns added to the definition after this call
        // are not in the table's list.
        auto* columns = new UColumnList(UColumnList::kMove | UColumnList::kSize);
        for (int32 i = 0; i < definition->getColumnCount(); ++i)
            columns->addColumn(60, definition->getColumn(i)->getName().text(), -1, 0);
        definition->addRef();  // the view takes one
        table = new UMatrixView(URect(0, 0, 300, 200), style, definition, columns, 0, 0);
        window->addSubView(table);
        table->setRowHeight(20);
        return table;
    }

    DocWindow* window = nullptr;
    UMatrixValue* value = nullptr;
    UPlugMatrixDef* definition = nullptr;
    UMatrixView* table = nullptr;
    FakeCallback callback;
};

TEST_F(UMatrixValueView, AViewTakesTheStoredCountAndCarriesTheSelection)
{
    show();
    EXPECT_EQ(10, table->getRowCount());
    IMatrix* matrix = value->getMatrixFace();
    // Without a view the same call selected nothing; now it reaches the table, and the value
    // follows the selected row.
    matrix->selectRow(4);
    EXPECT_EQ(4, matrix->getSelectedRow());
    EXPECT_EQ(4, value->getValue());
    EXPECT_TRUE(matrix->isRowSelected(4));
    // The current count again changes nothing but the drawing.
    matrix->setRowCount(10);
    EXPECT_EQ(4, matrix->getSelectedRow());
    // -1 means all rows, both for selecting and for deselecting.
    matrix->selectRow(-1);
    EXPECT_EQ(10, table->countSelectedRows());
    matrix->deselectRow(-1);
    EXPECT_EQ(-1, matrix->getSelectedRow());
    value->setValue(2);
    EXPECT_EQ(2, matrix->getSelectedRow());
    EXPECT_EQ(9, value->getMax());
    // The reverse of setRowCount: a maximum of 4 is the last index of 5 rows.
    value->setMax(4);
    EXPECT_EQ(5, matrix->getRowCount());
    matrix->showCell("No such column", 3);  // column 0 of that row; nothing breaks
}

TEST_F(UMatrixValueView, CellsAreDrawnFromTheCallback)
{
    show();
    callback.texts["0/Name"] = "Zero";
    callback.states["1/On"] = true;
    RecordingPort port(table->getClient());
    const URect cell(10, 0, 31, 20);
    definition->drawCell(port, cell, 0, 0);
    definition->drawCell(port, cell, 0, 1);  // refused: empty
    // Clears the text requests of the Name cells, so the log shows only what the later cells ask
    // for. The counter shows the row plus one, 1 for row 0 and 10 for row 9, without asking the
    // callback.
    callback.calls.clear();
    definition->drawCell(port, cell, 1, 0);
    definition->drawCell(port, cell, 1, 9);
    EXPECT_TRUE(callback.calls.empty()) << "a counter asks nothing";
    EXPECT_EQ((std::vector<std::string>{"Zero @10 a1 m3", "1 @10 a2 m3", "10 @10 a2 m3"}), port.strings);
    definition->drawCell(port, cell, 2, 1);
    definition->drawCell(port, cell, 9, 1);  // no such column
    EXPECT_EQ((std::vector<std::string>{"getState 1 On"}), callback.calls);

    // A 9 by 9 bitmap in a cell from 10 to 31 sits at 10 + 10 - 4.
    auto* bitmap = controltest::solidBitmap(9, 9, 0xFF0000);
    definition->addColumn("Icon", UPlugColDef::kBitmap, 0, bitmap);
    // The bitmap is still drawn after this release, so the column has to hold a reference of its
    // own.
    bitmap->release();
    callback.states["0/Icon"] = true;
    definition->drawCell(port, cell, 4, 0);
    definition->drawCell(port, cell, 4, 1);  // state false: nothing
    EXPECT_EQ((std::vector<std::string>{"16,6 t3"}), port.bitmaps);
}

TEST_F(UMatrixValueView, WithoutACallbackCellsStayEmptyAndClicksAreIgnored)
{
    show();
    value->setCallback(nullptr);
    RecordingPort port(table->getClient());
    // Column 1 is the counter, which needs nothing from the callback, yet it stays empty as well
    // when there is none.
    definition->drawCell(port, URect(0, 0, 60, 20), 1, 0);
    EXPECT_TRUE(port.strings.empty());
    EXPECT_FALSE(definition->onCellAction(URect(0, 0, 60, 20), 2, 0, false));
}

TEST_F(UMatrixValueView, CheckCellsFlipOnAClickOrADoubleClickAsTheColumnSays)
{
    show();
    const URect cell(120, 0, 180, 20);
    // A click reads the state, flips it and writes it back. The last argument makes no difference
    // to a check box: the first call sets it and the second, with true, clears it.
    EXPECT_TRUE(definition->onCellAction(cell, 2, 3, false));
    EXPECT_TRUE(callback.states["3/On"]);
    EXPECT_TRUE(definition->onCellAction(cell, 2, 3, true));
    EXPECT_FALSE(callback.states["3/On"]);

    controller->setClickCount(0);
    controller->resetDoubleClick();
    // Column 3 asks for a double click, so a click count of 0 is no action and leaves the state
    // alone; with a count of 2 it flips.
    EXPECT_FALSE(definition->onCellAction(cell, 3, 3, false));
    EXPECT_FALSE(callback.states["3/Twice"]);
    controller->setClickCount(2);
    controller->resetDoubleClick();
    EXPECT_TRUE(definition->onCellAction(cell, 3, 3, false));
    EXPECT_TRUE(callback.states["3/Twice"]);

    // A state the callback will not tell is no action; a disabled value takes nothing.
    callback.refuse = true;
    // Without a known state there is nothing to flip, so the failed read ends the action.
    EXPECT_FALSE(definition->onCellAction(cell, 2, 3, false));
    callback.refuse = false;
    value->setEnabled(false);
    EXPECT_FALSE(definition->onCellAction(cell, 2, 3, false));
    EXPECT_FALSE(definition->onCellAction(cell, 1, 3, false));
}

TEST_F(UMatrixValueView, TextCellsOpenTheEditorAndTheEditGoesBackToTheCallback)
{
    show();
    callback.texts["2/Name"] = "Two";
    // A text column without kEdit: its cell refuses the click and no editor opens.
    definition->addColumn("Fixed", UPlugColDef::kText, 1, nullptr);
    callback.texts["2/Fixed"] = "Kept";
    EXPECT_FALSE(definition->onCellAction(URect(0, 40, 60, 60), 4, 2, false));
    EXPECT_EQ(nullptr, table->getEditControl());
    EXPECT_TRUE(definition->onCellAction(URect(0, 40, 60, 60), 0, 2, false));
    EXPECT_NE(nullptr, table->getEditControl());

    // The finished edit carries only the new text. The definition takes the cell from the table's
    // focus, so column and row have to be set before update.
    table->setFocusColumn(0);
    table->setFocusRow(2);
    auto* edited = new UStringValue;
    edited->setText("Deux");
    callback.calls.clear();
    definition->update(edited, 1);
    EXPECT_EQ((std::vector<std::string>{"setText 2 Name Deux"}), callback.calls);
    // A refused text changes nothing further.
    callback.refuse = true;
    definition->update(edited, 1);
    // The refused text was still offered to the callback, which makes two calls. The count must
    // then stay at 2 for an object that is not a string value.
    EXPECT_EQ(2u, callback.calls.size());
    // Only string values end an edit.
    definition->update(value, 1);
    EXPECT_EQ(2u, callback.calls.size());
    edited->release();
}

TEST_F(UMatrixValueView, ASelectionTellsTheOwnerAndADeadValueIsNotReached)
{
    show();
    struct Owner : CmObject
    {
        CmObject* clone() const override { return nullptr; }
        void update(CmObject*, int32 message) override { heard.push_back(message); }
        std::vector<int32> heard;
    } listener;
    value->setController(&listener, 7);
    EXPECT_TRUE(definition->onRowSelected(1));
    EXPECT_EQ(std::vector<int32>{1}, listener.heard);
    // The listener is a local object and has to be detached before it goes out of scope.
    value->setController(nullptr, 0);
    // The view keeps the definition; the value goes first.
    value->release();
    value = nullptr;
    EXPECT_TRUE(definition->onRowSelected(1));
    EXPECT_EQ(nullptr, definition->getValue());
}

TEST(UPlugColDef, StyleWordsGiveKindAndOptions)
{
    // Words may be separated by spaces or commas and come in any order. Only whole words count, so
    // the last case, one letter too long, gives 0.
    EXPECT_EQ(UPlugColDef::kText | UPlugColDef::kEdit, UPlugColDef::parseStyle("text edit"));
    EXPECT_EQ(UPlugColDef::kCheckBox | UPlugColDef::kDoubleClick | UPlugColDef::kEdit,
              UPlugColDef::parseStyle("checkbox,edit doubleclick"));
    EXPECT_EQ(0u, UPlugColDef::parseStyle("texts"));
}

// ---- the interfaces as a C component sees them ------------------------------------------------------

namespace {

// A callback written the way a C component writes one: a table of plain
// functions in slot order behind the object's first word. The two words
// before the slots are what the C++ runtime keeps there (offset and type).
struct CCallback
{
    // Must stay the first member, since a C++ caller looks for the function table at the start of
    // the object. The other two are seen only by the functions below.
    const void* const* table;
    int32 references;
    std::vector<std::string>* calls;
};

int32 cQuery(CCallback* self, const uint8* iid, void** obj)
{
    // Answers only the callback interface, not even FUnknown, so the value has to ask for exactly
    // that one.
    if (!IMatrixCallback::iid.equals(iid))
        return -1;
    ++self->references;
    *obj = self;
    return 0;
}
int32 cAddRef(CCallback* self)
{
    return ++self->references;
}
int32 cRelease(CCallback* self)
{
    return --self->references;
}
// Takes the object as an ordinary first argument, which is where the C++ call puts this. The text
// is a literal and stays valid after the return.
int32 cGetText(CCallback* self, int32 row, const char* column, const char** text)
{
    self->calls->push_back("getText " + std::to_string(row) + " " + column);
    *text = "C";
    return 0;
}
int32 cSetText(CCallback* self, int32 row, const char* column, const char* text)
{
    self->calls->push_back("setText " + std::to_string(row) + " " + column + " " + text);
    return 0;
}
int32 cGetState(CCallback* self, int32 row, const char* column, bool* state)
{
    self->calls->push_back("getState " + std::to_string(row) + " " + column);
    *state = true;
    return 0;
}
int32 cSetState(CCallback* self, int32 row, const char* column, bool state)
{
    self->calls->push_back("setState " + std::to_string(row) + " " + column + (state ? " 1" : " 0"));
    return 0;
}

// After the two leading words the entries must follow the order of the methods in IMatrixCallback.
// With two of them swapped, a call would land in the wrong function with arguments it does not
// expect.
const void* const kCallbackTable[] = {
    nullptr,  // offset to the whole object
    &typeid(FakeCallback),
    reinterpret_cast<const void*>(&cQuery),
    reinterpret_cast<const void*>(&cAddRef),
    reinterpret_cast<const void*>(&cRelease),
    reinterpret_cast<const void*>(&cGetText),
    reinterpret_cast<const void*>(&cSetText),
    reinterpret_cast<const void*>(&cGetState),
    reinterpret_cast<const void*>(&cSetState),
};

}  // namespace

TEST(UMatrixValueSlots, TheCallbackIsCalledInItsSlotOrder)
{
    std::vector<std::string> calls;
    // Adding 2 skips the offset and the type, so the object points at the first slot, as a C++
    // object does.
    CCallback component{kCallbackTable + 2, 1, &calls};
    auto* value = new UMatrixValue;
    value->setCallback(reinterpret_cast<IMatrixCallback*>(&component));
    EXPECT_EQ(2, component.references);
    FString text;
    // Each call uses its own row and column, so the log shows which slot was reached and whether
    // the arguments arrived in order.
    EXPECT_TRUE(value->getCellText(1, "A", text));
    EXPECT_STREQ("C", text.text());
    EXPECT_EQ(0, value->setCellText(2, "B", "t"));
    EXPECT_TRUE(value->getCellState(3, "C"));
    EXPECT_EQ(0, value->setCellState(4, "D", false));
    EXPECT_EQ((std::vector<std::string>{"getText 1 A", "setText 2 B t", "getState 3 C", "setState 4 D 0"}), calls);
    value->release();
    EXPECT_EQ(1, component.references);
}

TEST(UMatrixValueSlots, TheMatrixFaceHasItsOperationsInSlotOrder)
{
    auto* value = new UMatrixValue;
    IMatrix* matrix = value->getMatrixFace();
    // What a C component calls: the object's table, slot by slot.
    auto* const* slots = *reinterpret_cast<void* const* const*>(matrix);
    using SetInt = void (*)(IMatrix*, int32);
    using GetInt = int32 (*)(IMatrix*);
    // The object is passed by hand as the first argument. The count is set through the slot and
    // read back through the value, which shows that both reach the same data.
    reinterpret_cast<SetInt>(slots[4])(matrix, 6);  // setRowCount
    EXPECT_EQ(6, value->getRowCount());
    EXPECT_EQ(6, reinterpret_cast<GetInt>(slots[8])(matrix));     // getRowCount
    // Nothing is selected without a view, so the expected answer is -1.
    EXPECT_EQ(-1, reinterpret_cast<GetInt>(slots[10])(matrix));   // getSelectedRow
    value->release();
}
