#include "io/FUrlFilters.h"

#include "core/FInitializer.h"
#include "gui/graphics/UConverter.h"
#include "io/FNPath.h"
#include "io/FUrl.h"

CM_REGISTER_CLASS(PathToUrlFilter, UObjectFilter, 0);
CM_REGISTER_CLASS(UrlToPathFilter, UObjectFilter, 0);

namespace {

const FInitializer urlFilterRegistration(registerUrlFilters, "UrlFilters", nullptr);

bool isFileUrl(CmObject* object)
{
    return object && object->isKindOf("FUrl") && static_cast<FUrl*>(object)->getProtocol() == FString("file");
}

}  // namespace

// ---- PathToUrlFilter ----------------------------------------------------------------

PathToUrlFilter::PathToUrlFilter() : UObjectFilter("FNPath", "FUrl") {}

CmObject* PathToUrlFilter::clone() const
{
    return new PathToUrlFilter(*this);
}

bool PathToUrlFilter::canConvert(CmObject* object)
{
    return object && object->isA("FNPath");
}

CmObject* PathToUrlFilter::convert(CmObject* object)
{
    if (!canConvert(object))
        return nullptr;
    FString full;
    if (!static_cast<FNPath*>(object)->getFullPath(full))
        return nullptr;
    // The text goes in unescaped, but for '%' itself: a native name holding
    // "%41" must come back as "%41", not as "A", when the URL is turned into
    // a path again or opened.
    full.replaceText("%", "%25", true);
    auto* url = new FUrl("file", "", nullptr);
    url->setFile(full.text(), false);
    return url;
}

// ---- UrlToPathFilter ----------------------------------------------------------------

UrlToPathFilter::UrlToPathFilter() : UObjectFilter("FUrl", "FNPath") {}

CmObject* UrlToPathFilter::clone() const
{
    return new UrlToPathFilter(*this);
}

bool UrlToPathFilter::canConvert(CmObject* object)
{
    return isFileUrl(object);
}

CmObject* UrlToPathFilter::convert(CmObject* object)
{
    if (!isFileUrl(object))
        return nullptr;
    FString posix(static_cast<FUrl*>(object)->getFile());
    // A malformed escape or an escaped NUL names no file: no path at all is
    // better than a guess.
    if (!FUrl::unescape(posix))
        return nullptr;
    return new FNPath(posix.text(), FPath::kFile);
}

// ---- registration -------------------------------------------------------------------

bool registerUrlFilters()
{
    static bool registered = false;
    if (registered)
        return true;
    registered = true;
    UConverter* converter = UConverter::instance();
    converter->addConverter(new PathToUrlFilter);
    converter->addConverter(new UrlToPathFilter);
    return true;
}
