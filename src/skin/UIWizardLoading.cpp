// Loading skins into the wizard: opening a skin's location, reading its
// description files with their includes, descriptions kept as resources,
// reloading, and telling the user why a skin did not load.
#include <cstring>
#include <memory>
#include <vector>

#include "archive/FResourceArchive.h"
#include "core/FMessage.h"
#include "frame/UTranslatableString.h"
#include "gui/graphics/UScheme.h"
#include "gui/views/UAlert.h"
#include "gui/views/UResource.h"
#include "io/FFileSystem.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FStream.h"
#include "io/FVFileSystem.h"
#include "skin/FTagNode.h"
#include "skin/UIDescription.h"
#include "skin/UIParser.h"
#include "skin/UIWizard.h"

namespace {

UTranslatableString kTextInvalidSkinFile("Invalid Skin File!");

constexpr const char* kSkinFileName = "skin.xml";
// Includes nest at most two levels below the main file.
constexpr int32 kMaxIncludeDepth = 3;

bool hasExtension(FPath* path, const char* extension)
{
    FString text;
    return path->getExtension(text) && text.compare(extension, 2) == 0;
}

// The name of a path as the error texts show it.
FString pathText(FPath* path)
{
    FString text;
    path->getFullPath(text);
    return text;
}

// A file system on the wizard's side of the call: released when it goes.
struct Released
{
    void operator()(CmObject* object) const
    {
        if (object)
            object->release();
    }
};

// A mounted location, or null (released) when it did not mount.
FFileSystem* mounted(FVFileSystem* system)
{
    if (system->isMounted())
        return system;
    system->release();
    return nullptr;
}

}  // namespace

// Accepts a folder, an xml file or a resource archive. The caller owns the returned file system
// and must release it; descriptionPath then names the description inside it. Null means the path
// is of another kind, does not exist or did not mount, and descriptionPath may already be set by
// then, so test the pointer.
FFileSystem* UIWizard::openSkinLocation(FPath* path, FString& descriptionPath)
{
    descriptionPath = "";
    if (!path || !path->isKindOf("FNPath"))
        return nullptr;
    auto* native = static_cast<FNPath*>(path);
    FNFileSystem* files = FNFileSystem::getInstance();
    if (!files)
        return nullptr;
    if (files->folderExists(native))
    {
        descriptionPath = kSkinFileName;
        return mounted(new FVFileSystem(native, true));
    }
    if (!files->fileExists(native))
        return nullptr;
    if (hasExtension(native, "xml"))
    {
        // The folder around the file is mounted, so that includes beside it can be reached: for
        // "Dark/my.xml" the location is "Dark" and the description path "my.xml".
        FNPath folder(*native);
        if (!folder.ascend())
            return nullptr;
        descriptionPath = native->getName();
        return mounted(new FVFileSystem(&folder, true));
    }
    FResourceArchive::preInitialize();
    if (hasExtension(native, FResourceArchive::getFileType().getDosType().text()) ||
        native->getFileType() == FResourceArchive::getFileType())
    {
        descriptionPath = kSkinFileName;
        return mounted(new FVFileSystem(native, true));
    }
    return nullptr;
}

// The current description is replaced only after the new one has loaded completely, so a failed
// load leaves it in place and puts the reason in lastError.
bool UIWizard::loadSkin(FNPath* path)
{
    FString descriptionPath;
    const std::unique_ptr<FFileSystem, Released> fileSystem(openSkinLocation(path, descriptionPath));
    if (!fileSystem)
    {
        lastError = kTextInvalidSkinFile.getText();
        errorPosition = "";
        return false;
    }
    FPath file(descriptionPath.text(), FPath::kFile);
    UIDescription* loaded = loadDescriptionFile(fileSystem.get(), &file, 0);
    if (!loaded)
        return false;
    setDescription(loaded);
    // Gives up the reference that came from the load; the wizard goes on with what setDescription
    // holds.
    loaded->release();
    return true;
}

