#pragma once
// Views that log the drag operations reaching them, a feedback that logs
// its calls, a converter between paths and strings, and scripted drags
// over headless windows.
#include <memory>
#include <string>
#include <vector>

#include "core/CmString.h"
#include "editing/IDragFeedback.h"
#include "editing/UDragPack.h"
#include "gui/WindowEventsTestSupport.h"
#include "containers/CmContainer.h"
#include "gui/graphics/UConverter.h"
#include "gui/graphics/UFileFilter.h"
#include "gui/graphics/UObjectFilter.h"
#include "io/FNPath.h"
#include "platform/window/DragAndDrop.h"

// Logs "name enter x,y", "name over x,y", "name leave x,y" and "name drop
// x,y" (points in its own coordinates) and answers as configured. Keeps
// what the package held at the drop.
class DragView : public UView
{
public:
    DragView(const URect& frame, const char* name, EventLog* target, bool enter = true, bool over = true,
             int32 drop = 1)
        : UView(frame, name), log(target), answerEnter(enter), answerOver(over), answerDrop(drop)
    {
    }
    bool onDragEnter(const UPoint& p, UDragPack* pack) override
    {
        note("enter", p);
        if (feedbackToGive)
        {
            pack->setFeedback(feedbackToGive);
            feedbackToGive = nullptr;
        }
        return answerEnter;
    }
    bool onDragOver(const UPoint& p, UDragPack*) override
    {
        note("over", p);
        return answerOver;
    }
    bool onDragLeave(const UPoint& p, UDragPack*) override
    {
        note("leave", p);
        return true;
    }
    int32 onDrop(const UPoint& p, UDragPack* pack) override
    {
        note("drop", p);
        lastPack = pack;
        dropped.clear();
        for (int32 i = 0; i < pack->getCount(); ++i)
        {
            CmObject* item = pack->getItem(i, nullptr);
            if (item->isKindOf("FNPath"))
            {
                char posix[1024];
                static_cast<FNPath*>(item)->getPosixPath(posix, sizeof posix);
                dropped.push_back(std::string(static_cast<FNPath*>(item)->isFolder() ? "folder " : "path ") + posix);
            }
            else if (item->isKindOf("CmString"))
                dropped.push_back(std::string("text ") + static_cast<CmString*>(item)->text());
            else
                dropped.push_back(std::string("object ") + item->getClassName());
        }
        return answerDrop;
    }
    void setViewFlag(uint32 mask, bool on) { setFlag(mask, on); }
    void note(const char* what, const UPoint& p)
    {
        if (log)
            log->push_back(std::string(getName().text()) + " " + what + " " + std::to_string(p.h) + "," +
                           std::to_string(p.v));
    }

    EventLog* log;
    bool answerEnter;
    bool answerOver;
    int32 answerDrop;
    IDragFeedback* feedbackToGive = nullptr;
    std::vector<std::string> dropped;
    UDragPack* lastPack = nullptr;
};

// Logs "show", "hide" and "move x,y" (global) to the shared log.
class LoggingFeedback : public IDragFeedback
{
public:
    explicit LoggingFeedback(EventLog* target) : log(target) {}
    ~LoggingFeedback() override { log->push_back("feedback deleted"); }
    void show(UDragPack*, UView*) override { log->push_back("feedback show"); }
    void hide(UDragPack*, UView*) override { log->push_back("feedback hide"); }
    void move(UDragPack*, UView*, const UPoint& p) override
    {
        log->push_back("feedback move " + std::to_string(p.h) + "," + std::to_string(p.v));
    }
    EventLog* log;
};

// Turns a native path into the string of its name.
class PathToString : public UObjectFilter
{
public:
    PathToString() : UObjectFilter("FNPath", "CmString") {}
    bool canConvert(CmObject* object) override { return object && object->isA("FNPath"); }
    CmObject* convert(CmObject* object) override
    {
        if (!canConvert(object))
            return nullptr;
        return new CmString(static_cast<FNPath*>(object)->getName().text());
    }
};

// Registers a converter for the life of a test.
class ScopedConverter
{
public:
    explicit ScopedConverter(UObjectFilter* filter) : filter(filter) { UConverter::instance()->addConverter(filter); }
    ~ScopedConverter() { UConverter::instance()->removeConverter(filter); }
    UObjectFilter* filter;
};

// The text filter is added by the start-up initializer, which a test
// program does not run.
inline void ensureTextFilter()
{
    UConverter* registry = UConverter::instance();
    const std::unique_ptr<CmIterator> walk(registry->newFileFilterIterator());
    bool present = false;
    while (!walk->isDone())
        present = present || walk->next()->isA("UTextFilter");
    if (!present)
        registry->addFileFilter(new UTextFilter);
}

inline tp::DragStep step(tp::DragStep::Kind kind, UWindow* window, int32 h, int32 v, uint32 modifiers = 0)
{
    return tp::DragStep{kind, window ? window->getWindowRef() : nullptr,
                        tp::ShortPoint{.v = int16(v), .h = int16(h)}, modifiers};
}
