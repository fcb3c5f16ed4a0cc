// The icon cache: the global dictionary, entries per file type and per name,
// reference counts of stored icons, folder icons, volume kind names, skin
// icons and the lookups by path; icon bitmaps filled from the platform's
// icons. Tests that reach the platform's icons see a private desktop
// (IconThemeFolder), never the machine's themes.
#include <gtest/gtest.h>

#include <cstring>

#include "core/CmString.h"
#include "gui/bitmaps/UIconBitmap.h"
#include "gui/bitmaps/USkinBitmap.h"
#include "gui/graphics/UIconDict.h"
#include "io/FFileType.h"
#include "io/FNPath.h"
#include "platform/IconThemeFolder.h"
#include "platform/draw/SystemIcons.h"

namespace {

// Icons are stored under waveType only; textType gets no entry in these tests, so looking it up
// shows what a miss does.
const FFileType waveType("Wave File", "WAVE", "wav", "wav", "audio/wav");
const FFileType textType("Text File", "TEXT", "txt", "txt", "text/plain");

// The bitmap starts with one reference, which belongs to the caller. A test either hands it to the
// dictionary by adoption or releases it itself.
UDIBitmap* newImage()
{
    return new UDIBitmap(FTypes::Point{16, 16}, 32);
}

// The type is set by hand so that the path leads to entries stored under waveType. No test here
// creates the file.
FNPath waveFile()
{
    FNPath path("/tmp/icon-test/take.wav", FPath::kFile);
    path.setFileType(waveType);
    return path;
}

TEST(UIconDictTest, TheFirstDictionaryIsGlobalUntilItIsDestroyed)
{
    // The global dictionary belongs to the whole process, so one left alive by an earlier test
    // would fail here.
    ASSERT_EQ(UIconDict::getGlobal(), nullptr);
    auto* first = new UIconDict;
    auto* second = new UIconDict;
    EXPECT_EQ(UIconDict::getGlobal(), first);
    first->release();
    // The second dictionary does not move up: the global stays null although second is still
    // alive.
    EXPECT_EQ(UIconDict::getGlobal(), nullptr);
    second->release();
    EXPECT_EQ(UIconDict::getGlobal(), nullptr);
}

TEST(UIconDictTest, StoredIconsAreCachedPerFileTypeAndIndexWithTheirReferences)
{
    UIconDict dict;
    UDIBitmap* small = newImage();
    UDIBitmap* large = newImage();
    dict.setIcon(waveType, small, false, 0);  // not adopted: the dictionary adds a reference
    // One reference from newImage() plus one from the dictionary makes 2.
    EXPECT_EQ(small->getRefCount(), 2);
    dict.setIcon(waveType, small, false, 0);  // the same bitmap again changes nothing
    EXPECT_EQ(small->getRefCount(), 2);
    dict.setIcon(waveType, large, true, 1);  // adopted: the caller's reference moves in
    // Two icons but one entry: the index selects a slot inside the entry of the file type.
    EXPECT_EQ(dict.countEntries(), 1);
    EXPECT_EQ(dict.getIcon(&waveType, 0), small);
    EXPECT_EQ(dict.getIcon(&waveType, 1), large);
    EXPECT_EQ(dict.getIcon(&textType, 0), nullptr);

    UDIBitmap* other = newImage();
    dict.setIcon(waveType, other, true, 0);  // replacing releases the old icon
    // The count falls from 2 to 1. What remains is the test's own reference, without which small
    // could not be read here or released below.
    EXPECT_EQ(small->getRefCount(), 1);
    EXPECT_EQ(dict.getIcon(&waveType, 0), other);
    small->release();
}

TEST(UIconDictTest, NamedAndVolumeIconsUseTheKindsNames)
{
    UIconDict dict;
    UDIBitmap* disk = newImage();
    UDIBitmap* network = newImage();
    // These names have to match what getVolumeKindName() returns, since the volume lookups below
    // find their icons through them.
    dict.setNamedIcon("Harddisk", disk, true, 0);
    dict.setNamedIcon("Network Drive", network, true, 0);
    EXPECT_EQ(dict.getNamedIcon("Harddisk", 0), disk);
    EXPECT_EQ(dict.getVolumeIcon(2, 0), disk);
    EXPECT_EQ(dict.getVolumeIcon(32, 0), network);
    EXPECT_EQ(dict.getVolumeIcon(16, 0), disk);  // unknown kinds count as hard disks
    // Kind 8 is "CD-ROM", which has no entry. The next lookup finds the "Harddisk" entry, but its
    // slot 1 is empty.
    EXPECT_EQ(dict.getVolumeIcon(8, 0), nullptr);
    EXPECT_EQ(dict.getVolumeIcon(2, 1), nullptr);
    const struct
    {
        int32 kind;
        const char* name;
    } names[] = {{2, "Harddisk"}, {4, "Floppy"}, {8, "CD-ROM"}, {32, "Network Drive"}, {16, "Harddisk"}, {0, "Harddisk"}};
    for (const auto& n : names)
        EXPECT_STREQ(UIconDict::getVolumeKindName(n.kind), n.name) << n.kind;
    // Asking for the name of kind 4 above only gave a text; it stored no entry under "Floppy".
    CmString key("Floppy");
    EXPECT_EQ(dict.find(&key), nullptr);
}

TEST(UIconDictTest, PathsGiveFolderIconsOrTheCachedIconOfTheirType)
{
    // Declared before the dictionary, so the private desktop is in place when the dictionary is
    // built and is taken down after it, as locals are destroyed in reverse order.
    IconThemeFolder noThemes;
    UIconDict dict;
    ASSERT_NE(dict.getFolderIcon(), nullptr);
    ASSERT_NE(dict.getOpenFolderIcon(), nullptr);
    // Both folder icons exist even on a desktop without themes. Their type codes tell them apart.
    EXPECT_EQ(dict.getFolderIcon()->getIconType(), FFileType::makeMacType("fldr"));
    EXPECT_EQ(dict.getOpenFolderIcon()->getIconType(), FFileType::makeMacType("ofld"));

    FNPath folder("/tmp/icon-test/", FPath::kFolder);
    // For a folder the second argument chooses the icon: false gives the closed one, true the open
    // one.
    EXPECT_EQ(dict.getIconForPath(&folder, false, 0), dict.getFolderIcon());
    EXPECT_EQ(dict.getIconForPath(&folder, true, 0), dict.getOpenFolderIcon());

    FNPath file = waveFile();
    UDIBitmap* icon = newImage();
    dict.setIcon(waveType, icon, true, 0);
    EXPECT_EQ(dict.getIconForPath(&file, false, 0), icon);
    EXPECT_EQ(dict.getIconForPath(&file, false, 0), icon);  // the same cached icon
    // The two folder icons are not counted as entries; only the one for waveType is.
    EXPECT_EQ(dict.countEntries(), 1);

    // A type the platform has no icon for: null, and nothing is stored.
    FNPath text("/tmp/icon-test/notes.txt", FPath::kFile);
    text.setFileType(textType);
    EXPECT_EQ(dict.getIconForPath(&text, false, 0), nullptr);
    EXPECT_EQ(dict.countEntries(), 1);
}

TEST(UIconDictTest, SkinIconsWithoutTheirImageAreSkipped)
{
    IconThemeFolder noThemes;
    UIconDict dict;
    dict.setSkinIcon(waveType, "wave icon", 0);
    auto* skin = dict.getIcon(&waveType, 0);
    ASSERT_NE(skin, nullptr);
    // Checked with ASSERT because the static_cast below is valid only for this class.
    ASSERT_TRUE(skin->isKindOf("USkinBitmap"));
    EXPECT_STREQ(static_cast<USkinBitmap*>(skin)->getName().text(), "wave icon");
    FNPath file = waveFile();
    // getIcon() returns the stored bitmap whether or not it has pixels, while the lookup by path
    // passes over one that holds no image. As the desktop has no icon for the type either, the
    // result is null.
    EXPECT_FALSE(UIconDict::holdsImage(skin));
    EXPECT_EQ(dict.getIconForPath(&file, false, 0), nullptr);
}

TEST(UIconDictTest, NewIconForPathHandsOutAReference)
{
    IconThemeFolder noThemes;
    // A null path gives null, here even before a dictionary exists.
    EXPECT_EQ(UIconDict::newIconForPath(nullptr, 0), nullptr);
    // As the first dictionary alive it becomes the global one, which is how the static
    // newIconForPath() finds the icon stored in it.
    UIconDict dict;
    UDIBitmap* icon = newImage();
    dict.setIcon(waveType, icon, true, 0);
    FNPath file = waveFile();
    UBitmap* handed = UIconDict::newIconForPath(&file, 0);
    EXPECT_EQ(handed, icon);
    // One reference is the dictionary's, adopted above, and one is the caller's, which has to be
    // released.
    EXPECT_EQ(icon->getRefCount(), 2);
    handed->release();

    // Without a cached image the path's own icon is made for the caller.
    FNPath text("/tmp/icon-test/notes.txt", FPath::kFile);
    text.setFileType(textType);
    UBitmap* own = UIconDict::newIconForPath(&text, 0);
    // The result is not null even though this desktop has no themes, so a caller should ask
    // hasImage() before using the pixels.
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->isKindOf("UIconBitmap"));
    own->release();
}

