// Feeds arbitrary bytes, as an attribute tree in the XML attribute form or
// the binary one (the first byte chooses), to an editor as its stored tool
// state and as its window's view state. Whatever the tree holds, the tool
// choice must stay inside the tool list on a tool that is offered (a stored
// index that is out of range or names a hidden tool gives the first tool),
// every tool's option index must name one of its options, and the editor's
// own record of the result must read back to the same state.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "AttributeTreeInput.h"
#include "archive/FAttributes.h"
#include "core/FString.h"
#include "editing/GEditController.h"
#include "editing/GEditUnitController.h"
#include "editing/GTool.h"
#include "gui/values/UIntValue.h"

namespace {

class PlainTool : public GTool
{
public:
    PlainTool(const char* name, int32 flags) : GTool(flags, 0), name(name) {}
    PlainTool(const PlainTool&) = default;
    CmObject* clone() const override { return new PlainTool(*this); }
    const char* getClassName() const override { return name; }
    bool isA(const char* other) const override { return FString(name).compare(other) == 0; }
    const char* getTitle() override { return name; }
    const char* getCommandName() const override { return name; }
    const char* name;
};

struct Editor
{
    Editor()
    {
        auto* first = new GEditUnitController;
        auto* second = new GEditUnitController;
        auto* pencil = new PlainTool("Pencil", 0);
        pencil->addOption("thin", 10, nullptr, nullptr);
        pencil->addOption("medium", 20, nullptr, nullptr);
        pencil->addOption("thick", 30, nullptr, nullptr);
        first->addTool(new PlainTool("Arrow", 0));
        first->addTool(pencil);
        first->addTool(new PlainTool("Secret", GTool::kHidden));
        second->addTool(new PlainTool("Arrow", 0));
        second->addTool(new PlainTool("Line", 0));
        editor = new GEditController;
        editor->addUnit(first);
        editor->addUnit(second);
    }
    ~Editor() { editor->release(); }
    GEditController* editor;
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The choice and the options the editor shows now.
std::vector<int32> stateOf(GEditController* editor)
{
    std::vector<GTool*> tools;
    editor->collectTools(tools, true);
    std::vector<int32> state{editor->getToolValue()->getValue()};
    for (GTool* tool : tools)
        state.push_back(tool->getOptionIndex());
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    FAttributes tree;
    if (!readFuzzAttributeTree(data, size, tree))
        return 0;
    Editor made;
    GEditController* editor = made.editor;
    const std::vector<int32> before = stateOf(editor);
    const bool restored = editor->restoreToolState(tree);
    editor->restoreViewState(tree);

    std::vector<GTool*> tools;
    editor->collectTools(tools, true);
    const int32 chosen = editor->getToolValue()->getValue();
    check(chosen >= 0 && chosen < int32(tools.size()));
    check(!tools[size_t(chosen)]->isHidden());
    for (GTool* tool : tools)
    {
        const int32 index = tool->getOptionIndex();
        check(tool->countOptions() > 0 ? index >= 0 && index < tool->countOptions() : index == -1);
    }
    if (!restored)
        check(stateOf(editor) == before);

    FAttributes record;
    check(editor->storeToolState(record));
    Editor other;
    check(other.editor->restoreToolState(record));
    check(stateOf(other.editor) == stateOf(editor));
    return 0;
}
