#include "gui/dialogs/UNewLayoutDialog.h"

#include <cstring>

#include "frame/UTranslatableString.h"
#include "gui/controls/UTextEdit.h"
#include "gui/dialogs/UWindowLayout.h"
#include "gui/graphics/UScheme.h"
#include "gui/layout/UFrame.h"
#include "gui/values/UValue.h"

namespace {

UTranslatableString textWorkspaceName("Workspace Name");
UTranslatableString textLayoutName("Layout Name");

int32 schemeMetric(UScheme* scheme, int32 id)
{
    return scheme ? scheme->getMetric(id) : 0;
}

}  // namespace

UNewLayoutDialog::UNewLayoutDialog(UWindowLayout* named, const char* title)
    : UModalDialog(URect(150, 150, 500, 240), 0x2000, title), layout(named)
{
    if (layout)
        layout->addRef();
    UScheme* scheme = getScheme();
    const int32 m0 = schemeMetric(scheme, 0);
    const int32 m1 = schemeMetric(scheme, 1);
    const int32 m3 = schemeMetric(scheme, 3);
    const int32 width = 500 - 150;
    const int32 height = 240 - 150;
    URect frameRect(0, 0, width, height - m1 - m0);
    frameRect.inset(m0);
    auto* frame = new UFrame(frameRect, 3, nullptr);
    addSubView(frame);

    URect fieldRect(0, 0, frameRect.getWidth() - 2 * m0, m3);
    fieldRect.offset(m0, (frameRect.getHeight() - m3) / 2);
    const bool workspace = layout && layout->isWorkspace();
    nameField = new UTextEdit(fieldRect, 1, layout ? layout->getName().text() : "",
                              workspace ? textWorkspaceName.getText() : textLayoutName.getText(), 150);
    frame->addSubView(nameField);

    addStandardButtons(1, -1);
    setFocusView(nameField);
}

UNewLayoutDialog::~UNewLayoutDialog()
{
    if (layout)
        layout->release();
}

bool UNewLayoutDialog::isA(const char* name) const
{
    return name && std::strcmp(name, "UNewLayoutDialog") == 0;
}

bool UNewLayoutDialog::isKindOf(const char* name) const
{
    return UNewLayoutDialog::isA(name) || UModalDialog::isKindOf(name);
}

CmObject* UNewLayoutDialog::clone() const
{
    return nullptr;
}

void UNewLayoutDialog::update(CmObject* changedObject, int32 message)
{
    if (changedObject && changedObject->isKindOf("UValue")) {
        const int32 tag = static_cast<UValue*>(changedObject)->getTag();
        if (tag == 1) {
            accepted = true;
            if (layout && nameField) {
                FString name;
                nameField->getText(name);
                layout->setName(name.text());
            }
            close();
            return;
        }
        if (tag == -1) {
            close();
            return;
        }
        return;
    }
    UModalDialog::update(changedObject, message);
}
