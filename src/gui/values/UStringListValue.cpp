#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "core/CmString.h"
#include "gui/values/UStringValue.h"
#include "io/FStream.h"

CM_REGISTER_CLASS(UStringListValue, UIntDefValue, 0);
CM_REGISTER_CLASS(URecentStringListValue, UStringListValue, 0);

// ---- the component face ----

UStringListFace::UStringListFace(UStringListValue* owner) : UObjectFace<IStringList>(owner), list(owner)
{
}

void UStringListFace::addString(const char* text)
{
    list->addString(text);
}

void UStringListFace::addStrings(const char** texts)
{
    list->addStrings(texts);
}

bool UStringListFace::setStringAt(int32 index, const char* text)
{
    return list->setStringAt(index, text);
}

const char* UStringListFace::getStringAt(int32 index)
{
    return list->getStringAt(index);
}

void UStringListFace::clearStrings()
{
    list->clearStrings();
}

bool UStringListFace::removeStringAt(int32 index)
{
    return list->removeStringAt(index);
}

int32 UStringListFace::countStrings()
{
    return list->countStrings();
}

bool UStringListFace::containsString(const char* text)
{
    return list->containsString(text);
}

// ---- the list ----

namespace {

const char* entryText(const CmObject* entry)
{
    const char* text = entry ? static_cast<const CmString*>(entry)->text() : nullptr;
    return text ? text : "";
}

bool sameText(const CmObject* entry, const char* text)
{
    return FString(entryText(entry)).compare(text ? text : "", 0) == 0;
}

}  // namespace

UStringListValue::UStringListValue(const char** texts) : UIntDefValue(-1, -1, 0)
{
    strings.setOwnership(CmContainer::kOwned);
    addStrings(texts);
    setFlags(0x203);
}

UStringListValue::UStringListValue(const UStringListValue& other) : UIntDefValue(other), strings(other.strings)
{
}

CmObject* UStringListValue::clone() const
{
    return new UStringListValue(*this);
}

int32 UStringListValue::queryInterface(const uint8* iid, void** obj)
{
    return face.answerQuery(iid, obj) ? 0 : UIntDefValue::queryInterface(iid, obj);
}

void UStringListValue::afterInsert()
{
    setMin(0);
    setMax(strings.getCount() - 1);
    changed(1);
}

void UStringListValue::addString(const char* text)
{
    strings.append(new CmString(text ? text : ""));
    afterInsert();
}

void UStringListValue::addStringSorted(const char* text)
{
    const char* probe = text ? text : "";
    int32 place = -1;
    for (int32 i = getMin(); i <= getMax(); ++i) {
        CmObject* entry = strings.at(i);
        if (entry && FString(entryText(entry)).compare(probe, 0) > 0) {
            place = i;
            break;
        }
    }
    auto* entry = new CmString(probe);
    if (place < 0 || !strings.insertAt(place, entry))
        strings.append(entry);
    afterInsert();
}

void UStringListValue::addStrings(const char** texts)
{
    if (!texts)
        return;
    for (const char** text = texts; *text; ++text)
        addString(*text);
}

bool UStringListValue::setStringAt(int32 index, const char* text)
{
    if (index < 0 || index >= strings.getCount())
        return false;
    if (!sameText(strings.at(index), text)) {
        strings.replaceAt(index, new CmString(text ? text : ""));
        changed(1);
    }
    return true;
}

void UStringListValue::prependString(const char* text)
{
    strings.prepend(new CmString(text ? text : ""));
    setMin(0);
    setMax(strings.getCount() - 1);
    // The selected entry moved down by one; setValue keeps the index in
    // range, so a first entry is selected rather than one past the end.
    setValue(getValue() + 1);
    changed(1);
}

bool UStringListValue::insertString(int32 index, const char* text)
{
    auto* entry = new CmString(text ? text : "");
    const bool inserted = index >= 0 && index <= strings.getCount() && strings.insertAt(index, entry);
    if (!inserted)
        entry->release();
    afterInsert();
    return inserted;
}

void UStringListValue::removeAllStrings()
{
    strings.removeAll();
    setMin(-1);
    setMax(-1);
    changed(1);
}

bool UStringListValue::removeString(int32 index)
{
    if (!strings.removeAt(index))
        return false;
    setMax(strings.getCount() - 1);
    return true;
}

int32 UStringListValue::countStrings() const
{
    return strings.getCount();
}

const char* UStringListValue::getStringAt(int32 index) const
{
    if (index < 0 || index >= strings.getCount())
        return nullptr;
    return entryText(strings.at(index));
}

