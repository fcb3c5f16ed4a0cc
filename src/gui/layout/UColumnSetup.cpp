/*
 * Turns a column list into an attribute tree and back, and files that tree in the settings pool.
 * Saving goes through capture; restoring fetches the tree and hands it to apply, which empties the
 * list and refills it in the order of the entries. The column objects survive this: just their
 * order, width and visible bit change.
 */
#include "gui/layout/UColumnSetup.h"

#include "archive/FAttributes.h"
#include "archive/FDefaultPool.h"
#include "containers/CmArray.h"
#include "gui/layout/UColumnList.h"

FAttributes* UColumnSetup::capture(const UColumnList& list)
{
    auto* setup = new FAttributes;
    for (int32 i = 0; i < list.getCount(); ++i) {
        const UColumn* column = list.getColumn(i);
        auto* entry = new FAttributes;
        entry->setInt("width", column->width);
        entry->setInt("number", column->number);
        entry->setInt("visible", column->is(UColumn::kVisible) ? 1 : 0);
        setup->appendSubAttributes("columns", entry);
    }
    return setup;
}

void UColumnSetup::apply(UColumnList& list, FAttributes& setup)
{
    // Entries are read from a position kept in the tree, so a tree that was read before must start
    // again at its first entry.
    setup.rewindAllLists();
    CmArray unplaced(0, 10);
    unplaced.setOwnership(CmContainer::kOwned);
    CmLinkedList& columns = list.getColumns();
    // The extra reference keeps a column alive when removeAt takes it out of the owning list;
    // unplaced, owning too, then holds it until it is placed.
    while (list.getCount() > 0) {
        CmObject* column = list.getColumn(0);
        column->addRef();
        unplaced.add(column);
        columns.removeAt(0);
    }
    const int32 entries = setup.countList("columns");
    for (int32 i = 0; i < entries && unplaced.getCount() > 0; ++i) {
        FAttributes* entry = setup.nextSubAttributes("columns");
        if (!entry)
            continue;
        int32 number = 0;
        if (entry->getInt("number", number)) {
            for (int32 k = 0; k < unplaced.getCount(); ++k) {
                auto* column = static_cast<UColumn*>(unplaced.at(k));
                if (column->number != number)
                    continue;
                int32 width = 0;
                // A stored width of 10 with a minimum of 40 becomes 40; without a stored width the
                // present one stays.
                if (entry->getInt("width", width))
                    column->width = width < column->minWidth ? column->minWidth : width;
                int32 visible = 0;
                if (entry->getInt("visible", visible)) {
                    const bool shown = visible != 0 || !column->is(UColumn::kHideable);
                    column->flags = shown ? (column->flags | UColumn::kVisible) : (column->flags & ~UColumn::kVisible);
                }
                column->addRef();
                columns.append(column);
                // Once placed, a column cannot be found again, so a second entry with its number
                // has no effect.
                unplaced.removeAt(k);
                break;
            }
        }
        entry->release();
    }
    for (int32 k = 0; k < unplaced.getCount(); ++k) {
        CmObject* column = unplaced.at(k);
        column->addRef();
        columns.append(column);
    }
}

void UColumnSetup::save(const UColumnList& list, const char* group)
{
    if (!group || !*group)
        return;
    if (FDefaultPool* pool = FDefaultPool::instance())
        pool->setObject(group, kKey, capture(list), 0);
}

bool UColumnSetup::restore(UColumnList& list, const char* group)
{
    if (!group || !*group)
        return false;
    FDefaultPool* pool = FDefaultPool::instance();
    // Asking for the class by name is what the static cast below relies on.
    CmObject* stored = pool ? pool->getObject(group, kKey, "FAttributes", 0) : nullptr;
    if (!stored)
        return false;
    apply(list, *static_cast<FAttributes*>(stored));
    return true;
}
