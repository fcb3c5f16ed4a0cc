#pragma once

class GManipulator;

// Answers for a whole manipulation in place of its own finishing and of the
// viewer's and the tool's: a manipulator with an interpreter hands itself to
// interpret once tracking succeeded, and the interpreter's answer is the
// manipulation's result. Main thread only.
class GInterpreter
{
public:
    GInterpreter() = default;
    GInterpreter(const GInterpreter&) = default;
    GInterpreter& operator=(const GInterpreter&) = default;
    virtual ~GInterpreter();
    virtual bool interpret(GManipulator* manipulator) = 0;
};