// A desktop whose theme has a 64-pixel folder, a 256-pixel open folder and
// an icon for wave files, each of one colour.
void writeIconTheme(const IconThemeFolder& desktop)
{
    // The line gives names ending in .wav the type audio/x-wav. The theme's icon name is that type
    // with the slash turned into a dash, hence audio-x-wav below.
    desktop.writeFile("share/mime/globs2", "50:audio/x-wav:*.wav\n");
    desktop.writeTheme("Adwaita", "", {"64x64/places", "256x256/places", "64x64/mimetypes"},
                       "[64x64/places]\nSize=64\nType=Fixed\n\n[256x256/places]\nSize=256\nType=Fixed\n\n"
                       "[64x64/mimetypes]\nSize=64\nType=Fixed\n");
    // Each icon has a colour of its own, so the pixels alone tell which one was loaded.
    desktop.writeIcon("Adwaita", "64x64/places", "folder", 64, 0xc01020);
    desktop.writeIcon("Adwaita", "256x256/places", "folder-open", 256, 0x20c010);
    desktop.writeIcon("Adwaita", "64x64/mimetypes", "audio-x-wav", 64, 0x1020c0);
}

// Whether every pixel of the bitmap is opaque A,R,G,B of the colour.
bool holdsColour(const UIconBitmap& icon, uint32 rgb)
{
    // The bytes are in memory order: 0xc01020 becomes 255, 192, 16, 32.
    const uint8 pixel[4] = {255, uint8(rgb >> 16), uint8(rgb >> 8), uint8(rgb)};
    for (int32 y = 0; y < icon.getHeight(); ++y)
        for (int32 x = 0; x < icon.getWidth(); ++x)
            if (std::memcmp(icon.getBits() + size_t(y) * icon.getRowBytes() + size_t(x) * 4, pixel, 4) != 0)
                return false;
    // With no pixels the loops compare nothing, so an empty bitmap has to be refused here.
    return icon.getWidth() > 0;
}

