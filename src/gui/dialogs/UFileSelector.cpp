#include "gui/dialogs/UFileSelector.h"

#include <deque>

#include "gui/views/UView.h"
#include "io/FNPath.h"

namespace {

struct SelectorScript
{
    std::deque<std::vector<FString>> answers;  // empty answer: cancel
    int32 runs = 0;
    int32 lastMode = -1;
    FString lastTitle;
    FString lastInitialPath;
};

SelectorScript& script()
{
    static SelectorScript state;
    return state;
}

}  // namespace

UFileSelector::UFileSelector(int32 selectorMode, const char* selectorTitle, CmLinkedList* types,
                             int32 typeIndex, FPath* initial)
    : mode(selectorMode), title(selectorTitle ? selectorTitle : ""), fileTypes(types), defaultTypeIndex(typeIndex)
{
    if (initial)
        initialPath = static_cast<FPath*>(initial->clone());
}

UFileSelector::UFileSelector(int32 selectorMode, const char* selectorTitle, FPath* initial)
    : UFileSelector(selectorMode, selectorTitle, nullptr, 0, initial)
{
}

UFileSelector::~UFileSelector()
{
    clearResults();
    if (initialPath)
        initialPath->release();
    if (accessoryView)
        accessoryView->release();
}

void UFileSelector::setAccessoryView(UView* view, int32 option)
{
    if (view)
        view->addRef();
    if (accessoryView)
        accessoryView->release();
    accessoryView = view;
    accessoryOption = option;
}

// TODO: the real dialogs join with the windows; until then the script
// answers and an empty script cancels at once.
namespace {
int32 runningSelectors = 0;
}

void UFileSelector::beginRun()
{
    ++runningSelectors;
}

void UFileSelector::endRun()
{
    if (runningSelectors > 0)
        --runningSelectors;
}

bool UFileSelector::isRunning()
{
    return runningSelectors > 0;
}

int32 UFileSelector::run()
{
    beginRun();
    const int32 chosen = runScripted();
    endRun();
    return chosen;
}

int32 UFileSelector::runScripted()
{
    clearResults();
    SelectorScript& state = script();
    ++state.runs;
    state.lastMode = mode;
    state.lastTitle = title;
    state.lastInitialPath = "";
    if (initialPath)
        initialPath->getFullPath(state.lastInitialPath);
    if (state.answers.empty())
        return 0;
    const std::vector<FString> answer = state.answers.front();
    state.answers.pop_front();
    const bool folders = mode == kChooseExistingFolder || mode == kChooseFolder;
    const size_t wanted = mode == kOpenMultiple ? answer.size() : (answer.empty() ? 0 : 1);
    for (size_t i = 0; i < wanted; ++i)
        results.push_back(new FNPath(answer[i].text(), folders ? FPath::kFolder : FPath::kFile));
    return int32(results.size());
}

FNPath* UFileSelector::getSelectedPath(int32 index) const
{
    return index >= 0 && index < int32(results.size()) ? results[size_t(index)] : nullptr;
}

void UFileSelector::clearResults()
{
    for (FNPath* path : results)
        path->release();
    results.clear();
}

void UFileSelector::scriptAnswer(const std::vector<const char*>& posixTexts)
{
    std::vector<FString> answer;
    for (const char* text : posixTexts)
        answer.emplace_back(text ? text : "");
    script().answers.push_back(std::move(answer));
}

void UFileSelector::scriptCancel()
{
    script().answers.emplace_back();
}

void UFileSelector::clearScript()
{
    SelectorScript& state = script();
    state.answers.clear();
    state.runs = 0;
    state.lastMode = -1;
    state.lastTitle = "";
    state.lastInitialPath = "";
}

int32 UFileSelector::getRunCount()
{
    return script().runs;
}

int32 UFileSelector::getLastMode()
{
    return script().lastMode;
}

FString UFileSelector::getLastTitle()
{
    return script().lastTitle;
}

FString UFileSelector::getLastInitialPath()
{
    return script().lastInitialPath;
}
