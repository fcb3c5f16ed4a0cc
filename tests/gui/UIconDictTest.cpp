// The icon cache: the global dictionary, entries per file type and per name,
// reference counts of stored icons, folder icons, volume kind names, skin
// icons and the lookups by path.
#include <gtest/gtest.h>

#include "core/CmString.h"
#include "gui/bitmaps/UIconBitmap.h"
#include "gui/bitmaps/USkinBitmap.h"
#include "gui/graphics/UIconDict.h"
#include "io/FFileType.h"
#include "io/FNPath.h"

namespace {

const FFileType waveType("Wave File", "WAVE", "wav", "wav", "audio/wav");
const FFileType textType("Text File", "TEXT", "txt", "txt", "text/plain");

UDIBitmap* newImage()
{
    return new UDIBitmap(FTypes::Point{16, 16}, 32);
}

FNPath waveFile()
{
    FNPath path("/tmp/icon-test/take.wav", FPath::kFile);
    path.setFileType(waveType);
    return path;
}

TEST(UIconDictTest, TheFirstDictionaryIsGlobalUntilItIsDestroyed)
{
    ASSERT_EQ(UIconDict::getGlobal(), nullptr);
    auto* first = new UIconDict;
    auto* second = new UIconDict;
    EXPECT_EQ(UIconDict::getGlobal(), first);
    first->release();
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
    EXPECT_EQ(small->getRefCount(), 2);
    dict.setIcon(waveType, small, false, 0);  // the same bitmap again changes nothing
    EXPECT_EQ(small->getRefCount(), 2);
    dict.setIcon(waveType, large, true, 1);  // adopted: the caller's reference moves in
    EXPECT_EQ(dict.countEntries(), 1);
    EXPECT_EQ(dict.getIcon(&waveType, 0), small);
    EXPECT_EQ(dict.getIcon(&waveType, 1), large);
    EXPECT_EQ(dict.getIcon(&textType, 0), nullptr);

    UDIBitmap* other = newImage();
    dict.setIcon(waveType, other, true, 0);  // replacing releases the old icon
    EXPECT_EQ(small->getRefCount(), 1);
    EXPECT_EQ(dict.getIcon(&waveType, 0), other);
    small->release();
}

TEST(UIconDictTest, NamedAndVolumeIconsUseTheKindsNames)
{
    UIconDict dict;
    UDIBitmap* disk = newImage();
    UDIBitmap* network = newImage();
    dict.setNamedIcon("Harddisk", disk, true, 0);
    dict.setNamedIcon("Network Drive", network, true, 0);
    EXPECT_EQ(dict.getNamedIcon("Harddisk", 0), disk);
    EXPECT_EQ(dict.getVolumeIcon(2, 0), disk);
    EXPECT_EQ(dict.getVolumeIcon(32, 0), network);
    EXPECT_EQ(dict.getVolumeIcon(16, 0), disk);  // unknown kinds count as hard disks
    EXPECT_EQ(dict.getVolumeIcon(8, 0), nullptr);
    EXPECT_EQ(dict.getVolumeIcon(2, 1), nullptr);
    const struct
    {
        int32 kind;
        const char* name;
    } names[] = {{2, "Harddisk"}, {4, "Floppy"}, {8, "CD-ROM"}, {32, "Network Drive"}, {16, "Harddisk"}, {0, "Harddisk"}};
    for (const auto& n : names)
        EXPECT_STREQ(UIconDict::getVolumeKindName(n.kind), n.name) << n.kind;
    CmString key("Floppy");
    EXPECT_EQ(dict.find(&key), nullptr);
}

TEST(UIconDictTest, PathsGiveFolderIconsOrTheCachedIconOfTheirType)
{
    UIconDict dict;
    ASSERT_NE(dict.getFolderIcon(), nullptr);
    ASSERT_NE(dict.getOpenFolderIcon(), nullptr);
    EXPECT_EQ(dict.getFolderIcon()->getIconType(), FFileType::makeMacType("fldr"));
    EXPECT_EQ(dict.getOpenFolderIcon()->getIconType(), FFileType::makeMacType("ofld"));

    FNPath folder("/tmp/icon-test/", FPath::kFolder);
    EXPECT_EQ(dict.getIconForPath(&folder, false, 0), dict.getFolderIcon());
    EXPECT_EQ(dict.getIconForPath(&folder, true, 0), dict.getOpenFolderIcon());

    FNPath file = waveFile();
    UDIBitmap* icon = newImage();
    dict.setIcon(waveType, icon, true, 0);
    EXPECT_EQ(dict.getIconForPath(&file, false, 0), icon);
    EXPECT_EQ(dict.getIconForPath(&file, false, 0), icon);  // the same cached icon
    EXPECT_EQ(dict.countEntries(), 1);

    // A type the platform has no icon for: null, and nothing is stored.
    FNPath text("/tmp/icon-test/notes.txt", FPath::kFile);
    text.setFileType(textType);
    EXPECT_EQ(dict.getIconForPath(&text, false, 0), nullptr);
    EXPECT_EQ(dict.countEntries(), 1);
}

TEST(UIconDictTest, SkinIconsWithoutTheirImageAreSkipped)
{
    UIconDict dict;
    dict.setSkinIcon(waveType, "wave icon", 0);
    auto* skin = dict.getIcon(&waveType, 0);
    ASSERT_NE(skin, nullptr);
    ASSERT_TRUE(skin->isKindOf("USkinBitmap"));
    EXPECT_STREQ(static_cast<USkinBitmap*>(skin)->getName().text(), "wave icon");
    FNPath file = waveFile();
    EXPECT_FALSE(UIconDict::holdsImage(skin));
    EXPECT_EQ(dict.getIconForPath(&file, false, 0), nullptr);
}

TEST(UIconDictTest, NewIconForPathHandsOutAReference)
{
    EXPECT_EQ(UIconDict::newIconForPath(nullptr, 0), nullptr);
    UIconDict dict;
    UDIBitmap* icon = newImage();
    dict.setIcon(waveType, icon, true, 0);
    FNPath file = waveFile();
    UBitmap* handed = UIconDict::newIconForPath(&file, 0);
    EXPECT_EQ(handed, icon);
    EXPECT_EQ(icon->getRefCount(), 2);
    handed->release();

    // Without a cached image the path's own icon is made for the caller.
    FNPath text("/tmp/icon-test/notes.txt", FPath::kFile);
    text.setFileType(textType);
    UBitmap* own = UIconDict::newIconForPath(&text, 0);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->isKindOf("UIconBitmap"));
    own->release();
}

}  // namespace
