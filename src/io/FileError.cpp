#include "io/FileError.h"

#include <cerrno>
#include <cstring>

#include "frame/UTranslatableString.h"

namespace {

UTranslatableString kTextNoError("No error occurred.");
UTranslatableString kTextReadWrite("A reading/writing error occurred. This disk is not working normaly.");
UTranslatableString kTextNotFound("The file/folder could not be found at this location.");
UTranslatableString kTextNameTooLong("This name is too long.");
UTranslatableString kTextDiskFull("This disk is full.");
UTranslatableString kTextReadOnly("This disk is read only.");
UTranslatableString kTextNotAllowed("This operation is not allowed.");
UTranslatableString kTextUnexpected("An unexpected error occurred. The system's description is: ");

// The classic file-manager result codes that older data and callers still
// carry; they are negative, so they never meet an errno value.
UTranslatableString* classicText(int32 error)
{
    switch (error) {
    case -39:  // end of file
        return &kTextNoError;
    case -61:
    case -54:
    case -46:
    case -45:
        return &kTextNotAllowed;
    case -43:
    case -35:
        return &kTextNotFound;
    case -38:
    case -36:
        return &kTextReadWrite;
    case -34:
    case -33:
        return &kTextDiskFull;
    default:
        return nullptr;
    }
}

UTranslatableString* posixText(int32 error)
{
    switch (error) {
    case 0:
        return &kTextNoError;
    case EPERM:
    case EACCES:
        return &kTextNotAllowed;
    case ENOENT:
        return &kTextNotFound;
    case EIO:
        return &kTextReadWrite;
    case ENOSPC:
        return &kTextDiskFull;
    case EROFS:
        return &kTextReadOnly;
    case ENAMETOOLONG:
        return &kTextNameTooLong;
    default:
        return nullptr;
    }
}

}  // namespace

FileError fileErrorFromPosix(int32 posixError)
{
    switch (posixError) {
    case 0:
        return kFileErrorNone;
    case EPERM:
    case EACCES:
        return kFileErrorNotAllowed;
    case ENOENT:
        return kFileErrorNotFound;
    case EIO:
        return kFileErrorReadWrite;
    case ENOSPC:
        return kFileErrorDiskFull;
    case ENAMETOOLONG:
        return kFileErrorNameTooLong;
    default:
        return kFileErrorUnexpected;
    }
}

FString getFileErrorText(int32 error)
{
    UTranslatableString* known = error < 0 ? classicText(error) : posixText(error);
    if (known)
        return FString(known->getText());
    FString text(kTextUnexpected.getText());
    text.append(std::strerror(error));
    return text;
}
