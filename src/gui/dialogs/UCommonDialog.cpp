#include "gui/dialogs/UCommonDialog.h"

#include <deque>

namespace {

// Login fields hold at most this many characters, as the dialog's fields do.
constexpr int32 kFieldLength = 150;

struct ScriptedLogin
{
    bool confirm;
    FString name;
    FString password;
};

struct LoginScript
{
    std::deque<ScriptedLogin> answers;
    int32 shown = 0;
    FString lastTitle;
};

LoginScript& script()
{
    static LoginScript state;
    return state;
}

}  // namespace

// TODO: the real modal dialog joins with the windows; until then the script
// answers and an empty script cancels at once.
bool UCommonDialog::askLogin(const char* title, const char*, const char*, const char*, FString& name,
                             FString& password)
{
    LoginScript& state = script();
    ++state.shown;
    state.lastTitle = title ? title : "";
    if (state.answers.empty())
        return false;
    const ScriptedLogin answer = state.answers.front();
    state.answers.pop_front();
    if (!answer.confirm)
        return false;
    name = FString(answer.name.text(), answer.name.length() > kFieldLength ? kFieldLength : -1);
    password = FString(answer.password.text(), answer.password.length() > kFieldLength ? kFieldLength : -1);
    return true;
}

void UCommonDialog::scriptLogin(bool confirm, const char* name, const char* password)
{
    script().answers.push_back({confirm, FString(name ? name : ""), FString(password ? password : "")});
}

void UCommonDialog::clearScript()
{
    LoginScript& state = script();
    state.answers.clear();
    state.shown = 0;
    state.lastTitle = "";
}

int32 UCommonDialog::getLoginCount()
{
    return script().shown;
}

FString UCommonDialog::getLastLoginTitle()
{
    return script().lastTitle;
}
