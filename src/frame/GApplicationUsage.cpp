// GApplication: the usage profile (counting, its settings file and sending).
#include <string>
#include <vector>

#include "archive/FDefaultPool.h"
#include "archive/FXmlArchive.h"
#include "core/FLock.h"
#include "frame/GApplication.h"
#include "frame/GHTMLBrowser.h"
#include "frame/UTranslatableString.h"
#include "frame/UsageProfile.h"
#include "gui/views/UAlert.h"
#include "io/FFileType.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"

namespace {

// The one %d is filled with kMinimumProfileActions cast to int, so a translation has to keep
// exactly one %d.
UTranslatableString kTextTooFewActions(
    "Too few actions, yet (less than %d). Continue working with the program and try again later.");
UTranslatableString kTextNoProfileRecipient("No recipient for usage profiles is configured.");

constexpr const char* kUsageProfileFile = "Usage Profile";
constexpr const char* kSentUsageProfileFile = "Sent Usage Profile";
constexpr const char* kUsageProfileRoot = "UsageProfile";
constexpr const char* kUsageGroup = "GApplication";
constexpr const char* kRecipientKey = "Usage Profile Recipient";

// Counting may happen on any thread; made on first use, gone at exit.
FLock& usageProfileLock()
{
    static FLock lock;
    return lock;
}

}  // namespace

void GApplication::countUsage(const char* key, const char* name, int32 count)
{
    // The lock is taken before usageProfiling is read, and one Holder covers both the search and
    // the append, so two threads counting the same new pair cannot each add a record.
    FLock::Holder hold(usageProfileLock());
    if (!usageProfiling || !key || !name || count <= 0)
        return;
    for (int32 i = 0; i < usageProfile.getCount(); ++i) {
        auto* record = static_cast<UsageProfile*>(usageProfile.at(i));
        // A record matches only when name and key are both equal; the same key under another name
        // gets its own record.
        if (record && FString(record->getName()).compare(name, 0) == 0 &&
            FString(record->getKey()).compare(key, 0) == 0) {
            record->addCount(count);
            return;
        }
    }
    // The constructor takes the name before the key, the reverse of this method's parameters.
    usageProfile.append(new UsageProfile(name, key, count));
}

bool GApplication::loadUsageProfile()
{
    if (!usageProfiling)
        return false;
    // Counting may go on on other threads meanwhile.
    FLock::Holder hold(usageProfileLock());
    UsageProfiler profiler(&usageProfile);
    return FXmlArchive::loadObjectFromFile(kUsageProfileFile, kUsageProfileRoot, &profiler);
}

bool GApplication::saveUsageProfile()
{
    if (!usageProfiling)
        return false;
    FLock::Holder hold(usageProfileLock());
    UsageProfiler profiler(&usageProfile);
    return FXmlArchive::saveObjectToFile(kUsageProfileFile, kUsageProfileRoot, &profiler, false);
}

void GApplication::sendUsageProfile()
{
    GHTMLBrowser* browser = GHTMLBrowser::getBrowser();
    FNFileSystem* files = FNFileSystem::getInstance();
    if (!browser || !files)
        return;
    int64 total = 0;
    int32 records = 0;
    {
        // The lock covers only the summing. It is released before the alert, and before
        // saveUsageProfile takes it for itself.
        FLock::Holder hold(usageProfileLock());
        records = usageProfile.getCount();
        for (int32 i = 0; i < records; ++i)
            if (auto* record = static_cast<UsageProfile*>(usageProfile.at(i)))
                total += record->getCount();
    }
    // Either shortfall stops the sending: too few records, or too small a sum over all of them.
    if (records < kMinimumProfileRecords || total < kMinimumProfileActions) {
        FString message;
        message.format(kTextTooFewActions.getText(), static_cast<int>(kMinimumProfileActions));
        UAlert::show(message.text());
        return;
    }
    // The profile goes only to the recipient the deployment configured.
    FDefaultPool* pool = FDefaultPool::instance();
    const char* configured = pool ? pool->getString(kUsageGroup, kRecipientKey) : nullptr;
    const FString recipient(configured ? configured : "");
    // Checked before anything is written or cleared: with a recipient such as "a@b", which has no
    // '.' in its domain, the alert appears and the counts stay as they are.
    if (!GHTMLBrowser::isValidMailAddress(recipient.text())) {
        UAlert::show(kTextNoProfileRecipient.getText());
        return;
    }
    // This path has to lead to the file that saveUsageProfile writes under the same name, since
    // that file is renamed below.
    FNPath profilePath(kUsageProfileFile, FNPath::kPreferencesFolder, FPath::kFile);
    profilePath.setFileType(FXmlArchive::getFileType());
    profilePath.appendExtension(false);
    // A failed save, or profiling being off, ends here with the counts and the previously sent
    // file untouched.
    if (!saveUsageProfile())
        return;
    FNPath sentPath(profilePath);
    // The copied path keeps the folder and file type, so only the name differs.
    sentPath.setName(kSentUsageProfileFile);
    sentPath.appendExtension(false);
    // The file of an earlier sending is removed first, which frees the name for the rename.
    if (files->fileExists(&sentPath))
        files->removeFile(&sentPath);
    {
        FLock::Holder hold(usageProfileLock());
        usageProfile.removeAll();
    }
    if (!files->renameFile(&profilePath, sentPath.getName().text()))
        return;
    char posix[FNPath::kPosixBufferSize] = {};
    if (!sentPath.getPosixPath(posix, sizeof posix))
        return;
    const char* title = getTitle();
    // The renamed file is attached, so later saves, which use the first name, do not overwrite it
    // while the mail is being composed.
    browser->mailTo(recipient.text(), title ? title : "", "", std::vector<std::string>{posix});
}
