#include "io/FUrlFileHandler.h"

#include "core/FInitializer.h"
#include "io/FNFileSystem.h"
#include "io/FNPath.h"
#include "io/FStream.h"
#include "io/FUrl.h"

CM_REGISTER_CLASS(FUrlFileHandler, FUrlHandler, 0);

namespace {

// Read-only open, as the file system's URL paths ask for it.
constexpr int32 kOpenForReading = 4;

const FInitializer fileSchemeRegistration(
    [] { return UrlMetaHandler::registerScheme("file", 0, FUrlFileHandler::create); }, "FUrlFileHandler", nullptr);

}  // namespace

FUrlFileHandler::FUrlFileHandler() : FUrlHandler(nullptr) {}

FUrlFileHandler::FUrlFileHandler(FUrl* servedUrl) : FUrlHandler(servedUrl) {}

FUrlFileHandler::FUrlFileHandler(const FUrlFileHandler& other)
    : FUrlHandler(other), contentLength(other.contentLength)
{
}

FUrlFileHandler::~FUrlFileHandler() = default;

CmObject* FUrlFileHandler::clone() const
{
    return new FUrlFileHandler(*this);
}

FUrlHandler* FUrlFileHandler::create(FUrl* forUrl)
{
    return new FUrlFileHandler(forUrl);
}

bool FUrlFileHandler::open()
{
    if (!url)
        return false;
    FString posix(url->getFile());
    // A file part that does not decode cleanly names no file: opening a
    // guess of it could open another one.
    if (!FUrl::unescape(posix) || posix.isEmpty())
        return false;
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    if (!fileSystem)
        return false;
    auto* path = new FNPath(posix.text(), FPath::kFile);
    FStream* opened = fileSystem->openForRead(path, kOpenForReading, nullptr);
    path->release();
    if (!opened)
        return false;
    contentLength = fileSystem->getStreamSize(opened);
    // The file system handed over one reference: keep it rather than add one.
    if (stream)
        stream->release();
    stream = opened;
    return true;
}

bool FUrlFileHandler::close()
{
    if (!stream)
        return false;
    FNFileSystem* fileSystem = FNFileSystem::getInstance();
    if (!fileSystem || !fileSystem->closeStream(stream))
        return false;
    // closeStream took back the reference the handler held since open:
    // releasing it here as well would free the stream twice.
    stream = nullptr;
    return true;
}

int64 FUrlFileHandler::getContentLength()
{
    return contentLength;
}
