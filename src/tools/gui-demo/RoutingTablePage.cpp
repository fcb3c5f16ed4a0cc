/*
 * Builds a three-column table whose definition keeps the routing in memory only. Outputs, labels
 * and routing are indexed by row, and each routing entry is in turn an index into channels. A
 * click changes an entry through a popup menu and redraws that row, and routedChannel reads the
 * entry back through the table's definition.
 */
#include "tools/gui-demo/RoutingTablePage.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/UMenu.h"
#include "gui/graphics/UBrush.h"
#include "gui/graphics/UColor.h"
#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UFont.h"
#include "gui/layout/UColumnList.h"
#include "gui/layout/UMatrixClient.h"
#include "gui/layout/UMatrixDef.h"
#include "gui/layout/UMatrixView.h"
#include "gui/views/UView.h"

namespace routingdemo {

namespace {

constexpr uint64 kRoutingTableStyle = 0x6001A;

// Eight outputs of a 5.1 pin and a stereo pin, routed to eight channels.
class DemoRoutingDef : public UMatrixDef
{
    CM_CLASS(DemoRoutingDef, UMatrixDef)

public:
    // The routing starts as the identity, so row 4 shows "Out 5", "Ls" and "Digital L". Outputs,
    // labels and routing must stay equally long, because drawing and clicking test the row against
    // outputs alone.
    DemoRoutingDef()
        : outputs{"Out 1", "Out 2", "Out 3", "Out 4", "Out 5", "Out 6", "Out 7", "Out 8"},
          labels{"L", "R", "C", "Lfe", "Ls", "Rs", "L", "R"},
          channels{"Analog 1", "Analog 2", "Analog 3", "Analog 4", "Digital L", "Digital R", "Phones L",
                   "Phones R"},
          routing{0, 1, 2, 3, 4, 5, 6, 7}
    {
    }
    DemoRoutingDef(const DemoRoutingDef& other) = default;

    bool updateRowCount() override
    {
        if (UMatrixView* view = getMatrixView())
            view->setRowCount(int32(outputs.size()));
        return true;
    }

    bool drawCell(UDrawPort& port, const URect& cell, int32 column, int32 row) override
    {
        if (row < 0 || row >= int32(outputs.size()))
            return true;
        // Every column is filled with the colour of the row's label before its text is drawn, so
        // the row reads as one band.
        port.setBrush(UBrush(UColor(speakerColorIndex(labels[size_t(row)].c_str()))));
        port.fillRect(cell);
        std::string text;
        if (column == 0)
            text = outputs[size_t(row)];
        else if (column == 1)
            text = labels[size_t(row)];
        else if (column == 2) {
            const int32 channel = routing[size_t(row)];
            char line[64];
            // Channels are numbered from 1 on screen: entry 4 reads "05: Digital L".
            std::snprintf(line, sizeof line, "%02d: %s", int(channel + 1), channels[size_t(channel)].c_str());
            text = line;
        }
        if (!text.empty()) {
            // Black on the label's colour, selected or not.
            UFont font(port.getFont());
            font.setColor(UColor(UColor::kBlack));
            port.setFont(font);
            port.drawString(text.c_str(), cell, 1, 2);
        }
        return true;
    }

    bool onCellAction(const URect& cell, int32, int32 row, bool byKeyboard) override
    {
        UMatrixView* view = getMatrixView();
        // Keyboard actions and rows outside the table open no menu.
        if (byKeyboard || !view || row < 0 || row >= int32(outputs.size()))
            return false;
        auto* menu = new UMenu;
        // Items are appended in channel order, so the menu's result can be stored in routing as it
        // is.
        for (size_t i = 0; i < channels.size(); ++i)
            menu->appendItem(channels[i].c_str(), int32(i), nullptr, nullptr, 0);
        // The menu opens at the cell's lower left corner, which has to be converted from the
        // client view's coordinates to global ones.
        UPoint where(cell.left, cell.bottom);
        view->getClient()->localToGlobal(where);
        int32 tag = -1;
        const int32 chosen = menu->popup(where, routing[size_t(row)], &tag, routing[size_t(row)]);
        menu->release();
        // A negative result means nothing was chosen; picking the current channel again needs no
        // redraw.
        if (chosen >= 0 && chosen != routing[size_t(row)]) {
            routing[size_t(row)] = chosen;
            view->redrawRow(row);
        }
        return true;
    }

    int32 channelOf(int32 row) const { return row >= 0 && row < int32(routing.size()) ? routing[size_t(row)] : -1; }

private:
    std::vector<std::string> outputs;
    std::vector<std::string> labels;
    std::vector<std::string> channels;
    std::vector<int32> routing;
};

// The vectors are copied with the definition, so a clone's routing changes independently of the
// original's.
CmObject* DemoRoutingDef::clone() const
{
    return new DemoRoutingDef(*this);
}

}  // namespace

// Searches for substrings, and the first match wins, so the order matters: "Lfe" must come before
// "L", or it would get 4 instead of 13. "Ls" gives 4 and "Rs" gives 2, like the plain sides. A
// label that matches nothing gets 1, the same as "M".
int32 speakerColorIndex(const char* label)
{
    if (std::strstr(label, "M"))
        return 1;
    if (std::strstr(label, "Lfe"))
        return 13;
    if (std::strstr(label, "L"))
        return 4;
    if (std::strstr(label, "R"))
        return 2;
    if (std::strstr(label, "C"))
        return 19;
    return 1;
}

UMatrixView* addRoutingTable(UView* parent, const URect& frame)
{
    // The order of the addColumn calls sets the column numbers that drawCell tests: 0 output, 1
    // label, 2 channel.
    auto* columns = new UColumnList(UColumnList::kMove | UColumnList::kSize);
    columns->addColumn(100, "VSTi Output", -1, 0);
    columns->addColumn(15, nullptr, -1, 0);
    columns->addColumn(300, "ASIO Output", -1, 0);
    auto* table = new UMatrixView(frame, kRoutingTableStyle, new DemoRoutingDef, columns, 16, 0);
    parent->addSubView(table);
    return table;
}

// The cast is unchecked, so the table must be one made by addRoutingTable. A null table, a missing
// definition or a row out of range gives -1.
int32 routedChannel(UMatrixView* table, int32 row)
{
    UMatrixDef* definition = table ? table->getMatrixDef() : nullptr;
    return definition ? static_cast<DemoRoutingDef*>(definition)->channelOf(row) : -1;
}

}  // namespace routingdemo
