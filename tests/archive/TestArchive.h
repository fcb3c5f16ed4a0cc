#pragma once
#include <vector>

#include "archive/FArchive.h"
#include "core/CmObject.h"
#include "core/FClassRegistry.h"
#include "io/FStream.h"

// The smallest working object archive, for tests of objects' binary forms:
// each object is an int32 tag (0 null, 1 new object, -n the n-th object
// remembered), a new one followed by its class name (length-prefixed) and its
// own form. Remembered objects hold one reference of the archive's. Refuses
// what a real reader refuses: unknown classes, wrong classes, dangling
// back-references, objects that will not read.
class TestArchive : public FArchive
{
public:
    TestArchive(FStream* stream, bool writing) : FArchive(stream, writing) {}
    ~TestArchive() override
    {
        for (CmObject* object : objects)
            object->release();
    }
    using FArchive::readObject;
    using FArchive::writeObject;

    bool writeObject(CmObject* object, bool remember) override
    {
        if (!object)
            return stream->writeInt32(0);
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i] == object)
                return stream->writeInt32(-static_cast<int32>(i + 1));
        if (!stream->writeInt32(1) || !stream->writeStringWithLength(object->getClassName()))
            return false;
        if (remember) {
            object->incRef();
            objects.push_back(object);
        }
        return object->writeArchive(*this);
    }

    CmObject* readObject(const char* className, bool remember) override
    {
        int32 tag = 0;
        if (!stream->readInt32(tag)) {
            setError(kBadStream);
            return nullptr;
        }
        if (tag == 0)
            return nullptr;
        if (tag < 0) {
            const size_t index = static_cast<size_t>(-static_cast<int64>(tag)) - 1;
            if (index >= objects.size()) {
                setError(kBadStream);
                return nullptr;
            }
            if (className && !objects[index]->isKindOf(className)) {
                setError(kWrongClass);
                return nullptr;
            }
            objects[index]->incRef();
            return objects[index];
        }
        char* name = stream->readStringWithLength();
        CmObject* object = name ? FClassRegistry::instance()->createInstance(name) : nullptr;
        delete[] name;
        if (!object || (className && !object->isKindOf(className))) {
            if (object)
                object->release();
            setError(kWrongClass);
            return nullptr;
        }
        if (remember) {
            object->incRef();
            objects.push_back(object);
        }
        if (!object->readArchive(*this)) {
            setError(kObjectRefused);
            object->release();
            return nullptr;
        }
        return object;
    }

    bool writeClass(FClass*) override { return false; }
    FClass* readClass() override { return nullptr; }

private:
    std::vector<CmObject*> objects;
};
