// The file filters and the converter: the text filter's plain text files,
// lookups, import and export, and conversion in list order.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "containers/CmLinkedList.h"
#include "core/CmString.h"
#include "gui/graphics/UConverter.h"
#include "gui/graphics/UFileFilter.h"
#include "gui/graphics/UObjectFilter.h"
#include "gui/dialogs/UFileSelector.h"
#include "gui/views/UAlert.h"
#include "io/FMemoryStream.h"
#include "io/FNPath.h"
#include "io/FileTestFolder.h"

namespace {

// Copies by size and not up to a terminator, so a zero byte or a stray terminator in the stream
// would show in the comparison.
std::string contentOf(FMemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getSize()));
}

// Makes a stream that looks like an opened text file. The file type is set because the converter
// picks its filter by the type of the stream. The caller owns the result and releases it.
FMemoryStream* textStream(const std::string& bytes)
{
    auto* stream = new FMemoryStream;
    stream->setFileType(UTextFilter::getTextFileType());
    int32 written = 0;
    if (!bytes.empty())
        stream->write(bytes.data(), int32(bytes.size()), &written);
    // Writing leaves the position at the end; without the rewind a reader would find nothing.
    stream->rewind();
    return stream;
}

// A converter that counts its calls and answers a fixed object (or none).
class CountingFilter : public UObjectFilter
{
public:
    // The two class names go to the base class, which the registry matches against. The flag and
    // the result text are fixed per instance, so a test can set up a converter that refuses, one
    // that accepts but yields nothing, and one that succeeds.
    CountingFilter(const char* source, const char* target, bool can, const char* result)
        : UObjectFilter(source, target), can(can), result(result)
    {
    }
    bool canConvert(CmObject*) override { return can; }
    CmObject* convert(CmObject*) override
    {
        // Counted before the result is chosen, so a call that answers null is counted too. A
        // non-null answer is a new string that the caller must release.
        ++calls;
        return result ? new CmString(result) : nullptr;
    }
    bool can;
    const char* result;
    int calls = 0;
};

// A text filter whose write fails halfway: it writes a part, then either
// answers false or raises.
class FailingTextFilter : public UTextFilter
{
public:
    explicit FailingTextFilter(bool raise) : raise(raise) {}
    // Four bytes reach the stream before the failure, so exportToFile has a partly written file to
    // deal with. Both ways of failing must look the same to its caller.
    bool write(CmObject*) override
    {
        int32 written = 0;
        getStream()->write("part", 4, &written);
        if (raise)
            throw std::runtime_error("disk full");
        return false;
    }
    bool raise;
};

// Counts every entry directly in the folder whatever its name, which finds a leftover temporary
// file without knowing what it would be called.
size_t countFiles(const FileTestFolder& folder)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++count;
    return count;
}

}  // namespace

TEST(TextFilterTest, ReadsAndWritesPlainTextByteForByte)
{
    struct Case
    {
        std::string file;
        std::string text;
    };
    const std::string long600(600, 'x');
    // Cases with a zero byte need the length given, as a string built from the bare literal would
    // end at the zero. An empty file is a valid text and reads as an empty string.
    const Case cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"line one\r\nline two\n", "line one\r\nline two\n"},
        {std::string("\xA5\xD0\xFF", 3), std::string("\xA5\xD0\xFF", 3)},  // 8-bit bytes kept as they are
        {long600, long600},                                              // three pieces: 255, 255, 90
        {std::string("ab\0cd", 5), "abcd"},                              // the zero byte dropped, the rest kept
    };
    for (const Case& c : cases)
    {
        UTextFilter filter;
        FMemoryStream* in = textStream(c.file);
        auto* string = new CmString;
        filter.setStream(in);
        EXPECT_TRUE(filter.read(string)) << c.text;
        // Built from length() and not from the terminator alone, so a length that disagrees with
        // the text is noticed.
        EXPECT_EQ(std::string(string->text(), size_t(string->length())), c.text);

        auto* out = new FMemoryStream;
        filter.setStream(out);
        EXPECT_TRUE(filter.write(string));
        // Compared with the text and not the file: the five bytes of "ab\0cd" are read as four
        // characters, and four are written.
        EXPECT_EQ(contentOf(*out), c.text);  // no terminator
        out->release();
        string->release();
        in->release();
    }
}

