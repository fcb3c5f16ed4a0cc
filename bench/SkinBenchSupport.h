#pragma once
// Generated player-like skins for the skin benchmarks: templates of group
// frames, each frame a row of labels, value boxes, a film-strip knob, a
// film-strip switch, an image and a spacer whose size is an expression.
// Ten view elements a group; the frames' titles and the controls' names
// differ from group to group so that no text repeats.
#include <string>

namespace skinbench {

// View elements in one group: the frame, its row, two labels, two value
// boxes, the knob, the switch, the image and the spacer.
constexpr int kViewsPerGroup = 10;

// The bitmaps the skin names, as "name" and file.
struct SkinBitmap
{
    const char* name;
    const char* path;
    int width;
    int height;  // of the whole strip
};
inline constexpr SkinBitmap kSkinBitmaps[] = {
    {"knob", "knob.png", 32, 32 * 31},
    {"switch", "switch.png", 32, 16 * 2},
    {"logo", "logo.png", 24, 24},
};

// The skin text: templates named "Panel0", "Panel1", … (a single template is
// "Panel") of groupsPerTemplate groups each, in one vertical row/column.
inline std::string makeSkin(int templates, int groupsPerTemplate)
{
    std::string text = "<skin>\n<resources>\n";
    for (const SkinBitmap& bitmap : kSkinBitmaps) {
        text += "\t<bitmap name=\"";
        text += bitmap.name;
        text += "\" path=\"";
        text += bitmap.path;
        text += "\"/>\n";
    }
    text += "</resources>\n";
    text += "<definitions>\n\t<define name=\"rowheight\" value=\"18\"/>\n</definitions>\n<templates>\n";
    int group = 0;
    for (int t = 0; t < templates; ++t) {
        const std::string name = templates == 1 ? std::string("Panel") : "Panel" + std::to_string(t);
        text += "<template name=\"" + name + "\" size=\"0,0,1200,900\" style=\"windowstyle\">\n";
        text += "<rowcol style=\"vertical\" spacing=\"4,4,2,0\" attach=\"all\">\n";
        for (int g = 0; g < groupsPerTemplate; ++g, ++group) {
            const std::string n = std::to_string(group);
            text += "\t<decor style=\"groupframe\" title=\"Group " + n +
                    "\" size=\"0,0,280,120\" attach=\"left right\">\n";
            text += "\t\t<rowcol style=\"horizontal\" spacing=\"2,2,4,0\">\n";
            text += "\t\t\t<label title=\"Cutoff " + n + "\" size=\"0,0,60,def.rowheight\" just=\"right\"/>\n";
            text += "\t\t\t<valuebox name=\"cutoff" + n +
                    "\" size=\"0,0,49,def.rowheight\" style=\"border popup-slider horiz-valuebar\" units=\"Hz\"/>\n";
            text += "\t\t\t<knob name=\"knob" + n + "\" bitmap=\"knob\" size=\"0,0,32,32\"/>\n";
            text += "\t\t\t<switch name=\"on" + n + "\" bitmap=\"switch\" style=\"onoff\" size=\"0,0,knob" + n +
                    ".width,16\"/>\n";
            text += "\t\t\t<image bitmap=\"logo\" size=\"0,0,24,24\" style=\"scale\"/>\n";
            text += "\t\t\t<view size=\"knob" + n + ".right+4,top,20,scheme.buttonheight\"/>\n";
            text += "\t\t\t<label title=\"Resonance\" size=\"0,0,60,def.rowheight\"/>\n";
            text += "\t\t\t<valuebox name=\"resonance" + n + "\" size=\"0,0,49,def.rowheight\" style=\"border\"/>\n";
            text += "\t\t</rowcol>\n\t</decor>\n";
        }
        text += "</rowcol>\n</template>\n";
    }
    text += "</templates>\n</skin>\n";
    return text;
}

}  // namespace skinbench
