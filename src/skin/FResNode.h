#pragma once
#include "core/FString.h"
#include "skin/FTagNode.h"

// The "res" element of a skin (kind 7) and base of the resource elements
// that name a file: "path", relative to the skin's file system, kept with
// '/' separators whatever the XML used and written back with '\'. Valid
// with a path. Its record is the FTagNode record, then the path. Main
// thread.
class FResNode : public FTagNode
{
    TW_SKIN_ELEMENT(FResNode, FTagNode, 7)

public:
    FResNode() = default;
    FResNode(const char* name, const char* path);

    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;
    bool isValid() const override { return !path.isEmpty(); }

    const char* getPath() const { return path.text(); }
    // Every '\' becomes '/'.
    void setPath(const char* text);

private:
    FString path;
};