TEST(TextFilterTest, RefusesObjectsThatAreNoStrings)
{
    UTextFilter filter;
    FMemoryStream* stream = textStream("abc");
    filter.setStream(stream);
    // Any object that is not a CmString would do here. Reading, writing and accepting must all
    // refuse it.
    auto* notString = new UObjectFilter;
    EXPECT_FALSE(filter.read(notString));
    EXPECT_FALSE(filter.write(notString));
    EXPECT_FALSE(filter.accepts(notString));
    notString->release();
    stream->release();
    const FFileType& type = UTextFilter::getTextFileType();
    EXPECT_STREQ(type.getName().text(), "Text File");
    EXPECT_EQ(type.getMacType(), FFileType::makeMacType("TEXT"));
    EXPECT_STREQ(type.getUnixType().text(), "txt");
    EXPECT_STREQ(type.getMimeType().text(), "text/plain");
}

TEST(ConverterTest, FileFilterLookupsImportAndExport)
{
    // A registry of its own keeps the filters added here out of the shared UConverter::instance().
    UConverter registry;
    registry.addFileFilter(new UTextFilter);
    const FFileType& text = UTextFilter::getTextFileType();
    const FFileType other("Other", "OTHR", "oth", "oth");
    auto* string = new CmString("hello");

    // A null file type matches any type and a null class name any class, but at least one of them
    // must be given: with both null nothing is found.
    EXPECT_NE(registry.findFileFilter("CmString", nullptr), nullptr);
    EXPECT_NE(registry.findFileFilter("CmString", &text), nullptr);
    EXPECT_EQ(registry.findFileFilter("CmString", &other), nullptr);
    EXPECT_NE(registry.findFileFilter(nullptr, &text), nullptr);
    EXPECT_EQ(registry.findFileFilter(nullptr, nullptr), nullptr);
    EXPECT_EQ(registry.findFileFilterFor(nullptr, nullptr), nullptr);
    EXPECT_TRUE(registry.canExport(string));
    EXPECT_FALSE(registry.canExport(string, &other));
    EXPECT_TRUE(registry.canReadOrWrite(true, string, &text));
    EXPECT_TRUE(registry.canImport(&text, "CmString"));
    EXPECT_FALSE(registry.canImport(&other, "CmString"));

    // The list is reference counted, so the deleter releases it and does not delete it. The later
    // reset releases this first list once the second has been made.
    std::unique_ptr<CmLinkedList, void (*)(CmLinkedList*)> types(registry.getExportFileTypes(string),
                                                                 [](CmLinkedList* l) { if (l) l->release(); });
    registry.addFileFilter(new UTextFilter);  // the same type twice is listed once
    types.reset(registry.getExportFileTypes(string));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->getCount(), 1);
    EXPECT_STREQ(static_cast<FFileType*>(types->at(0))->getName().text(), "Text File");
    auto* filter = new UObjectFilter;
    // An object that no filter writes gives null and not an empty list, so callers have to check
    // before counting.
    EXPECT_EQ(registry.getExportFileTypes(filter), nullptr);
    filter->release();

    // textStream is used for an empty output as well, because exportObject needs the file type on
    // the stream to find a filter.
    auto* out = textStream("");
    EXPECT_TRUE(registry.exportObject(string, out));
    EXPECT_EQ(contentOf(*out), "hello");
    // Import reads from the current position, which the export left behind the last byte.
    out->rewind();
    CmObject* imported = registry.importObject(out, "CmString");
    ASSERT_NE(imported, nullptr);
    EXPECT_STREQ(static_cast<CmString*>(imported)->text(), "hello");
    imported->release();
    // Object and bytes stay the same and just the type changes, so both failures below come from
    // the filter lookup.
    out->setFileType(other);
    EXPECT_EQ(registry.importObject(out, "CmString"), nullptr);
    EXPECT_FALSE(registry.exportObject(string, out));
    out->release();
    string->release();
}

