#include "io/FUrlFilters.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "containers/CmContainer.h"
#include "gui/graphics/UConverter.h"
#include "io/FNPath.h"
#include "io/FUrl.h"

namespace {

struct Releaser
{
    void operator()(CmObject* object) const
    {
        if (object)
            object->release();
    }
};
using Ref = std::unique_ptr<CmObject, Releaser>;

std::string fullText(CmObject* object)
{
    FString out;
    static_cast<FPath*>(object)->getFullPath(out);
    return out.text();
}

int32 countFilters()
{
    int32 count = 0;
    const std::unique_ptr<CmIterator> walk(UConverter::instance()->newConverterIterator());
    while (!walk->isDone() && walk->next())
        ++count;
    return count;
}

TEST(FUrlFiltersTest, NativePathBecomesAFileUrlWithFourSlashes)
{
    PathToUrlFilter filter;
    EXPECT_STREQ(filter.getSourceClass().text(), "FNPath");
    EXPECT_STREQ(filter.getTargetClass().text(), "FUrl");
    FNPath path("/a/b", FPath::kFile);
    ASSERT_TRUE(filter.canConvert(&path));
    Ref url(filter.convert(&path));
    ASSERT_TRUE(url);
    ASSERT_TRUE(url->isA("FUrl"));
    EXPECT_EQ(fullText(url.get()), "file:////a/b");
    EXPECT_STREQ(static_cast<FUrl*>(url.get())->getFile().text(), "/a/b");
}

TEST(FUrlFiltersTest, FileUrlBecomesANativePath)
{
    UrlToPathFilter filter;
    EXPECT_STREQ(filter.getSourceClass().text(), "FUrl");
    EXPECT_STREQ(filter.getTargetClass().text(), "FNPath");
    FUrl url("file:////a/b%20c.txt");
    ASSERT_TRUE(filter.canConvert(&url));
    Ref path(filter.convert(&url));
    ASSERT_TRUE(path);
    ASSERT_TRUE(path->isA("FNPath"));
    EXPECT_EQ(fullText(path.get()), "/a/b c.txt");
    EXPECT_TRUE(static_cast<FNPath*>(path.get())->isFile());
}

TEST(FUrlFiltersTest, OnlyWhatEachFilterServesIsConverted)
{
    PathToUrlFilter toUrl;
    UrlToPathFilter toPath;
    FPath plainPath("/a", FPath::kFile);
    FUrl http("http://h/a");
    FUrl badEscape("file:////a/%zz");
    EXPECT_FALSE(toUrl.canConvert(&plainPath));  // exactly a native path
    EXPECT_FALSE(toUrl.canConvert(&http));
    EXPECT_EQ(toUrl.convert(&plainPath), nullptr);
    EXPECT_FALSE(toPath.canConvert(&http));
    EXPECT_EQ(toPath.convert(&http), nullptr);
    EXPECT_EQ(toPath.convert(&badEscape), nullptr);
    EXPECT_EQ(toUrl.convert(nullptr), nullptr);
    EXPECT_EQ(toPath.convert(nullptr), nullptr);
}

TEST(FUrlFiltersTest, NamesWithEscapesSurviveTheRoundTrip)
{
    for (const char* name : {"/a/b", "/a/b c.txt", "/a/100%.txt", "/a/%41", "/x/%2541/y"}) {
        SCOPED_TRACE(name);
        FNPath path(name, FPath::kFile);
        Ref url(PathToUrlFilter().convert(&path));
        ASSERT_TRUE(url);
        Ref back(UrlToPathFilter().convert(url.get()));
        ASSERT_TRUE(back);
        EXPECT_EQ(fullText(back.get()), fullText(&path));
    }
}

TEST(FUrlFiltersTest, ConverterFindsTheFiltersOnceRegistered)
{
    registerUrlFilters();
    const int32 count = countFilters();
    registerUrlFilters();  // a second call adds nothing
    EXPECT_EQ(countFilters(), count);

    UConverter* converter = UConverter::instance();
    FNPath path("/a/b", FPath::kFile);
    EXPECT_TRUE(converter->canConvert(&path, "FUrl"));
    EXPECT_TRUE(converter->canConvert(&path, "FPath"));  // FUrl is a kind of FPath
    EXPECT_FALSE(converter->canConvert(&path, "FNPath"));
    Ref url(converter->convert(&path, "FUrl"));
    ASSERT_TRUE(url);
    EXPECT_EQ(fullText(url.get()), "file:////a/b");

    Ref back(converter->convert(url.get(), "FNPath"));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isEqual(&path));

    FUrl http("http://h/a");
    EXPECT_FALSE(converter->canConvert(&http, "FNPath"));
    EXPECT_EQ(converter->convert(&http, "FNPath"), nullptr);
    EXPECT_EQ(converter->convert(nullptr, "FUrl"), nullptr);
}

// A filter that passes the test but gives nothing leaves the turn to the next.
class EmptyFilter : public UObjectFilter
{
public:
    EmptyFilter() : UObjectFilter("FNPath", "FUrl") {}
    bool canConvert(CmObject*) override { return true; }
    CmObject* convert(CmObject*) override
    {
        ++calls;
        return nullptr;
    }
    int calls = 0;
};

TEST(FUrlFiltersTest, ConverterSkipsFiltersThatGiveNothing)
{
    UConverter converter;
    auto* empty = new EmptyFilter;
    converter.addConverter(empty);
    converter.addConverter(new PathToUrlFilter);
    FNPath path("/a", FPath::kFile);
    EXPECT_EQ(converter.findConverter(&path, "FUrl"), empty);
    Ref url(converter.convert(&path, "FUrl"));
    ASSERT_TRUE(url);
    EXPECT_EQ(fullText(url.get()), "file:////a");
    EXPECT_EQ(empty->calls, 1);

    EXPECT_TRUE(converter.removeConverter(empty));
    EXPECT_FALSE(converter.removeConverter(nullptr));
    EXPECT_EQ(converter.findConverter(&path, "FUrl")->getClassName(), std::string("PathToUrlFilter"));
}

TEST(FUrlFiltersTest, BaseFilterConvertsNothing)
{
    UObjectFilter base;
    EXPECT_TRUE(base.getSourceClass().isEmpty());
    EXPECT_TRUE(base.getTargetClass().isEmpty());
    FNPath path("/a", FPath::kFile);
    EXPECT_FALSE(base.canConvert(&path));
    EXPECT_EQ(base.convert(&path), nullptr);
}

}  // namespace
