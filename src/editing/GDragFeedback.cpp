#include "editing/GDragFeedback.h"

void GDragFeedback::show(UDragPack*, UView*) {}

void GDragFeedback::hide(UDragPack*, UView*) {}

void GDragFeedback::move(UDragPack*, UView*, const UPoint&) {}