void UStringListValue::clearStrings()
{
    removeAllStrings();
}

bool UStringListValue::removeStringAt(int32 index)
{
    return removeString(index);
}

bool UStringListValue::containsString(const char* text) const
{
    return indexOfString(text) >= 0;
}

int32 UStringListValue::indexOfString(const char* text) const
{
    CmLinkedListIterator walk(&strings);
    for (int32 i = 0; !walk.isDone(); ++i)
        if (sameText(walk.next(), text))
            return i;
    return -1;
}

void UStringListValue::getStrings(CmContainer& container) const
{
    container.addAll(strings);
}

void UStringListValue::selectString(const char* text)
{
    if (getMax() < 0)
        return;
    for (int32 i = getMin(); i <= getMax(); ++i) {
        const char* entry = getStringAt(i);
        if (entry && FString(entry).compare(text ? text : "", 0) == 0) {
            if (i != getValue())
                edit(i);
            return;
        }
    }
}

void UStringListValue::getText(FString& text) const
{
    const char* entry = getValue() >= getMin() ? getStringAt(getValue() - getMin()) : nullptr;
    text = entry ? entry : "";
}

void UStringListValue::setText(const char* text)
{
    if (getMax() < 0)
        return;
    for (int32 i = getMin(); i <= getMax(); ++i) {
        const char* entry = getStringAt(i);
        if (entry && FString(entry).compare(text ? text : "", 0) == 0) {
            edit(i);
            return;
        }
    }
}

bool UStringListValue::writeArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    if (!stream) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    stream->writeInt32(strings.getCount());
    CmLinkedListIterator walk(&strings);
    while (!walk.isDone()) {
        const FString text(entryText(walk.next()));
        if (!text.writeArchive(archive))
            break;
    }
    return archive.getError() == FArchive::kNoError;
}

bool UStringListValue::readArchive(FArchive& archive)
{
    FStream* stream = archive.getStream();
    int32 count = 0;
    if (!stream || !stream->readInt32(count) || count < 0) {
        archive.setError(FArchive::kBadStream);
        return false;
    }
    // Read aside first: a stream that gives out half-way adds nothing. The
    // count is not trusted for memory: entries are read one by one, and
    // each one must be there in the stream.
    CmLinkedList read;
    read.setOwnership(CmContainer::kOwned);
    for (int32 i = 0; i < count; ++i) {
        FString text;
        if (!text.readArchive(archive))
            return false;
        read.append(new CmString(text.text() ? text.text() : ""));
    }
    while (CmObject* entry = read.removeFirst())
        strings.append(entry);
    if (strings.getCount() > 0)
        setMin(0);
    setMax(strings.getCount() - 1);
    notifyOwner();
    changed(1);
    return archive.getError() == FArchive::kNoError;
}

bool UStringListValue::storeAttributes(FAttributes& attributes)
{
    UValue::storeAttributes(attributes);
    attributes.setObject("Strings", strings.clone(), true);
    return true;
}

bool UStringListValue::restoreAttributes(FAttributes& attributes)
{
    UValue::restoreAttributes(attributes);
    CmObject* stored = attributes.getObject("Strings", "CmContainer");
    if (!stored)
        return true;
    auto* container = static_cast<CmContainer*>(stored);
    strings.removeAll();
    const int32 count = container->getCount();
    for (int32 i = 0; i < count; ++i) {
        // Only texts become entries: a stored tree from outside may hold
        // other objects in the list.
        CmObject* element = container->at(i);
        if (element && element->isKindOf("CmString"))
            strings.append(new CmString(entryText(element)));
    }
    stored->release();
    return true;
}

// ---- the recent list ----

CmObject* URecentStringListValue::clone() const
{
    return new URecentStringListValue(*this);
}

void URecentStringListValue::addString(const char* text)
{
    const int32 index = indexOfString(text);
    if (index >= 0)
        removeString(index);
    if (countStrings() == maxRecent)
        removeString(countStrings() - 1);
    insertString(0, text);
}

void URecentStringListValue::setMaxRecent(int32 n)
{
    if (n < 0)
        n = 0;
    while (countStrings() > n)
        removeString(countStrings() - 1);
    maxRecent = n;
}

bool URecentStringListValue::storeAttributes(FAttributes& attributes)
{
    UStringListValue::storeAttributes(attributes);
    attributes.setInt("Max Recent", maxRecent);
    return true;
}

bool URecentStringListValue::restoreAttributes(FAttributes& attributes)
{
    UStringListValue::restoreAttributes(attributes);
    attributes.getInt("Max Recent", maxRecent);
    return true;
}
