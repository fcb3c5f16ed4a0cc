// System icons over fake icon themes and MIME tables in a temporary folder:
// size folders, inheritance, hicolor last, globs, refused names, broken
// files, paths and the request counter.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/IconThemeFolder.h"
#include "platform/draw/SystemIcons.h"
#include "platform/files/Volumes.h"

using namespace tw::platform;

namespace {

// The side asked for throughout; the folder sizes in the cases are picked by their distance from
// it.
constexpr int kSide = 128;

// Packs four characters with the first in the top byte: "fldr" gives 0x666C6472. The step through
// uint8_t keeps a character above 127 from spreading its sign over the higher bytes. The text must
// have at least four characters, since exactly four are read.
uint32_t typeCode(const char* text)
{
    return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
           (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}

// The colour (0xRRGGBB) of the pixel in the middle, or ~0 without an image.
uint32_t middleColour(const std::shared_ptr<DrawImage>& image)
{
    std::vector<uint8_t> pixels;
    // A colour fills only 24 bits, so ~0 equals none of them, and a missing image shows up as a
    // plain mismatch.
    if (!image || !image->copyPixels(pixels))
        return ~0u;
    // Pixels are four bytes each, row after row without gaps, with alpha first; hence the colour
    // starts at at + 1. For 128 x 128 the middle is pixel 64 * 128 + 64 = 8256, which starts at
    // byte 33024.
    const size_t at = (size_t(image->height() / 2) * size_t(image->width()) + size_t(image->width() / 2)) * 4;
    return (uint32_t(pixels[at + 1]) << 16) | (uint32_t(pixels[at + 2]) << 8) | pixels[at + 3];
}

// One index section for a folder of Fixed type, which matches its own size only. The blank line at
// the end lets sections simply be strung together.
std::string fixed(const std::string& folder, int size)
{
    return "[" + folder + "]\nSize=" + std::to_string(size) + "\nType=Fixed\n\n";
}

TEST(SystemIconsTest, TheSizeFolderNearestTheSideIsChosen)
{
    // The smallest distance from 128 wins: 64 is 64 away and 256 is 128 away, so 64x64 is chosen.
    // A section without a Type is a Threshold one, so 130 with a threshold of 4 covers 126 to 134
    // and matches, while the fixed 127 misses by 1. 96 and 160 are both 32 away, and the larger
    // wins. Size 64 at scale 2 counts as 128 pixels, an exact match.
    const struct
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> folders;  // name, index section
        const char* expected;                                      // the folder chosen
    } cases[] = {
        {"the closer of two fixed sizes", {{"64x64", fixed("64x64", 64)}, {"256x256", fixed("256x256", 256)}}, "64x64"},
        {"the closer of two fixed sizes, larger", {{"48x48", fixed("48x48", 48)}, {"160x160", fixed("160x160", 160)}},
         "160x160"},
        {"an exact size before a nearer-listed one",
         {{"96x96", fixed("96x96", 96)}, {"128x128", fixed("128x128", 128)}}, "128x128"},
        {"a threshold around the side matches",
         {{"130x130", "[130x130]\nSize=130\nThreshold=4\n\n"}, {"128x128", fixed("128x128", 127)}}, "130x130"},
        {"a scalable range holding the side matches",
         {{"64x64", fixed("64x64", 64)}, {"range", "[range]\nSize=32\nMinSize=16\nMaxSize=256\nType=Scalable\n\n"}},
         "range"},
        {"equal distances take the larger", {{"96x96", fixed("96x96", 96)}, {"160x160", fixed("160x160", 160)}},
         "160x160"},
        {"absurd sizes and scales are skipped",
         {{"huge", "[huge]\nSize=60000\nScale=1000\n\n"}, {"bad", "[bad]\nSize=-5\n\n"},
          {"64x64", fixed("64x64", 64)}},
         "64x64"},
        {"a doubled scale counts in pixels",
         {{"48x48", fixed("48x48", 48)}, {"64x64@2", "[64x64@2]\nSize=64\nScale=2\nType=Fixed\n\n"}}, "64x64@2"},
    };
    for (const auto& c : cases)
    {
        // A new folder tree for each case, so icons from an earlier one can't be found.
        IconThemeFolder desktop;
        ASSERT_TRUE(desktop.isValid());
        std::vector<std::string> names;
        std::string sections;
        for (const auto& folder : c.folders)
        {
            names.push_back(folder.first);
            sections += folder.second;
            // The picture is the same 8 pixel one in each folder, whatever size the folder claims,
            // so the choice can only come from the index.
            desktop.writeIcon("Adwaita", folder.first, "folder", 8, 0x102030);
        }
        desktop.writeTheme("Adwaita", "", names, sections);
        const std::string file = findIconFile("folder", kSide);
        EXPECT_EQ(file, desktop.share() + "/icons/Adwaita/" + c.expected + "/folder.png") << c.what;
    }
}

TEST(SystemIconsTest, IconsAreScaledToTheSideFromTheChosenFile)
{
    IconThemeFolder desktop;
    desktop.writeTheme("Adwaita", "", {"48x48/places", "512x512/places"},
                       fixed("48x48/places", 48) + fixed("512x512/places", 512));
    desktop.writeIcon("Adwaita", "48x48/places", "folder", 48, 0xff0000);
    desktop.writeIcon("Adwaita", "512x512/places", "folder", 512, 0x00ff00);
    // 48 is 80 away from 128 and 512 is 384 away, so the small red picture is chosen and enlarged,
    // although the green one would only need shrinking.
    auto icon = systemIconForTypeCode(typeCode("fldr"), kSide);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width(), kSide);
    EXPECT_EQ(icon->height(), kSide);
    EXPECT_EQ(middleColour(icon), 0xff0000u);