// Loads one file and then, through itself, its includes. Depth 0 is the main file, and only there
// is the scheme reset and are templates resolved. The caller owns the result; on null, lastError
// and errorPosition describe the failure.
UIDescription* UIWizard::loadDescriptionFile(FFileSystem* fileSystem, FPath* path, int32 depth)
{
    if (!fileSystem || !path)
        return nullptr;
    // Depths 0, 1 and 2 load and 3 is refused, which also ends a chain of files that include each
    // other.
    if (depth >= kMaxIncludeDepth)
    {
        lastError.format("Includes nest too deeply: '%s'", pathText(path).text());
        errorPosition = "";
        return nullptr;
    }
    FStream* stream = fileSystem->openForRead(path, 0, nullptr);
    if (!stream)
    {
        lastError.format("Cannot read '%s'", pathText(path).text());
        errorPosition = "";
        return nullptr;
    }
    UScheme* scheme = UScheme::getDefaultScheme();
    // Only the main file resets the scheme. A reset at an include would wipe what the files before
    // it had set.
    const bool resetScheme = depth == 0 && (skinOptions & SkinOption::kResetScheme) && scheme;
    if (resetScheme)
        scheme->loadDefaults();

    UIDescription* loaded = nullptr;
    bool ok = false;
    {
        // The inner block ends the parser's life before its stream is closed, so the error text
        // and line have to be fetched inside it.
        UIParser parser(stream, fileSystem, path->getName().text());
        ok = parser.parse(this);
        lastError = ok ? "" : parser.getErrorMessage();
        errorPosition = "";
        if (ok)
            loaded = parser.takeDescription(false);
        else
            parser.getErrorLine(errorPosition);
        // An included file's error says which file it is in.
        if (!ok && depth > 0)
        {
            lastError.append(" (");
            lastError.append(pathText(path).text());
            lastError.append(")");
        }
    }
    fileSystem->closeStream(stream);
    // The location is set before the includes are followed. reloadDescription later reads the file
    // system and path back from the description.
    if (loaded)
        loaded->setFileSystem(fileSystem, path);

    if (loaded && (skinOptions & SkinOption::kFollowIncludes))
    {
        std::vector<std::unique_ptr<FPath>> includes;
        loaded->collectIncludes(includes);
        for (const std::unique_ptr<FPath>& include : includes)
        {
            // An include names a file of this skin: nothing outside its
            // file system is read.
            const FString text = pathText(include.get());
            UIDescription* part =
                UIDescription::isInsideSkin(text.text()) ? loadDescriptionFile(fileSystem, include.get(), depth + 1) : nullptr;
            // One failed include fails the whole load. A nested load has already written its own
            // error, so only a path refused before loading needs a text here.
            if (!part)
            {
                if (!UIDescription::isInsideSkin(text.text()))
                {
                    lastError.format("Include outside the skin: '%s'", text.text());
                    errorPosition = "";
                }
                loaded->release();
                loaded = nullptr;
                break;
            }
            loaded->merge(part);
        }
    }

    if (!loaded)
    {
        // The defaults were loaded before parsing, so a failure has to bring back the scheme of
        // the description still in use.
        if (resetScheme)
            restoreScheme();
        return nullptr;
    }
    // Runs after the merges, so it works on the whole description and not on a single part.
    if (depth == 0)
        loaded->resolveTemplates();
    return loaded;
}

// Starts from the defaults and puts the current description's entries on top. Without a
// description, or with one that has no scheme entries, the defaults stay.
void UIWizard::restoreScheme()
{
    UScheme* scheme = UScheme::getDefaultScheme();
    if (!scheme)
        return;
    scheme->loadDefaults();
    if (description && description->hasSchemeEntries())
        description->applyScheme(scheme);
}

// Parses without a file system and follows no includes. With merge set, the parsed description is
// handed to addParsed and not released here; otherwise it replaces the current one.
bool UIWizard::loadResourceDescription(UResource& resource, bool merge)
{
    FStream* stream = resource.openStream();
    if (!stream)
        return false;
    UIDescription* parsed = nullptr;
    bool ok = false;
    {
        UIParser parser(stream, nullptr, resource.getName());
        ok = parser.parse(this);
        lastError = ok ? "" : parser.getErrorMessage();
        errorPosition = "";
        if (ok)
            parsed = parser.takeDescription(true);
        else
            parser.getErrorLine(errorPosition);
    }
    stream->release();
    if (!parsed)
        return false;
    if (merge)
        addParsed(parsed);
    else
    {
        setDescription(parsed);
        parsed->release();
    }
    return true;
}

// Treats the resource's stream as a whole archive and loads the main skin file in it like a skin
// on disk, includes and scheme reset included.
bool UIWizard::loadResourceArchive(UResource& resource)
{
    FStream* stream = resource.openStream();
    if (!stream)
        return false;
    FResourceArchive::preInitialize();
    auto* archive = new FResourceArchive(stream);
    stream->release();
    bool loaded = false;
    if (archive->open())
    {
        FPath file(kSkinFileName, FPath::kFile);
        // This local hides the wizard's member of the same name, which stays unchanged until
        // setDescription.
        if (UIDescription* description = loadDescriptionFile(archive, &file, 0))
        {
            setDescription(description);
            description->release();
            loaded = true;
        }
    }
    else
    {
        lastError = kTextInvalidSkinFile.getText();
        errorPosition = "";
    }
    archive->release();
    return loaded;
}

// Works only for a description that has a file system. On failure the old description stays and
// the dependents are not notified.
bool UIWizard::reloadDescription()
{
    if (!description || !description->getFileSystem())
        return false;
    // The description may go while it is replaced: hold what the load needs.
    std::unique_ptr<FFileSystem, Released> fileSystem(description->getFileSystem());
    // The pointer was only borrowed from the description. This reference balances the release that
    // the smart pointer makes at the end.
    fileSystem->addRef();
    FPath path(description->getBasePath());
    UIDescription* loaded = loadDescriptionFile(fileSystem.get(), &path, 0);
    if (!loaded)
        return false;
    setDescription(loaded);
    loaded->release();
    notifySkinDependents();
    return true;
}

// Returns 1 once the message is recognised, even if the reload fails, and 0 for other messages.
int32 UIWizard::notify(FMessage* message)
{
    if (!message || std::strcmp(message->getID(), "ReloadDescription") != 0)
        return 0;
    reloadDescription();
    return 1;
}

// Shows what the last load left behind, so call it before another load overwrites the texts. The
// second line is empty when the failure has no position, as with a file that cannot be read.
void UIWizard::showLoadError()
{
    FString text("Skin validation failed: ");
    text.append(lastError.text());
    text.append("\n");
    text.append(errorPosition.text());
    UAlert::show(text.text());
}
