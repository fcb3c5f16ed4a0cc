#pragma once
#include "core/FString.h"
#include "core/FTypes.h"

// The framework's file error numbers: what a file stream's recorded system
// error (errno) means to the rest of the framework. fileErrorFromPosix maps
// an errno value onto them; getFileErrorText turns a system error number
// (errno, or one of the classic negative file-manager codes older data
// carries) into the translated sentence shown to the user. Any thread.
enum FileError : int32
{
    kFileErrorNone = 0,
    kFileErrorUnexpected = -2000,
    kFileErrorReadWrite = -2001,
    kFileErrorNotFound = -2002,
    kFileErrorNameTooLong = -2003,
    kFileErrorDiskFull = -2004,
    kFileErrorNotAllowed = -2006,
};

FileError fileErrorFromPosix(int32 posixError);

// The user's sentence for a system error number; unknown numbers give the
// "unexpected error" sentence followed by the system's own text.
FString getFileErrorText(int32 error);