    // A wide picture keeps its proportions: centred, the rest transparent.
    desktop.writeFile("share/icons/Adwaita/48x48/places/folder-open.png", IconThemeFolder::png(48, 24, 0x0000ff));
    // This file appeared after the theme had already been searched once, and it must still be
    // found.
    auto open = systemIconForTypeCode(typeCode("ofld"), kSide);
    ASSERT_NE(open, nullptr);
    std::vector<uint8_t> pixels;
    // Scaled to 128 wide, the 48 x 24 picture is 64 high and fills rows 32 to 95, so both corners
    // lie outside it. Index 0 is the alpha byte of the first pixel, and (128 * 128 - 1) * 4 =
    // 65532 that of the last.
    ASSERT_TRUE(open->copyPixels(pixels));
    EXPECT_EQ(pixels[0], 0);                                 // top left: outside the picture
    EXPECT_EQ(middleColour(open), 0x0000ffu);
    EXPECT_EQ(pixels[(size_t(kSide) * kSide - 1) * 4], 0);  // bottom right
}

TEST(SystemIconsTest, InheritedThemesAreSearchedAndHicolorComesLast)
{
    // Each picture has a colour number of its own, so the colour found tells which theme's file
    // was used. Together the lookups show the order Mine, Parent, Adwaita, hicolor.
    IconThemeFolder desktop;
    desktop.setTheme("Mine");
    const std::string sections = fixed("48x48/places", 48) + fixed("48x48/status", 48);
    const std::vector<std::string> folders = {"48x48/places", "48x48/status"};
    // hicolor is named first, and a cycle back to Mine is harmless.
    desktop.writeTheme("Mine", "hicolor,Parent", folders, sections);
    desktop.writeTheme("Parent", "Mine", folders, sections);
    desktop.writeTheme("hicolor", "", folders, sections);
    // Neither Mine nor Parent inherits Adwaita; the search still has to reach it, after both of
    // them and ahead of hicolor.
    desktop.writeTheme("Adwaita", "", folders, sections);
    desktop.writeIcon("Mine", "48x48/places", "folder", 48, 0x000001);
    desktop.writeIcon("Parent", "48x48/places", "folder", 48, 0x000002);
    desktop.writeIcon("Parent", "48x48/places", "folder-open", 48, 0x000003);
    desktop.writeIcon("hicolor", "48x48/places", "folder-open", 48, 0x000004);
    // Only hicolor has this icon, so finding it proves that the search goes on to the very end of
    // the chain.
    desktop.writeIcon("hicolor", "48x48/status", "dialog-warning", 48, 0x000005);
    desktop.writeIcon("Adwaita", "48x48/status", "dialog-error", 48, 0x000006);
    desktop.writeIcon("hicolor", "48x48/status", "dialog-error", 48, 0x000007);

    EXPECT_EQ(middleColour(systemIconForTypeCode(typeCode("fldr"), kSide)), 0x000001u);  // own theme first
    EXPECT_EQ(middleColour(systemIconForTypeCode(typeCode("ofld"), kSide)), 0x000003u);  // parent before hicolor
    EXPECT_EQ(middleColour(systemIconForTypeCode(typeCode("caut"), kSide)), 0x000005u);  // hicolor at the end
    EXPECT_EQ(middleColour(systemIconForTypeCode(typeCode("stop"), kSide)), 0x000006u);  // Adwaita before hicolor
    EXPECT_EQ(systemIconForTypeCode(typeCode("note"), kSide), nullptr);                 // nobody has it
    EXPECT_EQ(systemIconForTypeCode(typeCode("zzzz"), kSide), nullptr);                 // no such code

    // Themes in the user's folders come before the shared ones.
    desktop.writeFile("home/.icons/Mine/48x48/places/folder.png", IconThemeFolder::png(4, 4, 0x000008));
    {
        EnvironmentScope again;
        // The shared folder stays on the list, so the picture with colour 1 can still be found,
        // and getting colour 8 shows that the user's folder wins. The second entry does not exist
        // and must not disturb the search.
        again.set("XDG_DATA_DIRS", desktop.share() + ":/nonexistent");
        EXPECT_EQ(middleColour(systemIconForTypeCode(typeCode("fldr"), kSide)), 0x000008u);
    }
}

