#pragma once
#include "io/FNPath.h"

// The record of an application process: the native path of an application
// (kind file) and the process that runs it once launched. launch starts the
// program with an argument vector holding only its own path (never through
// a shell); the kept process is the one it started. activateOrLaunch and
// bringToFront bring the kept process's windows to the front when it still
// shows any (through the window system), and launch otherwise. Every launch
// is recorded by the platform layer's launcher
// (tw::platform::getLaunchRecord) for tests. One thread at a time.
class FNApplicationProcess : public FNPath
{
public:
    FNApplicationProcess();
    explicit FNApplicationProcess(const FNPath& application);
    FNApplicationProcess(const FNApplicationProcess&) = delete;
    FNApplicationProcess& operator=(const FNApplicationProcess&) = delete;
    ~FNApplicationProcess() override;

    // Forgets the kept process.
    void resetProcess();
    // Starts a new instance; true when it started.
    bool launch();
    // Brings the kept process to the front, or launches (see above); true
    // when either happened.
    bool activateOrLaunch();
    // 0 when the application came to the front or was launched, else an
    // errno value.
    int32 bringToFront();

    // The kept process id, 0 when none (or after a dry-run launch).
    int32 getProcessId() const;

private:
    static constexpr int32 kProcessBlockSize = 32;
    uint8* processBlock = nullptr;  // kProcessBlockSize bytes: the process id first
};
