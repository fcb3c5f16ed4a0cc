#pragma once
#include <cstdarg>
#include <cstdio>

#include "core/CmObject.h"
#include "core/FString.h"
#include "core/IConsole.h"

class UPoint;

// A text console for diagnostics. A subclass supplies write and readChar;
// the base builds formatted output (print, cut to 4095 characters), line
// input (readLine stops at a carriage return or the end of input), cursor
// and colour hooks, and deferWrite, which any thread may call: the text is
// posted to the console as "DeferWrite" and written when the messenger
// delivers it on the main thread. Destroying a console drops its pending
// writes. Everything but deferWrite runs on the caller's thread; the console
// has no lock. Colours (text 7, background 0 at start) are stored only.
class FConsole : public CmObject, public IConsole
{
public:
    FConsole() = default;
    FConsole(const FConsole& other);
    ~FConsole() override;

    const char* getClassName() const override { return "FConsole"; }
    bool isA(const char* name) const override;
    bool isKindOf(const char* name) const override;
    CmObject* clone() const override = 0;

    int32 queryInterface(const uint8* iid, void** obj) override;
    int32 addRef() override { return CmObject::addRef(); }
    int32 release() override { return CmObject::release(); }

    virtual int32 write(const char* text) = 0;
    virtual void newLine();
    // One byte of input; 0 at the end of input.
    virtual char readChar() = 0;
    // The characters up to a carriage return (dropped) or the end of input;
    // a line feed is kept. Answers the length.
    virtual int32 readLine(FString& text);
    virtual int32 hookAfterReadLine() { return 0; }
    // h = columns, v = lines; the base leaves the point as it is.
    virtual UPoint& getSize(UPoint& size);
    virtual void hookAfterGetSize() {}
    virtual void gotoLine(int32) {}
    virtual void setTextColor(int32 color) { textColor = color; }
    virtual void setBackColor(int32 color) { backColor = color; }
    virtual void invertColors();
    // h = column, v = line; the base leaves the point as it is.
    virtual UPoint& getCursor(UPoint& position);
    virtual void setCursor(const UPoint&) {}
    virtual void hookAfterSetCursor() {}
    virtual bool isOpen() { return true; }
    virtual void hookAfterIsOpen() {}
    virtual void writeFormatted(const char* format, va_list arguments);
    int32 deferWrite(const char* text) override;

    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));

    int32 getTextColor() const { return textColor; }
    int32 getBackColor() const { return backColor; }

    int32 notify(FMessage* message) override;

private:
    int32 textColor = 7;
    int32 backColor = 0;
};

// The console on the process's standard output and input: an 80 by 25
// console without cursor control (gotoLine starts a new line).
class FStdConsole : public FConsole
{
    CM_REGISTERED_CLASS(FStdConsole, FConsole)

public:
    FStdConsole();
    FStdConsole(const FStdConsole& other) = default;

    int32 write(const char* text) override;
    char readChar() override;
    UPoint& getSize(UPoint& size) override;
    void gotoLine(int32 line) override;
    UPoint& getCursor(UPoint& position) override;
    bool isOpen() override { return output != nullptr; }
    void writeFormatted(const char* format, va_list arguments) override;

private:
    std::FILE* output;
    std::FILE* input;
};
