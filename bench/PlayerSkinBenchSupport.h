#pragma once
// A generated player-like skin for the skin benchmarks: 50 templates of 40
// view elements each (2,000 in all): four group frames a template, each
// holding two labels, two value boxes, two film-strip knobs, two film-strip
// switches and an image, over resources of film strips and bitmaps.
#include <string>

namespace playerskin {

constexpr int kTemplates = 50;
constexpr int kFramesPerTemplate = 4;
constexpr int kViewsPerFrame = 10;  // the frame and its nine children
constexpr int kViews = kTemplates * kFramesPerTemplate * kViewsPerFrame;

inline std::string makePlayerSkin()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skin>\n<header>\n";
    text += "\t<info name=\"name\" value=\"Bench Player\"/>\n</header>\n<resources>\n";
    for (int i = 0; i < kTemplates; ++i) {
        const std::string n = std::to_string(i);
        text += "\t<filmstrip name=\"knob" + n + "\" path=\"knobs/knob" + n +
                ".png\" framecount=\"64\" framealign=\"vertical\"/>\n";
        text += "\t<filmstrip name=\"switch" + n + "\" path=\"switches/switch" + n + ".png\" framecount=\"2\"/>\n";
        text += "\t<bitmap name=\"picture" + n + "\" path=\"pictures/picture" + n + ".png\" mask=\"#FF00FF\"/>\n";
    }
    text += "</resources>\n<templates>\n";
    for (int t = 0; t < kTemplates; ++t) {
        const std::string n = std::to_string(t);
        text += "<template name=\"Page" + n + "\" size=\"0,0,640,480\" style=\"windowstyle\">\n";
        for (int f = 0; f < kFramesPerTemplate; ++f) {
            const std::string id = n + "_" + std::to_string(f);
            const std::string top = std::to_string(f * 110);
            text += "\t<decor style=\"groupframe\" title=\"Section " + id + "\" size=\"4," + top +
                    ",620,104\" attach=\"left right\">\n";
            for (int half = 0; half < 2; ++half) {
                const std::string h = std::to_string(half);
                const std::string x = std::to_string(half * 300);
                text += "\t\t<label title=\"Cutoff " + id + "\" size=\"" + x + ",4,60,16\" just=\"right\"/>\n";
                text += "\t\t<valuebox name=\"value" + id + "_" + h + "\" size=\"" + x +
                        ",24,49,16\" style=\"border popup-slider\" units=\"Hz\"/>\n";
                text += "\t\t<knob name=\"knob" + id + "_" + h + "\" bitmap=\"knob" + n + "\" size=\"" + x +
                        ",44,32,32\"/>\n";
                text += "\t\t<switch name=\"on" + id + "_" + h + "\" bitmap=\"switch" + n + "\" style=\"onoff\" size=\"" +
                        x + ",80,24,16\"/>\n";
            }
            text += "\t\t<image bitmap=\"picture" + n + "\" size=\"580,4,32,32\" style=\"scale\"/>\n";
            text += "\t</decor>\n";
        }
        text += "</template>\n";
    }
    text += "</templates>\n</skin>\n";
    return text;
}

}  // namespace playerskin
