#pragma once
#include "core/FUnknown.h"

// The translator as components see it. Results: 0 success, 1 failure,
// 2 invalid argument; queryInterface answers -1 for identifiers it does not
// know. The one translator lives for the whole run: addRef and release count
// nothing. Texts go in and come out 8-bit, in the application's encoding.
// Main thread (the skin loader's thread may add translations meanwhile).
class ITranslator : public FUnknown
{
public:
    // Parses a translation text held in memory (its languages are not
    // added to the language table); out, when given, receives 0.
    virtual int32 loadTranslationText(const char* data, int32 length, int32* out) = 0;
    // An operation this translator does not provide: answers 3.
    virtual int32 reserved(void* argument) = 0;
    // The current two-letter code and its NUL into a buffer of 3 bytes.
    virtual int32 getLanguage(char* buffer) = 0;
    // The translation of text into buffer, NUL-padded and always ended by a
    // NUL in its last byte; 2 for a null text or buffer or a size of 0.
    virtual int32 translateInto(const char* text, char* buffer, int32 size) = 0;
    // The translation of text, null for null; valid for the whole run.
    virtual const char* translate(const char* text) = 0;
    // Reads the named resource of the bundle (the folder holding "Contents")
    // as a translation text; a unique name already loaded answers 0 at once.
    virtual int32 loadResource(const char* bundle, const char* resourceName, const char* uniqueName) = 0;

    // Both identifiers answer the same interface.
    static const FUID iid;
    static const FUID iid2;

protected:
    ~ITranslator() = default;
};
