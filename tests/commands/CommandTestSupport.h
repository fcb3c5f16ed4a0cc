#pragma once
// Targets of actions and receivers of the interpretation chain that record
// what reaches them, and an application that counts its Edit-menu updates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/GAction.h"
#include "commands/GActionProcessor.h"
#include "core/CmString.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/GApplication.h"

// A target of actions: it logs "Execute A", "Undo A", ... with the action's
// name, marks executed actions as executed when it may, folds new actions
// into previous ones when it is asked to, and describes them by name.
class RecordingTarget : public CmObject
{
    CM_CLASS(RecordingTarget, CmObject)

public:
    explicit RecordingTarget(std::vector<std::string>* sharedLog = nullptr) : log(sharedLog ? sharedLog : &ownLog) {}

    int32 notify(FMessage* message) override
    {
        auto* action = static_cast<GAction*>(message->getObjectAttr("Action"));
        const std::string name = action ? action->getName() : "";
        if (message->is("Execute")) {
            log->push_back("Execute " + name);
            if (undoable && action)
                action->setExecuted(true);
            return 1;
        }
        if (message->is("Undo") || message->is("Redo")) {
            log->push_back(std::string(message->getID()) + " " + name);
            return 1;
        }
        if (message->is("UniteActions")) {
            auto* previous = static_cast<GAction*>(message->getObjectAttr("PrevAction"));
            log->push_back("Unite " + name + " into " + (previous ? previous->getName() : "?"));
            return unites ? 1 : 0;
        }
        if (message->is("Get Action Description")) {
            auto* text = static_cast<CmString*>(message->getObjectAttr("String"));
            if (!describes || !text)
                return 0;
            text->append(name.c_str());
            return 1;
        }
        return 0;
    }

    std::vector<std::string>* log;
    std::vector<std::string> ownLog;
    bool undoable = true;
    bool unites = false;
    bool describes = true;
};

inline CmObject* RecordingTarget::clone() const
{
    return new RecordingTarget(*this);
}

// An application that counts the "UpdateEditMenus" it is posted and answers
// the chain's messages from a list of (category/name, answer).
class CountingApplication : public GApplication
{
public:
    CountingApplication() : GApplication(1, "Test", false) {}

    int32 notify(FMessage* message) override
    {
        if (message->is("UpdateEditMenus")) {
            ++editMenuUpdates;
            return 1;
        }
        if (message->is("Interpret") || message->is("CanInterpret")) {
            auto* action = static_cast<GAction*>(message->getObjectAttr("Action"));
            if (!action)
                return 0;
            const std::string pair = std::string(action->getCategory()) + "/" + action->getName();
            interpreted.push_back(std::string(message->getID()) + " " + pair);
            for (const auto& [known, answer] : answers)
                if (known == pair)
                    return answer;
            return 0;
        }
        return GApplication::notify(message);
    }

    // Delivers the messages posted so far, as a pass of the main loop.
    static void deliverPosted() { FMessenger::instance()->processMessages(); }

    int32 editMenuUpdates = 0;
    std::vector<std::string> interpreted;
    std::vector<std::pair<std::string, int32>> answers;
};

// An action with a name, a target, and optionally executed.
inline GAction* makeAction(const char* name, CmObject* target, bool executed = false)
{
    auto* action = new GAction("Test", name);
    action->setTarget(target);
    action->setExecuted(executed);
    return action;
}

// Finds actions by name.
class NamedMatcher : public GActionMatcher
{
public:
    explicit NamedMatcher(const char* name) : name(name) {}
    bool matches(GAction* action) const override { return std::string(action->getName()) == name; }

private:
    std::string name;
};

// A clock for the merge window that tests move by hand.
struct ManualClock
{
    static uint32& now()
    {
        static uint32 milliseconds = 100000;
        return milliseconds;
    }
    static uint32 read() { return now(); }
};
