/*
 * Wraps a windows browser view in a modal dialog whose closing buttons report to update, where tag
 * 1 also posts a message to the first selected window.
 */
#include "gui/dialogs/GWindowsBrowserDialog.h"

#include <vector>

#include "core/FMessage.h"
#include "core/FMessenger.h"
#include "frame/UTranslatableString.h"
#include "gui/values/UValue.h"
#include "gui/views/GWindowsBrowser.h"

namespace {
UTranslatableString dialogTitle("Windows");
}

CmObject* GWindowsBrowserDialog::clone() const
{
    return nullptr;
}

GWindowsBrowserDialog::GWindowsBrowserDialog() : UModalDialog(URect(0, 0, 450, 350), 0x2000, dialogTitle.getText())
{
    URect local;
    getLocalRect(local);
    browserView = new GWindowsBrowserView(local);
    addSubView(browserView);
    sizeToContent(0, 0);
}

GWindowsBrowserDialog::~GWindowsBrowserDialog() = default;

void GWindowsBrowserDialog::update(CmObject* changedObject, int32 message)
{
    // The kind check must come first because the static_cast below relies on it; messages other
    // than 1 are ignored.
    if (!changedObject || !changedObject->isKindOf("UValue") || message != 1)
        return;
    const int32 tag = static_cast<UValue*>(changedObject)->getTag();
    if (tag != 1 && tag != -1)
        return;
    // Tag -1 skips straight to the close. Tag 1 with an empty selection or no messenger posts
    // nothing but still closes the dialog.
    if (tag == 1 && browserView)
    {
        std::vector<CmObject*> selected;
        browserView->getInformer()->getSelectedObjects(selected, true, nullptr);
        if (!selected.empty())
            if (FMessenger* messenger = FMessenger::instance())
            {
                auto* activate = new FMessage("Activate");
                messenger->post(selected.front(), activate);  // the messenger takes the reference
            }
    }
    requestClose();
}
