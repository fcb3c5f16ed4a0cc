#pragma once
#include "core/CmObject.h"

class FControlNode;
class IController;
class UValue;

// The horizontal and vertical values of a view that places its content by
// values: one reference to each and its observer as their dependent.
class UAxisValues
{
public:
    UAxisValues(UValue* x, UValue* y, CmObject* observer);
    UAxisValues(const UAxisValues&) = delete;
    UAxisValues& operator=(const UAxisValues&) = delete;
    ~UAxisValues();

    UValue* x() const { return xValue; }
    UValue* y() const { return yValue; }
    bool isOneOf(const CmObject* subject) const;
    // The value's normalised position, turned around when inverted.
    static float fractionOf(UValue* value, bool inverted);
    // The values named by a "control" element's "xvalue" and "yvalue".
    static UValue* findNamed(FControlNode* node, IController* controller, const char* attribute);

private:
    UValue* xValue = nullptr;
    UValue* yValue = nullptr;
    CmObject* observer = nullptr;
};