TEST(SystemIconsTest, SvgOnlyAndCorruptIconsCountAsMissing)
{
    IconThemeFolder desktop;
    desktop.writeTheme("Adwaita", "", {"48x48/places", "scalable/places"},
                       fixed("48x48/places", 48) +
                           "[scalable/places]\nSize=16\nMinSize=8\nMaxSize=512\nType=Scalable\n");
    desktop.writeFile("share/icons/Adwaita/scalable/places/folder.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>");
    // The scalable folder's range of 8 to 512 holds 128, so it matches the side best, but it has
    // only an SVG. That must count as no icon, not as a file that fails later.
    EXPECT_EQ(findIconFile("folder", kSide), "");
    EXPECT_EQ(systemIconForTypeCode(typeCode("fldr"), kSide), nullptr);

    const std::string good = IconThemeFolder::png(48, 48, 0x112233);
    desktop.writeFile("share/icons/Adwaita/48x48/places/folder-open.png", "not a PNG at all");
    EXPECT_EQ(systemIconForTypeCode(typeCode("ofld"), kSide), nullptr);
    // Half of a real PNG begins with a valid header, so the fault shows only while the picture
    // data is decoded. The result must be no image, not a partly filled one.
    const std::string truncated =
        desktop.writeFile("share/icons/Adwaita/48x48/places/truncated.png", good.substr(0, good.size() / 2));
    EXPECT_EQ(loadIconFile(truncated, kSide), nullptr);
    // A broken first choice lets the next name of the code be tried.
    desktop.writeFile("share/icons/Adwaita/48x48/places/drive-removable-media.png", good.substr(0, 40));
    // The first 40 bytes of the other file hold the 8 byte signature, the whole 25 byte header
    // chunk and 7 bytes more. It is found and looks like a PNG but can't be decoded, so the
    // picture has to come from this second name.
    desktop.writeFile("share/icons/Adwaita/48x48/places/drive-harddisk.png", good);
    EXPECT_EQ(middleColour(systemIconForTypeCode(typeCode("rmov"), kSide)), 0x112233u);
    EXPECT_EQ(loadIconFile(desktop.share() + "/missing.png", kSide), nullptr);
}

