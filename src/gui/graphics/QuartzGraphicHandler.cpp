#include "gui/graphics/QuartzGraphicHandler.h"

#include <memory>
#include <vector>

#include "gui/bitmaps/UDIBitmap.h"
#include "io/FFileType.h"
#include "io/FMemoryStream.h"
#include "io/FStream.h"
#include "platform/draw/ImageCodecs.h"

namespace {

// Serves a stream's bytes to the image decoders, from the position the
// stream had when the source was made.
class StreamByteSource : public tw::platform::ImageByteSource
{
public:
    explicit StreamByteSource(FStream* stream) : stream(stream), start(stream->tell()) { stream->addRef(); }
    ~StreamByteSource() override { stream->release(); }
    StreamByteSource(const StreamByteSource&) = delete;
    StreamByteSource& operator=(const StreamByteSource&) = delete;

    size_t read(void* buffer, size_t count) override
    {
        const int64 got = stream->readRaw(buffer, int64(count));
        return got > 0 ? size_t(got) : 0;
    }
    void skip(size_t count) override { stream->seek(int64(count), FStreamer::kSeekCurrent); }
    void rewind() override { stream->seek(start < 0 ? 0 : start, FStreamer::kSeekSet); }

private:
    FStream* stream;
    int64 start;
};

// The decoders write straight into a bitmap's own rows.
class BitmapPixels : public tw::platform::ImagePixelTarget
{
public:
    explicit BitmapPixels(UDIBitmap* bitmap) : bitmap(bitmap) {}

    uint8_t* pixelsFor(int width, int height, tw::platform::PixelLayout, size_t& rowBytes) override
    {
        bitmap->setSize(FTypes::Point(width, height));
        if (!bitmap->allocate(32, false))
            return nullptr;
        rowBytes = bitmap->getRowBytes();
        return bitmap->getBits();
    }

private:
    UDIBitmap* bitmap;
};

// Takes the encoders' bytes into a stream.
class StreamByteSink : public tw::platform::ImageByteSink
{
public:
    explicit StreamByteSink(FStream* stream) : stream(stream) { stream->addRef(); }
    ~StreamByteSink() override { stream->release(); }
    StreamByteSink(const StreamByteSink&) = delete;
    StreamByteSink& operator=(const StreamByteSink&) = delete;

    size_t write(const void* data, size_t count) override
    {
        const int64 put = stream->writeRaw(data, int64(count));
        return put > 0 ? size_t(put) : 0;
    }

private:
    FStream* stream;
};

// The file types registered for the platform's formats live for the run:
// the file-type registry keeps pointers to them.
struct RegisteredTypes
{
    std::vector<FFileType*> types;
    ~RegisteredTypes()
    {
        for (FFileType* type : types)
            type->release();
    }
};

const bool typesRegistered = (QuartzGraphicHandler::registerTypes(), true);

}  // namespace

CM_REGISTER_CLASS(QuartzGraphicHandler, CmObject, 0);

CmObject* QuartzGraphicHandler::clone() const
{
    return new QuartzGraphicHandler(*this);
}

QuartzGraphicHandler::QuartzGraphicHandler(const char* typeIdentifier)
    : typeIdentifier(typeIdentifier ? typeIdentifier : "")
{
}

bool QuartzGraphicHandler::load(UDIBitmap* bitmap, FStream* stream, int32, int32, FAttributeList*)
{
    if (!bitmap || !stream)
        return false;
    StreamByteSource source(stream);
    BitmapPixels pixels(bitmap);
    if (!tw::platform::decodeImageInto(source, typeIdentifier.isEmpty() ? nullptr : typeIdentifier.text(), pixels))
    {
        // Rows a failed decoding left half written are no picture.
        bitmap->setSize(FTypes::Point(1, 1));
        return false;
    }
    bitmap->pixelsChanged();
    return true;
}

bool QuartzGraphicHandler::canSave()
{
    return canSaveType;
}

bool QuartzGraphicHandler::save(UDIBitmap* bitmap, FStream* stream, int32)
{
    if (!bitmap || !stream || typeIdentifier.isEmpty())
        return false;
    UBitmap::Image image = bitmap->getImage();
    if (!image)
        return false;
    // The encoders write in small pieces: room for about the pixels' size
    // keeps a memory stream from copying its block for every few of them.
    FMemoryStream::reserveFor(stream, int64(bitmap->getWidth()) * bitmap->getHeight() * 4);
    StreamByteSink sink(stream);
    return tw::platform::encodeImage(*image, typeIdentifier.text(), sink);
}

void QuartzGraphicHandler::registerTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    (void)typesRegistered;
    static RegisteredTypes kept;
    std::vector<QuartzGraphicHandler*> registered;
    for (const tw::platform::ImageFileType& info : tw::platform::readableImageTypes())
    {
        if (info.extension.empty() && info.mimeType.empty() && info.typeCode == 0)
            continue;
        FString extension(info.extension.c_str());
        if (extension.compare("bmp") == 0)
            continue;
        auto* type = new FFileType(info.description.c_str(), nullptr, info.extension.c_str(), info.extension.c_str(),
                                   info.mimeType.empty() ? nullptr : info.mimeType.c_str());
        type->setMacType(info.typeCode);
        kept.types.push_back(type);
        FFileType::registerType(type);
        auto* handler = new QuartzGraphicHandler(info.identifier.c_str());
        // A handler the registry refused is released there: remember only
        // the ones it kept.
        if (UGraphicFileHandler::registerHandler(*type, handler))
            registered.push_back(handler);
    }
    for (const tw::platform::ImageFileType& info : tw::platform::writableImageTypes())
    {
        for (QuartzGraphicHandler* handler : registered)
        {
            if (handler->typeIdentifier.compare(info.identifier.c_str(), 1) == 0)
            {
                handler->canSaveType = true;
                break;
            }
        }
    }
    UGraphicFileHandler::registerHandler(getMetaFileType(), new QuartzGraphicHandler());
}
