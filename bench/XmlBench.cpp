// Throughput of the XML parser and writer on a settings-like document of a
// few megabytes, beside expat parsing the very same bytes as a yardstick
// (expat is used here only). Compare the bytes_per_second columns.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <string>

#include "containers/CmArray.h"
#include "io/FMemoryStream.h"
#include "io/FXmlParser.h"
#include "io/FXmlWriter.h"

namespace {

// Times three jobs on one generated document: FXmlParser reading it, expat reading the same bytes,
// and FXmlWriter producing it. writeDocument emits the content; document() keeps one copy that
// both parse benchmarks read, while the write benchmark calls writeDocument again for each
// iteration. The parsers' callbacks only add to a Counts, so little but parsing is timed.
constexpr int kGroups = 4000;
// With 4000 groups, each holding 12 entries and one text element, plus the root, the document has
// 1 + 4000 * 14 = 56001 elements.
constexpr int kEntriesPerGroup = 12;

// Writes the benchmark document: groups of attribute entries and a text
// element each, values with the entities every XML reader knows.
void writeDocument(FXmlWriter& writer)
{
    const char* groupNames[] = {"name"};
    const char* entryNames[] = {"id", "value", "type"};
    writer.writeIndented("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", 0);
    writer.startElement("Defaults", 0, nullptr, nullptr, false);
    for (int group = 0; group < kGroups; ++group) {
        const std::string groupName = "Group" + std::to_string(group);
        // Only pointers are stored here, so groupName must stay alive until startElement has run.
        const char* groupValues[] = {groupName.c_str()};
        writer.startElement("Attributes", 1, groupNames, groupValues, false);
        for (int entry = 0; entry < kEntriesPerGroup; ++entry) {
            const std::string id = "entry" + std::to_string(entry);
            // The number varies by group and entry: group 1, entry 2 gives 1 * 31 + 2 = 33. The
            // markup characters are passed raw.
            const std::string value = "value " + std::to_string(group * 31 + entry) + " & <more> \"text\"";
            const char* values[] = {id.c_str(), value.c_str(), entry % 2 ? "int" : "string"};
            // Passing true goes with an entry that has no children and gets no endElement call;
            // the elements started with false are each ended by name.
            writer.startElement("Attribute", 3, entryNames, values, true);
        }
        writer.startElement("Text", 0, nullptr, nullptr, false);
        writer.writeText("Some text of a preset description, with <markup> & more words to read.", 1);
        writer.endElement("Text");
        writer.endElement("Attributes");
    }
    writer.endElement("Defaults");
}

const std::string& document()
{
    // Built on the first call only. Both parse benchmarks call document() before their timing
    // loop, so generation stays out of the measured time.
    static const std::string text = [] {
        FMemoryStream stream;
        FXmlWriter writer(&stream, FXmlWriter::kEscapeValues);
        writeDocument(writer);
        return std::string(reinterpret_cast<const char*>(stream.getData()), static_cast<size_t>(stream.getSize()));
    }();
    return text;
}

struct Counts
{
    int64_t elements = 0;
    int64_t attributes = 0;
    int64_t textBytes = 0;
};

class CountingParser : public FXmlParser
{
public:
    explicit CountingParser(FStream* stream) : FXmlParser(stream) {}

    bool startElement(const char*, CmArray& attributes, bool, void*) override
    {
        ++counts.elements;
        counts.attributes += attributes.getCount();
        return true;
    }
    void characterData(const char*, int32 length, void*) override { counts.textBytes += length; }

    Counts counts;
};

void BM_ParseFXmlParser(benchmark::State& state)
{
    const std::string& bytes = document();
    for (auto _ : state) {
        // The cast drops const from a string both parse benchmarks share, so nothing may write
        // through this stream. A new stream and parser per iteration start again at the first byte
        // with zero counts.
        FMemoryStream stream(const_cast<char*>(bytes.data()), static_cast<int32>(bytes.size()));
        CountingParser parser(&stream);
        if (!parser.parse(nullptr))
            state.SkipWithError(parser.getErrorText());
        benchmark::DoNotOptimize(parser.counts);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ParseFXmlParser)->Unit(benchmark::kMillisecond);

void XMLCALL expatStart(void* data, const XML_Char*, const XML_Char** attributes)
{
    auto* counts = static_cast<Counts*>(data);
    ++counts->elements;
    // Expat passes names and values alternately, ended by a null pointer, so a step of two counts
    // an entry's id, value and type as 3.
    for (const XML_Char** a = attributes; *a; a += 2)
        ++counts->attributes;
}

void XMLCALL expatEnd(void*, const XML_Char*) {}

void XMLCALL expatText(void* data, const XML_Char*, int length)
{
    // Expat may deliver one run of text in several calls, for instance around an entity, so
    // lengths are added up.
    static_cast<Counts*>(data)->textBytes += length;
}

void BM_ParseExpat(benchmark::State& state)
{
    const std::string& bytes = document();
    for (auto _ : state) {
        Counts counts;
        // A parser that has been given its final buffer can't parse another document without a
        // reset, so each iteration creates one. The null encoding leaves the choice to the
        // document's own declaration.
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, &counts);
        XML_SetElementHandler(parser, expatStart, expatEnd);
        XML_SetCharacterDataHandler(parser, expatText);
        // The final argument 1 marks this buffer as the whole input, so an unclosed element counts
        // as an error.
        if (XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) != XML_STATUS_OK)
            state.SkipWithError(XML_ErrorString(XML_GetErrorCode(parser)));
        XML_ParserFree(parser);
        benchmark::DoNotOptimize(counts);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(document().size()));
}
BENCHMARK(BM_ParseExpat)->Unit(benchmark::kMillisecond);

void BM_WriteFXmlWriter(benchmark::State& state)
{
    // Declared outside the loop because each stream dies with its iteration; every pass writes the
    // same document, so the last size serves for all.
    int64_t written = 0;
    for (auto _ : state) {
        FMemoryStream stream;
        FXmlWriter writer(&stream, FXmlWriter::kEscapeValues);
        writeDocument(writer);
        written = stream.getSize();
        benchmark::DoNotOptimize(stream.getData());
    }
    state.SetBytesProcessed(state.iterations() * written);
}
BENCHMARK(BM_WriteFXmlWriter)->Unit(benchmark::kMillisecond);

}  // namespace
