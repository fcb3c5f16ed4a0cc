#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "io/FileTestFolder.h"
#include "platform/EnvironmentScope.h"
#include "platform/draw/DrawImage.h"
#include "platform/draw/ImageCodecs.h"

// A private desktop for icon tests: HOME, XDG_DATA_HOME and XDG_DATA_DIRS
// point into a fresh temporary folder (TONEWRIGHT_ICON_THEME is cleared)
// until the object goes, so no theme or MIME table of the machine is seen.
// Themes, PNG icons of one colour and MIME tables are written into its
// shared data folder ("share").
class IconThemeFolder
{
public:
    IconThemeFolder()
    {
        std::filesystem::create_directories(share());
        std::filesystem::create_directories(home() + "/.local/share");
        environment.set("HOME", home());
        environment.set("XDG_DATA_HOME", home() + "/.local/share");
        environment.set("XDG_DATA_DIRS", share());
        environment.set("TONEWRIGHT_ICON_THEME", nullptr);
    }

    bool isValid() const { return folder.isValid(); }
    std::string root() const { return folder.path().string(); }
    std::string home() const { return root() + "/home"; }
    std::string share() const { return root() + "/share"; }
    void setTheme(const char* name) { environment.set("TONEWRIGHT_ICON_THEME", name); }

    // Any file under the root; folders are made.
    std::string writeFile(const std::string& relative, const std::string& content) const
    {
        const std::filesystem::path path = folder.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    // share/icons/<theme>/index.theme with the inheritance and size folders
    // given as index text, e.g. "[48x48/places]\nSize=48\nType=Fixed\n".
    void writeTheme(const std::string& theme, const std::string& inherits, const std::vector<std::string>& folders,
                    const std::string& sections) const
    {
        std::string text = "[Icon Theme]\nName=" + theme + "\n";
        if (!inherits.empty())
            text += "Inherits=" + inherits + "\n";
        text += "Directories=";
        for (size_t i = 0; i < folders.size(); ++i)
            text += (i ? "," : "") + folders[i];
        text += "\n\n" + sections;
        writeFile("share/icons/" + theme + "/index.theme", text);
    }

    // A PNG of side × side pixels of one opaque colour (0xRRGGBB) at
    // share/icons/<theme>/<sizeFolder>/<name>.png.
    std::string writeIcon(const std::string& theme, const std::string& sizeFolder, const std::string& name,
                          int side, uint32_t rgb) const
    {
        return writeFile("share/icons/" + theme + "/" + sizeFolder + "/" + name + ".png", png(side, side, rgb));
    }

    static std::string png(int width, int height, uint32_t rgb)
    {
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        for (size_t i = 0; i < pixels.size(); i += 4)
        {
            pixels[i] = 255;
            pixels[i + 1] = uint8_t(rgb >> 16);
            pixels[i + 2] = uint8_t(rgb >> 8);
            pixels[i + 3] = uint8_t(rgb);
        }
        auto image = tw::platform::DrawImage::createOwning(std::move(pixels), width, height,
                                                           tw::platform::PixelLayout::PremultipliedFirst);
        StringSink sink;
        if (image)
            tw::platform::encodeImage(*image, tw::platform::pngTypeIdentifier, sink);
        return sink.bytes;
    }

private:
    struct StringSink : tw::platform::ImageByteSink
    {
        std::string bytes;
        size_t write(const void* data, size_t count) override
        {
            bytes.append(static_cast<const char*>(data), count);
            return count;
        }
    };

    FileTestFolder folder;
    EnvironmentScope environment;
};
