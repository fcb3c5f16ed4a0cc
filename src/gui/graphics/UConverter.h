#pragma once
#include "core/CmObject.h"

class CmIterator;
class CmLinkedList;
class UObjectFilter;

// The registry of object converters: filters that turn an object of one class
// into an object of another (a native path into a "file" URL and back, for
// instance). One global instance, made on first use of instance() and
// destroyed at exit; it owns its filters. Filters are added during start-up
// on the main thread and only read afterwards.
// TODO: the file filters (reading and writing objects in file types) and the
// import and export questions come with the drawing and conversion issue.
class UConverter : public CmObject
{
    CM_REGISTERED_CLASS(UConverter, CmObject)

public:
    UConverter();
    UConverter(const UConverter& other);
    UConverter& operator=(const UConverter&) = delete;
    ~UConverter() override;

    static UConverter* instance();

    // Takes over the caller's reference; appended at the end.
    void addConverter(UObjectFilter* filter);
    // Removes (and releases) that very filter; false when it is not listed.
    bool removeConverter(UObjectFilter* filter);
    // A new iterator over the filters in list order; delete it.
    CmIterator* newConverterIterator() const;

    // The first filter whose source class the object is exactly, whose
    // target class is a kind of targetClass and which can convert it.
    UObjectFilter* findConverter(CmObject* object, const char* targetClass) const;
    bool canConvert(CmObject* object, const char* targetClass) const;
    // The first non-null result of the filters that pass findConverter's
    // test, in list order, with one reference for the caller; null when none.
    CmObject* convert(CmObject* object, const char* targetClass) const;

private:
    bool qualifies(UObjectFilter* filter, CmObject* object, const char* targetClass) const;

    CmLinkedList* converters;
};
