#include "io/FXmlWriter.h"

#include <cstdio>
#include <cstring>

#include "containers/CmArray.h"
#include "core/CmString.h"
#include "core/FTypesBuffer.h"
#include "io/FStream.h"
#include "io/FXmlEntities.h"
#include "io/FXmlParser.h"

constinit const FUID IXmlWriter::iid(0xB17ED555, 0xCA824F33, 0xAF3AE93C, 0x6B7260B7);

namespace {

void putEntity(FTypes::Buffer& buffer, const char* name)
{
    buffer.putByte('&');
    buffer.putText(name);
    buffer.putByte(';');
}

// Escapes only what could start markup or a reference ('&', '<', '>'), and
// with quote the double quote that would end an attribute value. Used where
// the entity table's full escaping is not asked for.
void escapeMarkup(FTypes::Buffer& buffer, const char* text, bool quote)
{
    const char* run = text;
    for (const char* p = text; *p; ++p) {
        const char* name = nullptr;
        switch (*p) {
        case '&':
            name = "amp";
            break;
        case '<':
            name = "lt";
            break;
        case '>':
            name = "gt";
            break;
        case '"':
            name = quote ? "quot" : nullptr;
            break;
        default:
            break;
        }
        if (!name)
            continue;
        buffer.put(run, static_cast<uint32>(p - run));
        putEntity(buffer, name);
        run = p + 1;
    }
    buffer.putText(run);
}

// Element and attribute names cannot be escaped: one holding any of these
// bytes would read back as other markup, or not at all.
bool isWritableName(const char* name)
{
    if (!name || !*name || *name == '?' || *name == '!')
        return false;
    return std::strpbrk(name, " \t\r\n<>/=\"'&") == nullptr;
}

}  // namespace

CmObject* FXmlWriter::clone() const
{
    return new FXmlWriter(*this);
}

FXmlWriter::FXmlWriter(FStream* stream, int32 options) : stream(stream), options(options)
{
    if (stream)
        stream->addRef();
    tagStack.setOwnership(CmContainer::kOwned);
}

FXmlWriter::FXmlWriter(const FXmlWriter& other)
    : CmObject(other), IXmlWriter(), stream(other.stream), tagStack(other.tagStack), options(other.options)
{
    if (stream)
        stream->addRef();
}

FXmlWriter::~FXmlWriter()
{
    if (stream)
        stream->release();
}

