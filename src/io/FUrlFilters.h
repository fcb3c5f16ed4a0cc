#pragma once
#include "gui/graphics/UObjectFilter.h"

// Object converters between native paths and "file" URLs, for the object
// converter (UConverter). A native path /a/b becomes the URL "file:////a/b":
// the path's full text is the file part, so its leading '/' follows the "//"
// of an empty host; it is not escaped, except that '%' becomes "%25" so the
// name decodes back to itself. Back again, the URL's file part is
// percent-decoded into a native path of kind file; a "file" URL whose file
// part does not decode converts to nothing. Stateless; any thread.
class PathToUrlFilter : public UObjectFilter
{
    CM_REGISTERED_CLASS(PathToUrlFilter, UObjectFilter)

public:
    PathToUrlFilter();

    bool canConvert(CmObject* object) override;
    CmObject* convert(CmObject* object) override;
};

class UrlToPathFilter : public UObjectFilter
{
    CM_REGISTERED_CLASS(UrlToPathFilter, UObjectFilter)

public:
    UrlToPathFilter();

    bool canConvert(CmObject* object) override;
    CmObject* convert(CmObject* object) override;
};

// Adds one filter of each kind to the global converter; later calls do
// nothing. Runs at start-up; callers that need the filters earlier may call
// it themselves. Always true.
bool registerUrlFilters();