TEST(SystemIconsTest, NamesFromOutsideNeverLeaveTheThemeFolders)
{
    // Single dots inside a name are fine, as MIME types need them, but a leading dot, two dots in
    // a row, slashes and control characters are refused.
    const struct
    {
        const char* name;
        bool valid;
    } names[] = {
        {"folder", true}, {"text-x-generic", true}, {"application-vnd.ms-excel", true},
        {"", false}, {".hidden", false}, {"..", false}, {"../escape", false}, {"a/b", false},
        {"a..b", false}, {"tab\tname", false}, {"bell\x7f", false},
    };
    for (const auto& n : names)
        EXPECT_EQ(isValidIconName(n.name), n.valid) << n.name;
    // The letter itself is allowed, so this name fails by its length alone.
    EXPECT_FALSE(isValidIconName(std::string(256, 'a')));

    IconThemeFolder desktop;
    // The index itself lists a folder that climbs out of the theme, with a proper section, so the
    // folder names in an index need checking as much as icon names do.
    desktop.writeTheme("Adwaita", "", {"48x48/places", "../outside"},
                       fixed("48x48/places", 48) + fixed("../outside", 48));
    desktop.writeIcon("Adwaita", "48x48/places", "folder", 48, 0x445566);
    // The pictures really exist where the climbing paths lead: from Adwaita/48x48/places,
    // ../../escape.png is this file, and from Adwaita, ../outside/folder.png is the next one. The
    // empty answer below therefore comes from refusing the name, not from a missing file.
    desktop.writeFile("share/icons/Adwaita/escape.png", IconThemeFolder::png(4, 4, 0));
    desktop.writeFile("share/icons/outside/folder.png", IconThemeFolder::png(4, 4, 0));
    EXPECT_EQ(findIconFile("../../escape", kSide), "");
    EXPECT_EQ(findIconFile("folder", kSide), desktop.share() + "/icons/Adwaita/48x48/places/folder.png");
    // A MIME type that would climb out makes no name.
    for (const std::string& name : iconNamesForMimeType("../../escape"))
        EXPECT_TRUE(isValidIconName(name)) << name;
    // Without a slash there are no names at all, not even the general application-x-generic that
    // ends the lists for proper types.
    EXPECT_TRUE(iconNamesForMimeType("no-slash").empty());
    // A theme name that would climb out is not used.
    desktop.setTheme("../share/icons/Adwaita");
    // With the theme name refused, the search still reaches Adwaita, as it does in the tests that
    // set no theme.
    EXPECT_EQ(findIconFile("folder", kSide), desktop.share() + "/icons/Adwaita/48x48/places/folder.png");
}

