#pragma once
#include "core/FTypes.h"

class UMatrixView;
class UView;
class URect;

// The demo's routing table: shaped like the player's output routing (a
// three-column table of style 0x6001A: output name 100 wide, speaker label
// 15, driver channel 300), over test data of eight outputs and eight driver
// channels. Rows are coloured by their speaker label; a click pops up a menu
// of the driver channels and routes the row to the one chosen.
namespace routingdemo {

// The table over the frame, added to the parent.
UMatrixView* addRoutingTable(UView* parent, const URect& frame);
// The channel a row is routed to (-1 outside the table).
int32 routedChannel(UMatrixView* table, int32 row);
// The named colour that fills a row with that speaker label.
int32 speakerColorIndex(const char* label);

}  // namespace routingdemo
