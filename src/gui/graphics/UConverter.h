#pragma once
#include "core/CmObject.h"

class CmIterator;
class CmLinkedList;
class FFileType;
class FStream;
class UFileFilter;
class UObjectFilter;

// The registry through which objects move in and out of files and other
// representations. It holds file filters (UFileFilter: one class read from
// or written to a stream in one file type) and object converters
// (UObjectFilter: an object of one class turned into an object of another,
// a native path into a "file" URL for instance), and answers which types an
// object can be written as, imports and exports through streams and
// converts objects. One global instance, made on first use of instance() and
// destroyed at exit; it owns its filters and converters. The text filter is
// added at start-up. Filters are added during start-up on the main thread
// and only read afterwards; the registry has no lock.
class UConverter : public CmObject
{
    CM_REGISTERED_CLASS(UConverter, CmObject)

public:
    UConverter();
    UConverter(const UConverter& other);
    UConverter& operator=(const UConverter&) = delete;
    ~UConverter() override;

    static UConverter* instance();

    // File filters. Takes over the caller's reference; appended at the end.
    void addFileFilter(UFileFilter* filter);
    // Removes (and releases) that very filter; false when it is not listed.
    bool removeFileFilter(UFileFilter* filter);
    CmIterator* newFileFilterIterator() const;

    // With a class name: the first filter of exactly that class name and,
    // when a type is given, of an equal type; without one: the first filter
    // of an equal type (null without a type).
    UFileFilter* findFileFilter(const char* className, const FFileType* fileType) const;
    // With an object: the first filter that accepts it and, when a type is
    // given, of an equal type; without one: the first of an equal type.
    UFileFilter* findFileFilterFor(CmObject* object, const FFileType* fileType) const;
    bool canReadOrWrite(bool read, CmObject* object, const FFileType* fileType) const;
    bool canExport(CmObject* object, const FFileType* fileType = nullptr) const;
    // Writes the object into the stream with the filter for the stream's
    // content type.
    bool exportObject(CmObject* object, FStream* stream) const;
    // A new object of the class read from the stream with the filter for the
    // stream's content type (one reference for the caller), or null.
    CmObject* importObject(FStream* stream, const char* className) const;
    // A new owning list of the distinct file types the object can be written
    // as, in filter order; null when there is none.
    CmLinkedList* getExportFileTypes(CmObject* object) const;
    bool canImportOrExport(bool import, const char* className, const FFileType* fileType) const;
    bool canImport(const FFileType* fileType, const char* className = nullptr) const;

    // Converters. Takes over the caller's reference; appended at the end.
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
    CmLinkedList* fileFilters;
};
