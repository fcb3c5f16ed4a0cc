#pragma once

// An object that follows the skin: constructed, it joins the skin wizard's
// list of skin dependents; destroyed, it leaves it. The wizard calls
// skinChanged on every dependent after a skin description was loaded or
// reloaded (UIWizard::notifySkinDependents) and resetToSkin when it resets the
// skin's state (UIWizard::resetSkinDependents). Copies join the list too.
// Main thread only.
class ISkinDependent
{
public:
    ISkinDependent();
    ISkinDependent(const ISkinDependent& other);
    ISkinDependent& operator=(const ISkinDependent&) { return *this; }
    virtual ~ISkinDependent();

    virtual void skinChanged() = 0;
    virtual void resetToSkin() {}
};
