#pragma once
#include "core/FUnknown.h"

// Marks a stream that keeps its bytes in memory (FMemoryStream). It adds no
// operations: a component asks the host for one and then reaches its
// IBStream face through queryInterface.
class IMemoryStream : public FUnknown
{
public:
    static const FUID iid;

protected:
    ~IMemoryStream() = default;
};