TEST(ConverterTest, ConvertTriesConvertersInOrder)
{
    UConverter registry;
    // The order of adding is the order of trying. The first converter refuses in canConvert and
    // its convert is never called; the second accepts but yields null, which lets the search go
    // on; the third gives the result. The counts 0, 1, 1 below record that path.
    auto* refusing = new CountingFilter("CmString", "CmString", false, "never");
    auto* empty = new CountingFilter("CmString", "CmString", true, nullptr);
    auto* giving = new CountingFilter("CmString", "CmString", true, "converted");
    registry.addConverter(refusing);
    registry.addConverter(empty);
    registry.addConverter(giving);
    auto* string = new CmString("x");
    EXPECT_EQ(registry.convert(nullptr, "CmString"), nullptr);
    CmObject* result = registry.convert(string, "CmString");
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(static_cast<CmString*>(result)->text(), "converted");
    EXPECT_EQ(refusing->calls, 0);
    EXPECT_EQ(empty->calls, 1);
    EXPECT_EQ(giving->calls, 1);
    // findConverter stops at the first converter that says it can, without trying it. Here it
    // answers a different one from the converter that produced the result above.
    EXPECT_EQ(registry.findConverter(string, "CmString"), empty);
    // Export through a converter: a string written as a text file by way of
    // a converter whose target is a string.
    registry.addFileFilter(new UTextFilter);
    // The false argument asks about export.
    EXPECT_TRUE(registry.canImportOrExport(false, "CmString", &UTextFilter::getTextFileType()));
    result->release();
    string->release();
}

TEST(ExportToFileTest, WritesTheGivenOrChosenFileAndNothingElse)
{
    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    // The selector keeps its script and run count in static state, so it is cleared before the
    // test, which expects a count of 0 below, and again at the end.
    UFileSelector::clearScript();
    UTextFilter filter;
    auto* string = new CmString("exported text");

    FNPath given(folder.file("given.txt").c_str(), FNPath::kFile);
    EXPECT_TRUE(filter.exportToFile(string, &given));
    EXPECT_EQ(folder.read("given.txt"), "exported text");
    EXPECT_EQ(UFileSelector::getRunCount(), 0);  // a path given: no dialog

    // An existing file is replaced whole.
    folder.write("old.txt", "a much longer old content than the new one");
    // The old content has 42 characters and the new one 13, so writing over it in place would
    // leave a visible tail.
    FNPath old(folder.file("old.txt").c_str(), FNPath::kFile);
    EXPECT_TRUE(filter.exportToFile(string, &old));
    EXPECT_EQ(folder.read("old.txt"), "exported text");

    // Without a path the save dialog asks, titled after the file type.
    UFileSelector::scriptAnswer({folder.file("chosen.txt").c_str()});
    EXPECT_TRUE(filter.exportToFile(string, nullptr));
    EXPECT_EQ(folder.read("chosen.txt"), "exported text");
    EXPECT_EQ(UFileSelector::getLastMode(), UFileSelector::kSave);
    EXPECT_STREQ(UFileSelector::getLastTitle().text(), "Export Text File");
    UFileSelector::scriptCancel();
    // Cancelling counts as not exported, so the caller gets false just as for a failure.
    EXPECT_FALSE(filter.exportToFile(string, nullptr));
    // The three are given.txt, old.txt and chosen.txt; the cancelled export added none.
    EXPECT_EQ(countFiles(folder), 3u);  // no temporary left behind

    // A filter that cannot write asks nothing and writes nothing.
    UFileFilter none;
    // The count is compared with its earlier value because the dialogs above have already run.
    const int32 runs = UFileSelector::getRunCount();
    EXPECT_FALSE(none.exportToFile(string, nullptr));
    EXPECT_EQ(UFileSelector::getRunCount(), runs);
    UFileSelector::clearScript();
    string->release();
}

