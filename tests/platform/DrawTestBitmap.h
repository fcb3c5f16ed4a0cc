#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw/DrawContext.h"
#include "platform/draw/DrawImage.h"
#include "platform/draw/ImageCodecs.h"

// Pixel memory for drawing tests: rows padded to 64 bytes as the framework's
// bitmaps are, read back pixel by pixel in A,R,G,B order, and written as a
// PNG snapshot into the build folder for a look at a failing scene.
struct DrawTestBitmap
{
    struct Pixel
    {
        int a, r, g, b;
        bool operator==(const Pixel&) const = default;
    };

    DrawTestBitmap(int w, int h) : width(w), height(h), rowBytes((size_t(w) * 4 + 63) / 64 * 64),
                                   memory(rowBytes * size_t(h), 0)
    {
    }

    std::unique_ptr<tw::platform::DrawContext> context(
        tw::platform::PixelLayout layout = tw::platform::PixelLayout::PremultipliedFirst)
    {
        return tw::platform::DrawContext::createBitmapContext(memory.data(), width, height, rowBytes, layout);
    }

    // A context flipped so that (0, 0) is the top-left pixel and v grows downward.
    std::unique_ptr<tw::platform::DrawContext> flippedContext()
    {
        auto c = context();
        c->translate(0, height);
        c->scale(1, -1);
        return c;
    }

    Pixel pixel(int x, int y) const
    {
        const uint8_t* p = &memory[size_t(y) * rowBytes + size_t(x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    void setPixel(int x, int y, Pixel value)
    {
        uint8_t* p = &memory[size_t(y) * rowBytes + size_t(x) * 4];
        p[0] = uint8_t(value.a);
        p[1] = uint8_t(value.r);
        p[2] = uint8_t(value.g);
        p[3] = uint8_t(value.b);
    }

    int countWhere(bool (*test)(const Pixel&)) const
    {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += test(pixel(x, y)) ? 1 : 0;
        return n;
    }

    void writeSnapshot(const std::string& name) const
    {
        std::filesystem::create_directories(TW_DRAW_SNAPSHOT_DIR);
        auto image = tw::platform::DrawImage::createOverMemory(memory.data(), width, height, rowBytes,
                                                               tw::platform::PixelLayout::PremultipliedFirst, false);
        if (image)
            tw::platform::encodeImageFile(*image, tw::platform::pngTypeIdentifier,
                                          std::string(TW_DRAW_SNAPSHOT_DIR) + "/" + name + ".png");
    }

    int width;
    int height;
    size_t rowBytes;
    std::vector<uint8_t> memory;
};