TEST(UIconDictTest, IconBitmapsHoldThePlatformsIconAt128Pixels)
{
    IconThemeFolder desktop;
    writeIconTheme(desktop);
    // The 64-pixel folder is doubled and the 256-pixel open folder halved to reach 128. A single
    // colour survives scaling unchanged, so pixels can be compared exactly.
    const struct
    {
        const char* code;
        uint32 rgb;
    } codes[] = {{"fldr", 0xc01020}, {"ofld", 0x20c010}};  // scaled up and down
    for (const auto& c : codes)
    {
        auto* icon = new UIconBitmap(FFileType::makeMacType(c.code));
        EXPECT_TRUE(icon->hasImage()) << c.code;
        EXPECT_EQ(icon->getWidth(), UIconBitmap::kIconSide);
        EXPECT_EQ(icon->getHeight(), UIconBitmap::kIconSide);
        EXPECT_TRUE(holdsColour(*icon, c.rgb)) << c.code;
        // The clone carries the image with it and has its own reference to release.
        auto* copy = static_cast<UIconBitmap*>(icon->clone());
        EXPECT_TRUE(copy->hasImage());
        EXPECT_TRUE(holdsColour(*copy, c.rgb));
        copy->release();
        icon->release();
    }

    // Built from the type alone, without a path.
    auto* wave = new UIconBitmap(waveType);
    EXPECT_TRUE(holdsColour(*wave, 0x1020c0));
    wave->release();
    // The root of the private desktop serves as an existing folder, and a folder path gets the
    // closed folder icon.
    FNPath folder(desktop.root().c_str(), FPath::kFolder);
    auto* own = new UIconBitmap(folder);
    EXPECT_TRUE(holdsColour(*own, 0xc01020));
    own->release();

    // Nothing in the theme: no image, no pixels.
    auto* missing = new UIconBitmap(FFileType::makeMacType("caut"));
    EXPECT_FALSE(missing->hasImage());
    EXPECT_EQ(missing->getBits(), nullptr);
    missing->release();
}

TEST(UIconDictTest, TheSecondCallForAFileTypeMakesNoPlatformRequest)
{
    IconThemeFolder desktop;
    writeIconTheme(desktop);
    UIconDict dict;
    // The folder icons are asked for before the counter is read, so requests made for them fall
    // outside the counted span.
    EXPECT_TRUE(dict.getFolderIcon()->hasImage());
    EXPECT_TRUE(dict.getOpenFolderIcon()->hasImage());

    FNPath file = waveFile();
    const uint64_t before = tw::platform::systemIconRequestCount();
    UBitmap* first = dict.getIconForPath(&file, false, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->isKindOf("UIconBitmap"));
    EXPECT_TRUE(holdsColour(*static_cast<UIconBitmap*>(first), 0x1020c0));
    // The first lookup costs exactly one request. The second is answered from the dictionary with
    // the same bitmap, so the counter stays at before + 1.
    EXPECT_EQ(tw::platform::systemIconRequestCount(), before + 1);
    EXPECT_EQ(dict.getIconForPath(&file, false, 0), first);
    EXPECT_EQ(tw::platform::systemIconRequestCount(), before + 1);
    // No setIcon() was called in this test: the lookup by path stored the entry itself.
    EXPECT_EQ(dict.countEntries(), 1);
}

}  // namespace