TEST(ExportToFileTest, FailedWriteTellsTheUserAndLeavesNoFile)
{
    FileTestFolder folder;
    ASSERT_TRUE(folder.isValid());
    auto* string = new CmString("text");
    // The second round throws out of write. exportToFile has to catch that, as an exception
    // leaving it would end the test.
    for (const bool raise : {false, true})
    {
        FailingTextFilter filter(raise);
        // The alert count runs on between exports, so the difference is checked and not the total.
        const int32 alerts = UAlert::countAlerts();
        FNPath fresh(folder.file("fresh.txt").c_str(), FNPath::kFile);
        EXPECT_FALSE(filter.exportToFile(string, &fresh)) << raise;
        EXPECT_EQ(UAlert::countAlerts(), alerts + 1);
        // The message names the file without its folder.
        EXPECT_STREQ(UAlert::getLastMessage(), "Could not export fresh.txt");
        // The four bytes already written must not remain under the target name or any other.
        EXPECT_EQ(countFiles(folder), 0u);

        // An older file of that name keeps its content.
        folder.write("kept.txt", "old");
        FNPath kept(folder.file("kept.txt").c_str(), FNPath::kFile);
        // An old file can survive a failed write only if the new content does not touch it before
        // the write has succeeded.
        EXPECT_FALSE(filter.exportToFile(string, &kept));
        EXPECT_EQ(folder.read("kept.txt"), "old");
        EXPECT_EQ(countFiles(folder), 1u);
        // Removed so that the next round starts with an empty folder; its check for 0 files would
        // fail otherwise.
        std::filesystem::remove(folder.file("kept.txt"));
    }

    // A file that cannot be made (its folder is a file) fails without an
    // alert.
    folder.write("plain", "a file, not a folder");
    // The ordinary filter is used because the failure comes from opening the file, before anything
    // is written.
    UTextFilter filter;
    const int32 alerts = UAlert::countAlerts();
    FNPath nowhere(folder.file("plain/out.txt").c_str(), FNPath::kFile);
    EXPECT_FALSE(filter.exportToFile(string, &nowhere));
    EXPECT_EQ(UAlert::countAlerts(), alerts);
    string->release();
}

TEST(ConverterTest, ImportAndExportByWayOfConverters)
{
    UConverter registry;
    registry.addFileFilter(new UTextFilter);
    const FFileType& text = UTextFilter::getTextFileType();
    // Something that comes from a string: importable from a text file.
    registry.addConverter(new CountingFilter("UObjectFilter", "CmString", true, "x"));
    // Import works in two steps here: the text filter gives a CmString and the converter links
    // that class with UObjectFilter. UConverter has no such link, so the next check fails.
    EXPECT_TRUE(registry.canImport(&text, "UObjectFilter"));
    EXPECT_FALSE(registry.canImport(&text, "UConverter"));
    // Something a string turns into: exportable as a text file.
    EXPECT_FALSE(registry.canImportOrExport(false, "UFileFilter", &text));
    registry.addConverter(new CountingFilter("CmString", "UTextFilter", true, nullptr));
    // The target is matched by kind: a UTextFilter is also a UFileFilter, so asking for the base
    // class succeeds.
    EXPECT_TRUE(registry.canImportOrExport(false, "UFileFilter", &text));  // the target is a kind of it
    EXPECT_FALSE(registry.canImportOrExport(false, "UConverter", &text));
    // A target class the class registry does not know qualifies nowhere.
    auto* unknown = new CountingFilter("CmString", "NoSuchClass", true, "y");
    registry.addConverter(unknown);
    auto* string = new CmString("s");
    // Even the identical name does not match, since the target has to be found in the class
    // registry before its kind can be compared.
    EXPECT_EQ(registry.findConverter(string, "NoSuchClass"), nullptr);
    EXPECT_FALSE(registry.canConvert(string, "NoSuchClass"));
    // The registry gives up its reference here, so the pointer must not be used afterwards.
    EXPECT_TRUE(registry.removeConverter(unknown));  // and released
    auto* unlisted = new UObjectFilter;
    // A converter that was not listed is left alone, and its reference stays with the test, which
    // releases it.
    EXPECT_FALSE(registry.removeConverter(unlisted));
    unlisted->release();
    string->release();
}
