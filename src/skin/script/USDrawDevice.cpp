/*
 * Turns the calls scripts make on "port" into drawing on the UDrawPort last given to setPort. The
 * device owns one reference to that port and gives it up in setPort, which the destructor uses
 * too. Pen and position live in the draw port and not here, so they do not carry over to the next
 * one.
 */
#include "skin/script/USDrawDevice.h"

#include "gui/graphics/UDrawPort.h"
#include "gui/graphics/UPen.h"
#include "gui/graphics/UPoint.h"
#include "skin/script/USBitmap.h"

namespace {

const FScriptPropertyRow kPortNoProperties[] = {{kScriptNoMember, "", 0}};
const FScriptMethodRow kPortMethods[] = {
    {0, "lineTo", 2, 0}, {1, "moveTo", 2, 0}, {2, "setPen", 1, 0}, {3, "drawString", 3, 0}, {4, "drawBitmap", 3, 0}};
const FScriptClassDescription kPortDescription = {"Port", nullptr, 1, kPortNoProperties, 5, kPortMethods};

}  // namespace

USDrawDevice::~USDrawDevice()
{
    setPort(nullptr);
}

CmObject* USDrawDevice::clone() const
{
    // A plain copy would hold the same port without a reference of its own, and the port would be
    // released twice.
    return nullptr;
}

const FScriptClassDescription* USDrawDevice::getClassDescription()
{
    return &kPortDescription;
}

void USDrawDevice::setPort(UDrawPort* newPort)
{
    // Without this test, setting the port already held would release it and then keep the pointer.
    if (port == newPort)
        return;
    if (port)
        port->release();
    port = newPort;
}

int32 USDrawDevice::invoke(int32 id, const FScriptArgumentList* arguments, FTaggedValue*)
{
    if (!port)
        return 1;
    const int32 count = arguments ? arguments->count : 0;
    // Reads two values unchecked, so each case must test count first: drawString needs 3 because
    // its point sits at indexes 1 and 2.
    auto pointAt = [arguments](int32 index) {
        return UPoint(readInt(arguments->values[index]), readInt(arguments->values[index + 1]));
    };
    switch (id) {
    case 0:
        if (count >= 2)
            port->lineTo(pointAt(0));
        break;
    case 1:
        if (count >= 2)
            port->moveTo(pointAt(0));
        break;
    case 2:
        if (count >= 1) {
            const FTaggedValue& colour = arguments->values[0];
            // A value that is no integer does not keep the old pen but sets a black one.
            port->setPen(colour.kind() == FTaggedValue::kInt
                             ? UPen(fromScriptColor(static_cast<int32>(colour.intValue)))
                             : UPen(UColor(0u)));
        }
        break;
    case 3:
        if (count >= 3 && arguments->values[0].kind() == FTaggedValue::kText && arguments->values[0].text)
            port->drawStringAt(arguments->values[0].text, pointAt(1));
        break;
    case 4:
        // Transparent: a bitmap without a transparent colour keys white.
        if (count >= 3)
            if (UBitmap* bitmap = USBitmap::bitmapOf(arguments->values[0]))
                port->drawBitmap(bitmap, pointAt(1), 3);
        break;
    default:
        break;
    }
    return 0;
}