int32 FXmlWriter::queryInterface(const uint8* iid, void** obj)
{
    if (obj && IXmlWriter::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IXmlWriter*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

int32 FXmlWriter::addRef()
{
    return CmObject::addRef();
}

int32 FXmlWriter::release()
{
    return CmObject::release();
}

int32 FXmlWriter::setStream(FUnknown* object)
{
    FStream* found = nullptr;
    void* behind = nullptr;
    if (object && object->queryInterface(FUID().bytes(), &behind) == 0 && behind) {
        auto* framework = static_cast<CmObject*>(behind);
        if (framework->isKindOf("FStream")) {
            found = static_cast<FStream*>(framework);
            found->addRef();
        }
    }
    if (stream)
        stream->release();
    stream = found;
    return 0;
}

int32 FXmlWriter::startElement(const char* name, int32 count, const char* const* names, const char* const* values,
                               bool isEmpty)
{
    if (count > 0 && (!names || !values))
        return 1;
    CmArray attributes(count > 0 ? count : 0, 10);
    attributes.setOwnership(CmContainer::kOwned);
    for (int32 i = 0; i < count; ++i)
        attributes.add(new FXmlAttribute(names[i], values[i]));
    return writeStartTag(name, attributes, isEmpty) ? 0 : 1;
}

bool FXmlWriter::writeStartTag(const char* name, const CmArray& attributes, bool isEmpty)
{
    auto included = [this](const FXmlAttribute* attribute) {
        return attribute && !((options & kSkipEmptyValues) && attribute->value.isEmpty());
    };
    if (!isWritableName(name))
        return false;
    for (int32 i = 0; i < attributes.getCount(); ++i) {
        const auto* attribute = static_cast<const FXmlAttribute*>(attributes.at(i));
        if (included(attribute) && !isWritableName(attribute->name.text()))
            return false;
    }

    FTypes::Buffer line;
    line.putByte('<');
    line.putText(name);
    for (int32 i = 0; i < attributes.getCount(); ++i) {
        const auto* attribute = static_cast<const FXmlAttribute*>(attributes.at(i));
        if (!included(attribute))
            continue;
        line.putByte(' ');
        line.putText(attribute->name.text());
        line.put("=\"", 2);
        if (options & kEscapeValues)
            escapeText(line, attribute->value.text());
        else
            escapeMarkup(line, attribute->value.text(), true);
        line.putByte('"');
    }
    const int32 depth = getDepth();
    if (isEmpty) {
        line.put("/>", 2);
    } else {
        line.putByte('>');
        tagStack.push(new CmString(name));
    }
    return writeLine(line, depth);
}

int32 FXmlWriter::endElement(const char* name)
{
    CmObject* top = tagStack.top();
    if (!name || !top || std::strcmp(static_cast<CmString*>(top)->text(), name) != 0)
        return 1;
    tagStack.pop();
    top->release();
    FTypes::Buffer line;
    line.put("</", 2);
    line.putText(name);
    line.putByte('>');
    return writeLine(line, getDepth()) ? 0 : 1;
}

int32 FXmlWriter::writeText(const char* text, int32 enable)
{
    if (!enable)
        return 1;
    if (!text)
        return 0;
    FString piece;
    for (const char* start = text; *start;) {
        const char* end = std::strchr(start, '\n');
        const auto length = static_cast<int32>(end ? end - start : static_cast<int64>(std::strlen(start)));
        if (length > 0) {
            piece.assign(start, length);
            FTypes::Buffer line;
            escapeMarkup(line, piece.text(), false);
            writeLine(line, getDepth());
        }
        if (!end)
            break;
        start = end + 1;
    }
    return 0;
}

bool FXmlWriter::writeComment(const char* text)
{
    FString trimmed(text);
    trimmed.trim();
    if (trimmed.isEmpty())
        return true;
    FTypes::Buffer line;
    line.put("<!-- ", 5);
    escapeMarkup(line, trimmed.text(), false);
    line.put(" -->", 4);
    writeLine(line, getDepth());
    return true;
}

bool FXmlWriter::writeLine(FTypes::Buffer& line, int32 depth)
{
    if (!line.putByte(0))
        return false;
    return writeIndented(reinterpret_cast<const char*>(line.getData()), depth);
}

bool FXmlWriter::writeIndented(const char* text, int32 depth)
{
    if (!text || !*text)
        return true;
    if (!stream)
        return false;
    for (int32 i = 0; i < depth; ++i)
        if (!stream->writeUInt8(0x09))
            return false;
    // A short write is a failure too: the line would be cut.
    const auto length = static_cast<int64>(std::strlen(text));
    if (stream->writeRaw(text, length) != length)
        return false;
    return stream->writeUInt8(0x0D) && stream->writeUInt8(0x0A);
}

void FXmlWriter::escapeText(FTypes::Buffer& buffer, const char* text)
{
    if (!text)
        return;
    const char* run = text;
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<uint8>(*p);
        const char* name = FXmlEntity::findWritableName(c);
        if (!name && c < 0x80)
            continue;
        buffer.put(run, static_cast<uint32>(p - run));
        run = p + 1;
        if (name) {
            putEntity(buffer, name);
        } else {
            // Bytes without a name that reads back, 0xCB among them.
            char numeric[8];
            const int written = std::snprintf(numeric, sizeof numeric, "&#x%x;", c);
            buffer.put(numeric, static_cast<uint32>(written));
        }
    }
    buffer.putText(run);
}
