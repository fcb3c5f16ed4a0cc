#include "gui/graphics/UFileFilter.h"

#include "containers/CmLinkedList.h"
#include "core/CmString.h"
#include "frame/UTranslatableString.h"
#include "gui/dialogs/UFileSelector.h"
#include "gui/views/UAlert.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(UFileFilter, CmObject, 0);
CM_REGISTER_CLASS(UTextFilter, UFileFilter, 0);

namespace {

UTranslatableString exportText("Export");
UTranslatableString couldNotExportText("Could not export");

// The largest piece the text filter appends at once.
constexpr int32 kTextPiece = 255;

}  // namespace

// ---- UFileFilter -----------------------------------------------------------------------------

UFileFilter::UFileFilter() = default;

UFileFilter::UFileFilter(FStream* newStream, const char* handledClass, const FFileType& type)
    : stream(newStream), fileType(type), className(handledClass ? handledClass : "")
{
}

UFileFilter::UFileFilter(const UFileFilter& other)
    : CmObject(other), stream(other.stream), fileType(other.fileType), className(other.className)
{
}

CmObject* UFileFilter::clone() const
{
    return new UFileFilter(*this);
}

bool UFileFilter::read(CmObject*)
{
    return false;
}

bool UFileFilter::canRead()
{
    return false;
}

bool UFileFilter::write(CmObject*)
{
    return false;
}

bool UFileFilter::canWrite()
{
    return false;
}

bool UFileFilter::accepts(CmObject* object)
{
    return object && object->isA(className.text());
}

const FFileType& UFileFilter::getFileType() const
{
    return fileType;
}

const FString& UFileFilter::getHandledClassName() const
{
    return className;
}

UFileFilter* UFileFilter::setStream(FStream* newStream)
{
    stream = newStream;
    return this;
}

bool UFileFilter::exportToFile(CmObject* object, FPath* path)
{
    if (!canWrite())
        return false;
    FString title(exportText.getText());
    title.append(" ");
    title.appendString(getFileType().getName());

    FNPath* target = nullptr;
    if (path)
        target = new FNPath(*path);
    else
    {
        auto* types = new CmLinkedList;
        types->setOwnership(CmContainer::kOwned);
        types->append(new FFileType(getFileType()));
        UFileSelector selector(UFileSelector::kSave, title.text(), types, 0, nullptr);
        if (selector.run() > 0 && selector.getSelectedPath(0))
            target = new FNPath(*selector.getSelectedPath(0));
        types->release();
        if (!target)
            return false;
    }

    // The object is written into a temporary file beside the target, which
    // replaces the target only when the whole write succeeded: a failed export
    // keeps the old file.
    FNFileSystem* files = FNFileSystem::getInstance();
    const FString targetName(target->getName());
    auto* temporary = new FNPath(*target);
    FString temporaryName(".");
    temporaryName.appendString(targetName);
    temporaryName.append(".export");
    temporary->setName(temporaryName.text());

    bool ok = false;
    FStream* out = files->openForWrite(temporary, 2, nullptr);
    if (!out)
    {
        temporary->release();
        target->release();
        return false;
    }
    setStream(out);
    try
    {
        ok = write(object);
    }
    catch (...)
    {
        // A failure raised inside the filter counts as a failed write.
        ok = false;
    }
    setStream(nullptr);
    if (!files->closeStream(out))
        ok = false;
    if (ok)
        ok = files->renameFile(temporary, targetName.text());
    if (!ok)
    {
        files->removeFile(temporary);
        FString message(couldNotExportText.getText());
        message.append(" ");
        message.appendString(targetName);
        UAlert::show(message.text());
    }
    temporary->release();
    target->release();
    return ok;
}

// ---- UTextFilter -----------------------------------------------------------------------------

UTextFilter::UTextFilter() : UFileFilter(nullptr, "CmString", getTextFileType()) {}

CmObject* UTextFilter::clone() const
{
    return new UTextFilter(*this);
}

const FFileType& UTextFilter::getTextFileType()
{
    static const FFileType textType("Text File", "TEXT", "txt", "txt", "text/plain");
    return textType;
}

bool UTextFilter::read(CmObject* object)
{
    FStream* in = getStream();
    if (!in || !object || !object->isKindOf("CmString"))
        return false;
    auto* string = static_cast<CmString*>(object);
    char piece[kTextPiece];
    for (;;)
    {
        const int64 count = in->readFully(piece, kTextPiece);
        if (count < 0)
            return false;
        // A string cannot hold a zero byte: it is dropped, and the bytes
        // after it are kept.
        int32 start = 0;
        for (int32 i = 0; i <= int32(count); ++i)
            if (i == int32(count) || piece[i] == 0)
            {
                if (i > start)
                    string->append(piece + start, i - start);
                start = i + 1;
            }
        if (count < kTextPiece)
            return true;
    }
}

bool UTextFilter::write(CmObject* object)
{
    FStream* out = getStream();
    if (!out || !object || !object->isKindOf("CmString"))
        return false;
    const auto* string = static_cast<const CmString*>(object);
    const int32 length = string->length();
    if (length == 0)
        return true;
    int32 written = 0;
    return out->write(string->text(), length, &written) == 0 && written == length;
}
