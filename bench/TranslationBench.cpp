// Loading a generated "translation.xml" (5,000 keys in three languages, the
// current one German) into a fresh translator, beside expat parsing the very
// same bytes with handlers that only count, as a yardstick. Our figure
// includes what the translator keeps: the German dictionary, the language
// table and the English replacements.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "frame/UTranslator.h"
#include "platform/system/StandardFolders.h"

namespace {

constexpr int kKeys = 5000;

const std::string& document()
{
    static const std::string text = [] {
        std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<LanguageTable>\n"
                          "  <language key=\"de\">Deutsch</language>\n  <language key=\"fr\">Fran\xE7"
                          "ais</language>\n  <language key=\"us\">English</language>\n</LanguageTable>\n"
                          "<StringTable>\n";
        for (int i = 0; i < kKeys; ++i) {
            const std::string n = std::to_string(i);
            xml += "  <String Key=\"Command number " + n + " of the menu\">\n";
            xml += "    <de>Befehl Nummer " + n + " des Men\xFCs</de>\n";
            xml += "    <fr>Commande num\xE9ro " + n + " du menu</fr>\n";
            xml += "    <us>Menu command " + n + "</us>\n";
            xml += "  </String>\n";
        }
        xml += "</StringTable>\n";
        return xml;
    }();
    return text;
}

// German is the current language: "lang.cfg" in a settings folder of the
// benchmark's own.
void chooseGerman()
{
    static const bool chosen = [] {
        char pattern[] = "/tmp/tw-translation-bench-XXXXXX";
        if (!mkdtemp(pattern))
            return false;
        ::setenv("XDG_CONFIG_HOME", pattern, 1);
        char folder[4096];
        if (!tw::platform::getStandardFolder(tw::platform::StandardFolder::Preferences, folder, sizeof folder))
            return false;
        std::ofstream(std::filesystem::path(folder) / "lang.cfg") << "de";
        return true;
    }();
    (void)chosen;
}

void BM_LoadTranslations(benchmark::State& state)
{
    chooseGerman();
    const std::string& bytes = document();
    for (auto _ : state) {
        UTranslator translator;
        translator.loadLanguageChoice();
        if (!translator.loadTranslationBuffer(bytes.data(), int32(bytes.size()), true))
            state.SkipWithError("the document did not parse");
        benchmark::DoNotOptimize(translator.lookup("Command number 4999 of the menu"));
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}
BENCHMARK(BM_LoadTranslations)->Unit(benchmark::kMillisecond);

struct Counts
{
    int64_t elements = 0;
    int64_t textBytes = 0;
};

void XMLCALL countStart(void* data, const XML_Char*, const XML_Char**)
{
    ++static_cast<Counts*>(data)->elements;
}

void XMLCALL countEnd(void*, const XML_Char*) {}

void XMLCALL countText(void* data, const XML_Char*, int length)
{
    static_cast<Counts*>(data)->textBytes += length;
}

void BM_ParseTranslationsExpat(benchmark::State& state)
{
    const std::string& bytes = document();
    // Expat wants one root element: the same bytes inside one.
    const std::string rooted = "<Translations>" + bytes.substr(bytes.find('\n') + 1) + "</Translations>";
    for (auto _ : state) {
        Counts counts;
        XML_Parser parser = XML_ParserCreate("ISO-8859-1");
        XML_SetUserData(parser, &counts);
        XML_SetElementHandler(parser, countStart, countEnd);
        XML_SetCharacterDataHandler(parser, countText);
        if (XML_Parse(parser, rooted.data(), int(rooted.size()), 1) != XML_STATUS_OK)
            state.SkipWithError(XML_ErrorString(XML_GetErrorCode(parser)));
        XML_ParserFree(parser);
        benchmark::DoNotOptimize(counts);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}
BENCHMARK(BM_ParseTranslationsExpat)->Unit(benchmark::kMillisecond);

}  // namespace
