#include "core/FConsole.h"

#include <cstring>

#include "core/CmString.h"
#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "gui/graphics/UPoint.h"

constinit const FUID IConsole::iid(0xD2AA03D2, 0x38EA4B55, 0x92271884, 0x71F765D7);

// Not created by name: the standard console is the one runtime class here.
CM_REGISTER_CLASS(FStdConsole, CmObject, 0);

namespace {
constexpr int32 kFormatBufferSize = 4096;
}

// --- FConsole ---------------------------------------------------------------

FConsole::FConsole(const FConsole& other)
    : CmObject(other), IConsole(), textColor(other.textColor), backColor(other.backColor)
{
}

FConsole::~FConsole()
{
    if (FMessenger* messenger = FMessenger::instance())
        messenger->removePending(static_cast<CmObject*>(this));
}

bool FConsole::isA(const char* name) const
{
    return name && std::strcmp(name, "FConsole") == 0;
}

bool FConsole::isKindOf(const char* name) const
{
    return FConsole::isA(name) || CmObject::isKindOf(name);
}

int32 FConsole::queryInterface(const uint8* iid, void** obj)
{
    if (obj && IConsole::iid.equals(iid)) {
        addRef();
        *obj = static_cast<IConsole*>(this);
        return 0;
    }
    return CmObject::queryInterface(iid, obj);
}

void FConsole::newLine()
{
    write("\n");
}

int32 FConsole::readLine(FString& text)
{
    text = "";
    for (char c = readChar(); c != 0 && c != 13; c = readChar())
        text.appendChars(c, 1);
    return text.length();
}

UPoint& FConsole::getSize(UPoint& size)
{
    return size;
}

void FConsole::invertColors()
{
    const int32 swap = textColor;
    textColor = backColor;
    backColor = swap;
}

UPoint& FConsole::getCursor(UPoint& position)
{
    return position;
}

void FConsole::writeFormatted(const char* format, va_list arguments)
{
    if (!format)
        return;
    char buffer[kFormatBufferSize];
    // Longer output is cut to what the buffer holds.
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    write(buffer);
}

void FConsole::print(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    writeFormatted(format, arguments);
    va_end(arguments);
}

int32 FConsole::deferWrite(const char* text)
{
    if (!text || !text[0])
        return 0;
    if (FMessenger* messenger = FMessenger::instance()) {
        auto* message = new FMessage("DeferWrite");
        message->setObjectAttr("CmString", new CmString(text), 1);
        messenger->post(static_cast<CmObject*>(this), message, false);
    } else {
        write(text);
    }
    return 0;
}

int32 FConsole::notify(FMessage* message)
{
    if (!message || !message->is("DeferWrite"))
        return 0;
    if (!message->hasAttr("CmString"))
        return -1;
    CmObject* object = message->getObjectAttr("CmString");
    write(object && object->isKindOf("CmString") ? static_cast<CmString*>(object)->text() : "");
    return 1;
}

// --- FStdConsole ------------------------------------------------------------

FStdConsole::FStdConsole() : output(stdout), input(stdin)
{
}

CmObject* FStdConsole::clone() const
{
    return new FStdConsole(*this);
}

int32 FStdConsole::write(const char* text)
{
    if (!output || !text || !text[0])
        return 0;
    const size_t length = std::strlen(text);
    return static_cast<int32>(std::fwrite(text, 1, length, output));
}

char FStdConsole::readChar()
{
    if (!input)
        return 0;
    const int c = std::fgetc(input);
    return c == EOF ? 0 : static_cast<char>(c);
}

UPoint& FStdConsole::getSize(UPoint& size)
{
    if (output)
        size.set(80, 25);
    else
        size.set(0, 0);
    return size;
}

void FStdConsole::gotoLine(int32 line)
{
    write("\n");
    setCursor(UPoint(0, line));
}

UPoint& FStdConsole::getCursor(UPoint& position)
{
    position.set(0, 0);
    return position;
}

void FStdConsole::writeFormatted(const char* format, va_list arguments)
{
    if (output && format)
        std::vfprintf(output, format, arguments);
}
