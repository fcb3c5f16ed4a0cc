/*
 * Connects one engine context to the host. createEngineContext finds or loads an engine and asks
 * it for a context, which a FScriptContext then takes over, registering itself as error hook and
 * host. From then on compile passes source to the engine, and errors come back through
 * onScriptError to onError, which formats a line for the console. Without a console, reports are
 * dropped.
 */
#include "skin/script/FScriptContext.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/FComponentRegistry.h"
#include "core/FConsole.h"
#include "core/FMemoryAllocatorImp.h"
#include "core/UPluginContext.h"
#include "frame/UTranslatableString.h"
#include "skin/script/FLoadedEngine.h"

constinit const FUID IScriptEngine::iid(IScriptEngine::kIidWords[0], IScriptEngine::kIidWords[1],
                                        IScriptEngine::kIidWords[2], IScriptEngine::kIidWords[3]);
constinit const FUID IScriptEngineContext::iid(IScriptEngineContext::kIidWords[0],
                                               IScriptEngineContext::kIidWords[1],
                                               IScriptEngineContext::kIidWords[2],
                                               IScriptEngineContext::kIidWords[3]);

namespace {

constexpr const char* kEngineCategory = "ScriptEngine";
UTranslatableString kErrorLine("%s(%d): Error %s: '%s' %s\n");

// The error line's form in the current language. A translation is text from
// outside: it is used only when it has the English form's conversions in
// the same order (%s %d %s %s %s), so it cannot read past the arguments.
const char* errorLineFormat()
{
    const char* translated = kErrorLine.getText();
    // Collects the character after each %, so the English form gives "sdsss". A width such as %5d
    // gives "5" and a lone % at the end gives "!"; neither can match, and the English form is used
    // instead.
    auto conversions = [](const char* text) {
        std::string found;
        for (const char* at = text; *at; ++at) {
            if (*at != '%')
                continue;
            ++at;
            if (!*at)
                return std::string("!");
            found += *at;
        }
        return found;
    };
    const char* english = kErrorLine.getEnglish();
    return conversions(translated) == conversions(english) ? translated : english;
}

}  // namespace

CmObject* FScriptContext::clone() const
{
    return nullptr;
}

FScriptContext::FScriptContext(IScriptEngineContext* context) : engineContext(context)
{
    if (engineContext) {
        engineContext->setErrorHook(this);
        // Passed as its CmObject face, the one fromHost casts back to before it tests the kind.
        engineContext->setHost(static_cast<CmObject*>(this));
    }
}

FScriptContext::~FScriptContext()
{
    if (engineContext) {
        // Scripts of the context may still report while it closes.
        engineContext->setErrorHook(nullptr);
        engineContext->release();
    }
    if (console)
        console->release();
}

FScriptContext* FScriptContext::fromHost(FUnknown* host)
{
    if (!host)
        return nullptr;
    // Starts null, so a host that stores nothing here yields null. The kind test must pass before
    // the downcast, as a host may be some other object.
    void* behind = nullptr;
    host->queryInterface(FUID().bytes(), &behind);
    auto* object = static_cast<CmObject*>(behind);
    return object && object->isKindOf("FScriptContext") ? static_cast<FScriptContext*>(object) : nullptr;
}

IScriptEngineContext* FScriptContext::createEngineContext(FLoadedEngineList* list)
{
    if (!list)
        return nullptr;
    // An engine already in the list is reused, so the component is created only when the list has
    // no usable first record.
    FLoadedEngine* loaded = list->first();
    if (!loaded || !loaded->getEngine()) {
        if (CmObject* component = FComponentRegistry::instance()->createInstance(nullptr, kEngineCategory, 0)) {
            void* face = nullptr;
            if (component->queryInterface(IScriptEngine::iid.bytes(), &face) == 0 && face) {
                auto* engine = static_cast<IScriptEngine*>(face);
                if (engine->initialise(pluginContext->asUnknown()) == 0) {
                    // The record takes over both references, the one createInstance gave and the
                    // one the query added. When initialise fails, both are released here instead;
                    // when the query fails, there is only the component's.
                    list->append(new FLoadedEngine(engine, component));
                } else {
                    engine->release();
                    component->release();
                }
            } else {
                component->release();
            }
        }
        loaded = list->first();
    }
    if (!loaded || !loaded->getEngine())
        return nullptr;
    IScriptEngineContext* context = nullptr;
    // A failing engine may still have stored a context, so it is released before null is returned.
    if (loaded->getEngine()->createContext(&context, 0) != 0) {
        if (context)
            context->release();
        return nullptr;
    }
    return context;
}

void FScriptContext::releaseValue(FTaggedValue& value)
{
    if ((value.flags & FTaggedValue::kEngineText) && value.kind() == FTaggedValue::kText && value.text)
        FMemoryAllocatorImp::instance().free(const_cast<char*>(value.text));
    // The text is already freed, so flags and payload are wiped before clear() looks at them;
    // otherwise it would still see a text there. Values without kEngineText go straight to
    // clear().
    if (value.flags & FTaggedValue::kEngineText) {
        value.flags = 0;
        value.intValue = 0;
    }
    value.clear();
}

int64 FScriptContext::compile(const char* text, int32 length, const FScriptSourceInfo* info)
{
    if (!text || !*text || !engineContext)
        return 0;
    // Any negative length means the text is measured. A text longer than an int32 can count is
    // refused, since the cast below would give a wrong length.
    if (length < 0) {
        const size_t size = std::strlen(text);
        if (size > 0x7FFFFFFF)
            return 0;
        length = static_cast<int32>(size);
    }
    int64 handle = 0;
    if (engineContext->compile(&handle, text, length, 0, info) != 0)
        return 0;
    return handle;
}

void FScriptContext::setConsole(FConsole* newConsole)
{
    // The new console is retained before the old one is released, so setting the same console
    // again cannot destroy it in between. Null just drops the current one.
    if (newConsole)
        newConsole->addRef();
    if (console)
        console->release();
    console = newConsole;
}

void FScriptContext::onScriptError(void*, const FScriptError* error)
{
    // Passes through the virtual onError, so a subclass can change the reporting there.
    onError(error);
}

void FScriptContext::onError(const FScriptError* error)
{
    if (!console || !error)
        return;
    // The longest int32, -2147483648, takes 11 characters and the terminator, so 20 is enough.
    // Code 0 leaves the text empty, and the line then reads "Error : '...'".
    char code[20] = {};
    if (error->code != 0)
        std::snprintf(code, sizeof code, "%d", error->code);
    const char* quoted = error->quoted ? error->quoted : "";
    const char* source = error->sourceName ? error->sourceName : "";
    const char* trailing = error->trailing ? error->trailing : "";
    const char* format = errorLineFormat();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The first call only measures. For a line of 30 characters it returns 30, the buffer gets 31
    // bytes for the terminator, and the resize afterwards cuts it back to 30. Both calls must get
    // the same format and arguments, or the size would not fit.
    const int size = std::snprintf(nullptr, 0, format, source, error->line, code, quoted, trailing);
    if (size < 0)
        return;
    std::string line(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(line.data(), line.size(), format, source, error->line, code, quoted, trailing);
#pragma GCC diagnostic pop
    line.resize(static_cast<size_t>(size));
    console->write(line.c_str());
}
