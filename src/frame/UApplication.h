#pragma once
#include "core/CmObject.h"
#include "core/FString.h"

class FNPath;
class FPath;

// The user-interface level application object: the program makes one object
// of a class derived from it, runs it and releases it. It answers for the
// application's title and version texts, opens documents (a derived class
// says how), shows start-up progress on its splash and offers components a
// folder. getApplication() reaches the one application object, null before
// it exists and after it is gone. Main thread.
// TODO: the application frame adds start-up and shut-down (controller,
// initializer lists, translations, schemes, skin, splash window, menu bar),
// the run loop, quitting and the about box.
class UApplication : public CmObject
{
    CM_CLASS(UApplication, CmObject)

public:
    // kind 1 for this program; startFlag is stored only.
    UApplication(int32 kind, const char* title, bool startFlag);
    ~UApplication() override;

    static UApplication* getApplication();

    virtual const char* getTitle() const;
    virtual void setTitle(const char* text);
    virtual const char* getVersionText() const;
    virtual const char* getVersionText2() const;
    virtual void setVersionTexts(const char* first, const char* second);

    // Shows the text as the splash's status line while the splash is
    // showing; an empty text clears it. The last text stays readable
    // through getSplashText.
    virtual void setSplashText(const char* text);
    const char* getSplashText() const { return splashText.text(); }

    // Opens one document; the base refuses (false).
    virtual bool openDocument(FPath* path, FPath* projectFolder);
    // The folder path the application offers to components, or null.
    virtual FNPath* getFolderPath();

    // Asked before the application quits at the user's request; the base
    // agrees. TODO: the application frame asks its documents and windows.
    virtual bool canQuit() { return true; }

    int32 notify(FMessage* message) override;

private:
    bool startFlag;
    FString splashText;
};
