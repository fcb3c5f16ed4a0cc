#include "frame/UApplication.h"

#include <atomic>

#include "core/FMessage.h"
#include "frame/UController.h"

namespace {

std::atomic<UApplication*> theApplication{nullptr};

FString& title()
{
    static FString text("Uninitialized");
    return text;
}

FString& versionText()
{
    static FString text("Uninitialized");
    return text;
}

FString& versionText2()
{
    static FString text;
    return text;
}

}  // namespace

UApplication::UApplication(int32 kind, const char* titleText, bool flag) : startFlag(flag)
{
    // TODO: the application frame creates the controller with the kind here
    // and runs the framework's start-up.
    (void)kind;
    (void)startFlag;
    theApplication.store(this);
    setTitle(titleText);
}

UApplication::~UApplication()
{
    UApplication* self = this;
    theApplication.compare_exchange_strong(self, nullptr);
}

CmObject* UApplication::clone() const
{
    // One application object per process: it cannot be copied.
    return nullptr;
}

UApplication* UApplication::getApplication()
{
    return theApplication.load();
}

const char* UApplication::getTitle() const
{
    return title().text();
}

void UApplication::setTitle(const char* text)
{
    title() = text ? text : "";
    UController::setApplicationTitle(text);
}

const char* UApplication::getVersionText() const
{
    return versionText().text();
}

const char* UApplication::getVersionText2() const
{
    return versionText2().text();
}

void UApplication::setVersionTexts(const char* first, const char* second)
{
    versionText() = first ? first : "";
    versionText2() = second ? second : "";
}

void UApplication::setSplashText(const char* text)
{
    // TODO: shown on the splash window (after "Initializing: ") once it
    // exists, followed by a pass of the controller so that it is drawn.
    splashText = text ? text : "";
}

bool UApplication::openDocument(FPath*, FPath*)
{
    return false;
}

FNPath* UApplication::getFolderPath()
{
    return nullptr;
}

int32 UApplication::notify(FMessage* message)
{
    // TODO: "MenuSelect" and "MenuCanSelect" for Quit and About, and
    // "AppStartedTwice", come with the application frame.
    return CmObject::notify(message);
}