TEST(SystemIconsTest, GlobsMapFileNamesToMimeTypes)
{
    IconThemeFolder desktop;
    // A line holds weight, type and glob, and may end in flags; cs makes the glob case-sensitive.
    // The line without fields and the one whose weight is no number must be skipped without
    // spoiling the rest.
    desktop.writeFile("share/mime/globs2",
                      "# comment\n"
                      "50:text/x-csrc:*.c\n"
                      "50:text/x-c++src:*.C:cs\n"
                      "50:text/plain:*.txt\n"
                      "50:application/gzip:*.gz\n"
                      "50:application/x-compressed-tar:*.tar.gz\n"
                      "90:application/x-short:*.ext\n"
                      "10:application/x-long:*.longer.ext\n"
                      "50:application/x-old:*.old\n"
                      "50:application/x-mine:*.mine\n"
                      "bad line\n"
                      "x:text/x-bad:*.bad\n");
    // The alias comes first and the type it stands for second, so *.old ends up as
    // application/x-new.
    desktop.writeFile("share/mime/aliases", "application/x-old application/x-new\n");
    // The user's own table overrides the shared one.
    desktop.writeFile("home/.local/share/mime/globs2",
                      "50:application/x-mine:__NOGLOBS__\n"
                      "50:application/x-yours:*.mine\n");
    // The weight decides first, then the length of the glob: x.longer.ext fits *.ext at 90 and
    // *.longer.ext at 10, so the shorter glob wins. MAIN.C fits both *.c with case ignored and *.C
    // exactly, at equal weight and length. __NOGLOBS__ drops the shared table's globs for
    // application/x-mine, which leaves *.mine to the user's other line.
    const struct
    {
        const char* file;
        const char* mime;
    } cases[] = {
        {"main.c", "text/x-csrc"},
        {"MAIN.C", "text/x-c++src"},  // the case-sensitive glob wins the tie
        {"Main.cC", ""},
        {"NOTES.TXT", "text/plain"},
        {"take.tar.gz", "application/x-compressed-tar"},  // the longer glob
        {"take.gz", "application/gzip"},
        {"x.longer.ext", "application/x-short"},  // weight before length
        {"a.old", "application/x-new"},          // aliases are resolved
        {"a.mine", "application/x-yours"},
        {"a.bad", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mimeTypeForFileName(c.file), c.mime) << c.file;

    // The fields are filled in one after another and none is cleared, so each new answer shows
    // that the later field outranks those before it: macType, then mimeType, then unixExtension,
    // and dosExtension above them all.
    IconFileType type;
    EXPECT_EQ(mimeTypeForFileType(type), "");  // no identity
    type.macType = typeCode("WAVE");
    EXPECT_EQ(mimeTypeForFileType(type), "audio/x-wav");
    type.mimeType = "audio/wav";
    EXPECT_EQ(mimeTypeForFileType(type), "audio/wav");
    type.unixExtension = "txt";
    EXPECT_EQ(mimeTypeForFileType(type), "text/plain");
    type.dosExtension = "c";
    EXPECT_EQ(mimeTypeForFileType(type), "text/x-csrc");
    // An identity that leads nowhere gives the general binary type, whereas no identity at all
    // gave an empty string above.
    EXPECT_EQ(mimeTypeForFileType(IconFileType{typeCode("????"), "", "zzz", "", ""}), "application/octet-stream");
}

TEST(SystemIconsTest, MimeTypesGiveIconNamesAndFileTypesTheirIcons)
{
    IconThemeFolder desktop;
    desktop.writeFile("share/mime/globs2", "50:audio/x-wav:*.wav\n50:text/x-csrc:*.c\n50:text/x-log:*.log\n");
    desktop.writeFile("share/mime/icons", "audio/x-wav:my-wave-icon\n");
    desktop.writeFile("share/mime/generic-icons", "audio/x-wav:audio-x-generic\ntext/x-csrc:text-x-script\n");
    // The names run from special to general: the entry in icons, the type with its slash turned
    // into a dash, the entry in generic-icons, the generic name of the media type, and
    // application-x-generic. For audio the third and fourth are the same, and the name appears
    // once.
    EXPECT_EQ(iconNamesForMimeType("audio/x-wav"),
              (std::vector<std::string>{"my-wave-icon", "audio-x-wav", "audio-x-generic", "application-x-generic"}));
    // The type is looked up and turned into names in lower case, however it is written. With no
    // entry in icons, the list begins with the type's own name.
    EXPECT_EQ(iconNamesForMimeType("Text/X-Csrc"),
              (std::vector<std::string>{"text-x-csrc", "text-x-script", "text-x-generic", "application-x-generic"}));

    desktop.writeTheme("Adwaita", "", {"48x48/mimetypes"}, fixed("48x48/mimetypes", 48));
    desktop.writeIcon("Adwaita", "48x48/mimetypes", "audio-x-wav", 48, 0x00aa00);
    desktop.writeIcon("Adwaita", "48x48/mimetypes", "text-x-script", 48, 0x0000aa);
    desktop.writeIcon("Adwaita", "48x48/mimetypes", "text-x-generic", 48, 0xaa0000);
    desktop.writeIcon("Adwaita", "48x48/mimetypes", "application-x-generic", 48, 0xaaaaaa);

    // The theme lacks the first name for most of these, so the list is walked until a picture
    // turns up. For wav, my-wave-icon is missing and audio-x-wav is there; for c, text-x-csrc is
    // missing and text-x-script is used; log has no entry of its own and falls to text-x-generic.
    // The unknown zzz ends at application-x-generic.
    const struct
    {
        const char* dosExtension;
        const char* unixExtension;
        uint32_t colour;
    } cases[] = {
        {"wav", "", 0x00aa00u},
        {"", "c", 0x0000aau},
        {"log", "", 0xaa0000u},
        {"zzz", "", 0xaaaaaau},
    };
    for (const auto& c : cases)
    {
        IconFileType type;
        type.dosExtension = c.dosExtension;
        type.unixExtension = c.unixExtension;
        EXPECT_EQ(middleColour(systemIconForFileType(type, kSide)), c.colour)
            << "." << c.dosExtension << c.unixExtension;
    }
    // No identity gives no icon, not the generic one that an unknown extension gets.
    EXPECT_EQ(systemIconForFileType(IconFileType(), kSide), nullptr);
}

TEST(SystemIconsTest, PathsGiveFolderVolumeAndFileTypeIcons)
{
    IconThemeFolder desktop;
    desktop.writeFile("share/mime/globs2", "50:audio/x-wav:*.wav\n");
    desktop.writeTheme("Adwaita", "", {"48x48/places", "48x48/mimetypes", "48x48/devices"},
                       fixed("48x48/places", 48) + fixed("48x48/mimetypes", 48) + fixed("48x48/devices", 48));
    desktop.writeIcon("Adwaita", "48x48/places", "folder", 48, 0x0000f0);
    desktop.writeIcon("Adwaita", "48x48/places", "network-server", 48, 0x00f000);
    desktop.writeIcon("Adwaita", "48x48/mimetypes", "audio-x-wav", 48, 0xf00000);
    desktop.writeIcon("Adwaita", "48x48/mimetypes", "application-x-generic", 48, 0x0f0f0f);
    // Both files hold only a few letters, so the .wav can get its icon by its name alone, not by
    // valid contents.
    const std::string wave = desktop.writeFile("data/take.wav", "RIFF");
    const std::string other = desktop.writeFile("data/notes", "text");
    std::filesystem::create_directories(desktop.root() + "/server");

    EXPECT_EQ(middleColour(systemIconForPath(desktop.root().c_str(), kSide)), 0x0000f0u);
    // The closing slash must not keep the path from being seen as a folder.
    EXPECT_EQ(middleColour(systemIconForPath((desktop.root() + "/data/").c_str(), kSide)), 0x0000f0u);
    EXPECT_EQ(middleColour(systemIconForPath(wave.c_str(), kSide)), 0xf00000u);
    // The name has no extension and fits no glob, so the file gets the generic icon.
    EXPECT_EQ(middleColour(systemIconForPath(other.c_str(), kSide)), 0x0f0f0fu);
    // The extension would give an icon, but nothing exists at this path, and that comes first.
    EXPECT_EQ(systemIconForPath((desktop.root() + "/missing.wav").c_str(), kSide), nullptr);
    EXPECT_EQ(systemIconForPath(nullptr, kSide), nullptr);
    EXPECT_EQ(systemIconForPath("", kSide), nullptr);

    // The root of a network volume shows the server icon.
    VolumeInfo server;
    // To the file system this is an ordinary folder; only the scripted volume with the same root
    // makes it a network volume.
    server.root = desktop.root() + "/server";
    server.name = "server";
    server.kind = VolumeKind::Network;
    VolumeInfo disk;
    disk.root = "/";
    disk.kind = VolumeKind::Harddisk;
    // From here the volumes come from this list until clearScriptedVolumes is called. Leaving that
    // call out would let the two made-up volumes reach later tests.
    setScriptedVolumes({disk, server});
    EXPECT_EQ(middleColour(systemIconForPath(server.root.c_str(), kSide)), 0x00f000u);
    // The theme does have a folder icon, so null shows that the root of a volume does not fall
    // back to it.
    EXPECT_EQ(systemIconForPath("/", kSide), nullptr);  // the theme has no drive icon
    clearScriptedVolumes();
}

TEST(SystemIconsTest, EveryIconCallCountsOneRequest)
{
    IconThemeFolder desktop;
    // The counter is not reset for a test, so only the difference from this value says anything.
    const uint64_t before = systemIconRequestCount();
    systemIconForTypeCode(typeCode("fldr"), kSide);
    // An empty file type and a null path give no picture, but the calls count all the same.
    systemIconForFileType(IconFileType(), kSide);
    systemIconForPath(nullptr, kSide);
    EXPECT_EQ(systemIconRequestCount(), before + 3);
    findIconFile("folder", kSide);
    mimeTypeForFileName("a.txt");
    EXPECT_EQ(systemIconRequestCount(), before + 3);  // the pieces are no requests
}

}  // namespace
