#pragma once
#include "core/FHostClasses.h"
#include "core/IHostApplication.h"
#include "core/ISplashDisplay.h"

// The application's faces for components: the older and the newer
// host-application interface and the splash display, all answered by the
// application object, the translator and the command manager of the frame.
// Not made on its own: UPluginContext derives from it.
class UHostApplication : public IHostApplicationObsolete, public IHostApplication2, public ISplashDisplay
{
public:
    constexpr UHostApplication() = default;

    const char* getApplicationName() override;
    const char* getVersionText() override;
    const char* getVersionText2() override;
    int32 getApplicationFolder(FHostPathBuffer* folder) override;
    int32 getReservedValue(int32* value) override;
    int32 getLanguageCode(char* code) override;
    int32 translate(const char* text, char* buffer, int32 length) override;
    int32 performCommand(const char* category, const char* name, bool execute) override;
    int32 openFile(const char* path, const char* projectFolder) override;
    int32 getFolderPath(FHostPathBuffer* folder) override;
    int32 openPath(FUnknown* path, FUnknown* projectFolder) override;
    int32 setSplashText(const char* text) override;

protected:
    ~UHostApplication() = default;
};

// The one host context handed to every component the host creates (through
// pluginContext): the application faces plus the host-class table
// (IHostClasses). It is static and counts no references (addRef and release
// answer 1). queryInterface gives the faces for FUnknown, the two
// host-application identifiers, IHostApplication2, ISplashDisplay and
// IHostClasses. Main thread, except openFile and openPath (any thread).
class UPluginContext final : public UHostApplication, public FHostClasses
{
public:
    constexpr UPluginContext() = default;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return 1; }
    int32 release() override { return 1; }

    // The context as an FUnknown (its first host-application face).
    FUnknown* asUnknown() { return static_cast<IHostApplicationObsolete*>(this); }
};

// The host context; built before main() and alive for the whole run.
extern UPluginContext* const pluginContext;
