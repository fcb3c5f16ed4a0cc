#pragma once
#include "skin/FViewNode.h"
#include "skin/FlagWords.h"

// The common part of the view elements whose own attributes begin with one
// option word field: the field is read after the view attributes, written
// first after them, and stored as an int32 right after the view record.
// It is no element of its own (its kinds are the view's); each element
// class names its words (getStyleWords, read and written as flags of
// "style") or reads and writes the field its own way. Main thread.
class FStyledViewNode : public FViewNode
{
public:
    void parseAttributes(const CmArray& attributes) override;
    void writeAttributes(CmArray& attributes) const override;
    bool readBinary(FStream& stream) override;
    bool writeBinary(FStream& stream) const override;

protected:
    explicit FStyledViewNode(int32 initialStyle = 0) : style(initialStyle) {}

    // The flag words of "style"; null for none.
    virtual const FlagWord* getStyleWords() const { return nullptr; }
    // style := the flags of "style" (0 when absent).
    virtual void readStyle(const CmArray& attributes);
    // "style" := the flag words of style.
    virtual void writeStyle(CmArray& attributes) const;

    int32 style;
};
