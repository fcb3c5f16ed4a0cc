#pragma once
#include "editing/GInterpreter.h"
#include "editing/GManipulator.h"

// The manipulation of a click that the tool handled at once: nothing is
// tracked, and finishing (through either face) answers whether the click
// was handled. It is its own interpreter.
class GNullManipulator : public GManipulator, public GInterpreter
{
    CM_CLASS(GNullManipulator, GManipulator)

public:
    explicit GNullManipulator(bool handled);
    GNullManipulator& operator=(const GNullManipulator&) = delete;

    bool finish() override;
    bool interpret(GManipulator* manipulator) override;

protected:
    GNullManipulator(const GNullManipulator& other);
};
