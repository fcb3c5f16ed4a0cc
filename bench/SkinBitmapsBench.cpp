// The 100 PNG bitmaps of a skin made through the description's getBitmap, as
// a skin's first drawing meets them: a fresh description over the skin
// folder each iteration, so that every bitmap is really read, and files of
// different sizes with alpha. Against decoding the same files with the PNG
// reader alone, read straight from the file. Target: at most 1.2 times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gui/bitmaps/UDIBitmap.h"
#include "io/FNPath.h"
#include "io/FVFileSystem.h"
#include "platform/draw/DrawImage.h"
#include "platform/draw/ImageCodecs.h"
#include "skin/UIDescription.h"
#include "skin/UIParser.h"

namespace fs = std::filesystem;
namespace tp = tw::platform;

namespace {

constexpr int kBitmaps = 100;

// Width and height of the picture at index: 16 to 303 by 12 to 251 pixels,
// from knob-sized pictures to panel parts.
int widthOf(int index)
{
    return 16 + (index * 37) % 288;
}
int heightOf(int index)
{
    return 12 + (index * 53) % 240;
}

std::string fileNameOf(int index)
{
    return "bitmap" + std::to_string(index) + ".png";
}

// A picture as skins draw them: smooth shading with a fine texture, and an
// alpha edge (a rounded shape fading out), premultiplied.
std::shared_ptr<tp::DrawImage> makePicture(int index)
{
    const int w = widthOf(index);
    const int h = heightOf(index);
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            const int a = edge >= 6 ? 255 : 40 + edge * 35;
            const int r = (60 + x * 150 / w + ((x ^ y) & 7)) & 0xFF;
            const int g = (40 + y * 170 / h + index) & 0xFF;
            const int b = (90 + ((x / 4 + y / 4) % 3) * 20 + index * 3) & 0xFF;
            uint8_t* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(a);
            p[1] = uint8_t((r * a + 127) / 255);
            p[2] = uint8_t((g * a + 127) / 255);
            p[3] = uint8_t((b * a + 127) / 255);
        }
    return tp::DrawImage::createOwning(std::move(pixels), w, h, tp::PixelLayout::PremultipliedFirst);
}

// The skin folder: "Skin/images/bitmapN.png" and the skin text naming them,
// made once and removed at exit.
class SkinFolder
{
public:
    SkinFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "tw-skin-bitmaps-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        root = pattern;
        skin = root / "Skin";
        fs::create_directories(skin / "images");
        text = "<skin>\n<resources>\n";
        for (int i = 0; i < kBitmaps; ++i) {
            const fs::path file = skin / "images" / fileNameOf(i);
            std::shared_ptr<tp::DrawImage> picture = makePicture(i);
            if (!picture || !tp::encodeImageFile(*picture, tp::pngTypeIdentifier, file.string()))
                return;
            files.push_back(file.string());
            text += "\t<bitmap name=\"bitmap" + std::to_string(i) + "\" path=\"images/" + fileNameOf(i) + "\"/>\n";
        }
        text += "</resources>\n</skin>\n";
        valid = true;
    }
    ~SkinFolder()
    {
        std::error_code ignored;
        if (!root.empty())
            fs::remove_all(root, ignored);
    }
    SkinFolder(const SkinFolder&) = delete;
    SkinFolder& operator=(const SkinFolder&) = delete;

    // A new description of the skin mounted on its folder (the caller
    // releases it); null when the text did not read.
    UIDescription* newDescription() const
    {
        UIParser parser(text.data(), int32(text.size()), "bench.xml");
        if (!parser.parse(nullptr))
            return nullptr;
        UIDescription* description = parser.takeDescription(true);
        if (!description)
            return nullptr;
        FNPath mount(skin.string().c_str(), FPath::kFolder);
        auto* fileSystem = new FVFileSystem(&mount, true);
        description->setFileSystem(fileSystem, nullptr);
        fileSystem->release();
        return description;
    }

    bool valid = false;
    fs::path root;
    fs::path skin;
    std::string text;
    std::vector<std::string> files;
};

const SkinFolder& skinFolder()
{
    static const SkinFolder folder;
    return folder;
}

const std::vector<std::string>& bitmapNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> made;
        for (int i = 0; i < kBitmaps; ++i)
            made.push_back("bitmap" + std::to_string(i));
        return made;
    }();
    return names;
}

int64_t pixelCount()
{
    int64_t pixels = 0;
    for (int i = 0; i < kBitmaps; ++i)
        pixels += int64_t(widthOf(i)) * heightOf(i);
    return pixels;
}

void makeBitmapsThroughGetBitmap(benchmark::State& state)
{
    const SkinFolder& folder = skinFolder();
    if (!folder.valid) {
        state.SkipWithError("the skin folder could not be made");
        return;
    }
    const std::vector<std::string>& names = bitmapNames();
    for (auto _ : state) {
        state.PauseTiming();
        UIDescription* description = folder.newDescription();
        state.ResumeTiming();
        if (!description) {
            state.SkipWithError("the skin did not read");
            return;
        }
        int made = 0;
        for (const std::string& name : names)
            if (UBitmap* bitmap = description->getBitmap(name.c_str())) {
                benchmark::DoNotOptimize(bitmap);
                ++made;
            }
        state.PauseTiming();
        description->release();
        if (made != kBitmaps) {
            state.SkipWithError("a bitmap was not made");
            return;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBitmaps);
    state.counters["pixels"] = double(pixelCount());
}
BENCHMARK(makeBitmapsThroughGetBitmap)->Unit(benchmark::kMillisecond);

// Reads a file through stdio's buffer: the reader asks for small pieces.
class FileByteSource : public tp::ImageByteSource
{
public:
    explicit FileByteSource(std::FILE* file) : file(file) {}
    size_t read(void* buffer, size_t count) override { return std::fread(buffer, 1, count, file); }
    void skip(size_t count) override { std::fseek(file, long(count), SEEK_CUR); }
    void rewind() override { std::fseek(file, 0, SEEK_SET); }

private:
    std::FILE* file;
};

void decodeFilesWithPngReader(benchmark::State& state)
{
    const SkinFolder& folder = skinFolder();
    if (!folder.valid) {
        state.SkipWithError("the skin folder could not be made");
        return;
    }
    std::vector<std::shared_ptr<tp::DrawImage>> images;
    images.reserve(kBitmaps);
    for (auto _ : state) {
        for (const std::string& path : folder.files) {
            std::FILE* file = std::fopen(path.c_str(), "rb");
            if (!file)
                break;
            FileByteSource source(file);
            images.push_back(tp::decodeImage(source, tp::pngTypeIdentifier));
            std::fclose(file);
            if (!images.back())
                break;
        }
        state.PauseTiming();
        const bool all = images.size() == size_t(kBitmaps) && images.back();
        images.clear();
        if (!all) {
            state.SkipWithError("a file did not decode");
            return;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kBitmaps);
    state.counters["pixels"] = double(pixelCount());
}
BENCHMARK(decodeFilesWithPngReader)->Unit(benchmark::kMillisecond);

}  // namespace
