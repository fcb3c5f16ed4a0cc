#pragma once
#include "core/FUnknown.h"

// A buffer for a POSIX path handed out by the host: 1024 bytes with the NUL.
using FHostPathBuffer = char[1024];

// The application as components see it (the older, full face): its name and
// version texts, its folders, language and translations, commands, opening
// files and the splash text. Texts handed out stay owned by the host.
// Results: 0 success, 1 "no" or not found, 2 invalid argument.
// Main thread, except openFile and openPath (any thread).
class IHostApplicationObsolete : public FUnknown
{
public:
    virtual const char* getApplicationName() = 0;
    virtual const char* getVersionText() = 0;
    virtual const char* getVersionText2() = 0;
    // The POSIX path of the application's Contents folder.
    virtual int32 getApplicationFolder(FHostPathBuffer* folder) = 0;
    virtual int32 getReservedValue(int32* value) = 0;
    // The two-letter code of the current language; code holds at least 3 bytes.
    virtual int32 getLanguageCode(char* code) = 0;
    // The translation of text (or the text itself) when it fits into
    // length bytes with its NUL, else the empty text.
    virtual int32 translate(const char* text, char* buffer, int32 length) = 0;
    // Executes the command when execute is set, else asks whether it can.
    virtual int32 performCommand(const char* category, const char* name, bool execute) = 0;
    // Asks the application to open a file (POSIX paths; projectFolder may be null).
    virtual int32 openFile(const char* path, const char* projectFolder) = 0;
    virtual int32 getFolderPath(FHostPathBuffer* folder) = 0;
    // path and projectFolder are framework paths (FPath) behind FUnknowns.
    virtual int32 openPath(FUnknown* path, FUnknown* projectFolder) = 0;
    virtual int32 setSplashText(const char* text) = 0;

    static const FUID iid;   // first host-application identifier
    static const FUID iid2;  // second host-application identifier, same face

protected:
    ~IHostApplicationObsolete() = default;
};

// The newer application face: opening framework paths.
class IHostApplication2 : public FUnknown
{
public:
    virtual int32 openPath(FUnknown* path, FUnknown* projectFolder) = 0;

    static const FUID iid;

protected:
    ~IHostApplication2() = default;
};
