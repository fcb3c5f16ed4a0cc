// Skin conditions with loop variables, as the view builder meets them inside
// "for" and "mutable" elements: the first line of the input is a condition
// text; the lines after it declare loop variables ("name=value"), and make
// condition names hold ("+name") or no longer hold ("-name"). The condition
// is evaluated and its variables substituted: the answer must not depend on
// how often it is asked, and a substituted text stays within the builder's
// cap (plus one value, the last inserted before the cap was reached).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

#include "skin/UIWizard.h"
#include "skin/UIWizardVariable.h"

namespace {

std::vector<std::string> splitLines(const uint8_t* data, size_t size)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size && lines.size() <= 64; ++i) {
        const char c = char(data[i]);
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\0')
            lines.back() += c;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static UIWizard* wizard = UIWizard::instance();
    if (size > 64 * 1024)
        return 0;
    const std::vector<std::string> lines = splitLines(data, size);
    // The variables point at their names: the lines outlive them here.
    std::vector<std::string> names;
    names.reserve(lines.size());
    size_t longestValue = 0;
    int32 pushed = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!line.empty() && line[0] == '+') {
            wizard->addCondition(line.c_str() + 1);
        } else if (!line.empty() && line[0] == '-') {
            wizard->removeCondition(line.c_str() + 1);
        } else if (const size_t equals = line.find('='); equals != std::string::npos) {
            names.push_back(line.substr(0, equals));
            const std::string value = line.substr(equals + 1);
            longestValue = std::max(longestValue, value.size());
            wizard->pushVariable(UIWizardVariable(names.back().c_str(), value.c_str()));
            ++pushed;
        }
    }
    const char* condition = lines[0].c_str();
    const bool first = wizard->evaluateCondition(condition, nullptr);
    if (wizard->evaluateCondition(condition, nullptr) != first)
        std::abort();
    const std::string substituted = wizard->replaceVariables(condition);
    // Each variable's pass stops inserting once the builder's cap of 64 KiB
    // is passed.
    constexpr size_t kCap = 65536;
    if (substituted.size() > kCap + longestValue + lines[0].size())
        std::abort();
    wizard->popVariables(pushed);
    wizard->clearConditions();
    return 0;
}
