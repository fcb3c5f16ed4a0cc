#pragma once
#include "containers/CmStack.h"
#include "core/CmObject.h"
#include "core/FUnknown.h"

class CmArray;
class FStream;
namespace FTypes {
class Buffer;
}

// The XML writer as components see it. Results: 0 written, 1 not (a failed
// write, a name that does not match the innermost open element, a name that
// would break the markup). setStream takes any framework stream. One thread.
class IXmlWriter : public FUnknown
{
public:
    virtual int32 setStream(FUnknown* object) = 0;
    virtual int32 startElement(const char* name, int32 count, const char* const* names, const char* const* values,
                               bool isEmpty) = 0;
    virtual int32 endElement(const char* name) = 0;
    // Cut at line feeds, one line per non-empty piece; enable 0 writes nothing.
    virtual int32 writeText(const char* text, int32 enable) = 0;

    static const FUID iid;

protected:
    ~IXmlWriter() = default;
};

// Writes XML onto an FStream as indented lines: each start tag, end tag,
// comment and line of text is one line, indented by one tab per open element
// and ended by CR LF. End tags must match the innermost open element. Values
// are escaped through the entity table with kEscapeValues, and otherwise
// only where they would break the markup; text and comments are escaped for
// '&', '<' and '>'; names that would break the markup are refused. So no
// text given to the writer can produce markup, and every byte reads back.
// Nothing is written on creation or destruction (no declaration, no missing
// end tags). Without a stream every write fails. One thread at a time.
class FXmlWriter : public CmObject, public IXmlWriter
{
    CM_CLASS(FXmlWriter, CmObject)

public:
    // Option bits.
    static constexpr int32 kSkipEmptyValues = 1;
    static constexpr int32 kEscapeValues = 2;

    // Takes a reference on stream when it is not null.
    explicit FXmlWriter(FStream* stream = nullptr, int32 options = 0);
    FXmlWriter(const FXmlWriter& other);  // same stream and options, a copy of the open names
    ~FXmlWriter() override;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override;
    int32 release() override;

    // The framework stream behind object (or none), with a reference; 0.
    int32 setStream(FUnknown* object) override;
    int32 startElement(const char* name, int32 count, const char* const* names, const char* const* values,
                       bool isEmpty) override;
    int32 endElement(const char* name) override;
    int32 writeText(const char* text, int32 enable) override;
    // depth tabs, the text, CR LF; true at once for an empty text. False as
    // soon as a byte is refused (the line is then incomplete).
    virtual bool writeIndented(const char* text, int32 depth);

    // attributes holds FXmlAttribute objects, written in order. A start tag
    // stands at its parent's content depth; unless isEmpty the name becomes
    // the innermost open element.
    bool writeStartTag(const char* name, const CmArray& attributes, bool isEmpty);
    // "<!-- text -->" with the text trimmed; nothing for blank text. True.
    bool writeComment(const char* text);

    // Appends text escaped with the entity table (named where a name reads
    // back as the byte, numeric for other bytes of 0x80 and above), no NUL.
    static void escapeText(FTypes::Buffer& buffer, const char* text);

    FStream* getStream() const { return stream; }
    int32 getOptions() const { return options; }
    int32 getDepth() const { return tagStack.getCount(); }

private:
    bool writeLine(FTypes::Buffer& line, int32 depth);

    FStream* stream = nullptr;
    CmStack tagStack;  // owns CmString names, innermost on top
    int32 options;
};
