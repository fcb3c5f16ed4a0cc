#pragma once
#include "frame/UApplication.h"

class GActionProcessorBase;
class UMenu;
class UMenuItem;

// The application class of the framework's application level: the
// program's own application derives from it. Beyond UApplication it makes
// command menu items and opens the files that components ask for: the
// "ServiceAction" message with "Command" "OpenFile" opens the path in
// "Path" (with the project folder in "ProjectDir" when present) on the main
// thread. Main thread.
// TODO: documents, undo, the File and Edit commands, recent documents, the
// usage profile and the application's preferences.
class GApplication : public UApplication
{
    CM_CLASS(GApplication, UApplication)

public:
    GApplication(int32 kind, const char* title, bool startFlag);
    ~GApplication() override;

    // The one GApplication, null when the application is not one.
    static GApplication* getGApplication();

    // A command item for (category, name) in the menu at index (-1: at the
    // end); the item or null.
    virtual UMenuItem* appendMenuItem(UMenu* menu, const char* category, const char* name, const char* title,
                                      int32 index = -1, int32 tag = 0, CmObject* icon = nullptr);

    // The current action processor (not owned): Undo and Redo act on it and
    // the Edit menu shows its actions; null when none is set.
    GActionProcessorBase* getActionProcessor() const { return actionProcessor; }
    void setActionProcessor(GActionProcessorBase* processor) { actionProcessor = processor; }
    // Counts one more use of the named thing (a fired command counts as
    // "GCommandFire-" and its category, with the command's name). The
    // usage profile keeps the counts (see the TODO above); until then they
    // are dropped.
    void countUsage(const char* key, const char* name, int32 count) override;
    // The application's own shortcuts, then the command manager's key commands.
    bool handleShortcut(const UKeyCode& key) override;

    int32 notify(FMessage* message) override;

private:
    GActionProcessorBase* actionProcessor = nullptr;
};
