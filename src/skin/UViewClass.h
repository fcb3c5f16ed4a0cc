#pragma once
#include "containers/CmILinkedList.h"
#include "core/FString.h"

class FControlNode;
class FViewNode;
class IController;
class UScheme;
class UView;

// What makes the view of a class that a skin names: the node's attributes
// give its settings, the controller its values; a new view (the caller's
// reference) or null.
using UViewCreateFunction = UView* (*)(FViewNode* node, IController* controller);
using UControlCreateFunction = UView* (*)(FControlNode* node, IController* controller);

// An entry of the registry of view classes that a "view" element names.
// Entries live in one list of the skin layer (see UIWizard); a clone copies
// name and function. Main thread.
class UViewClass : public CmILink
{
    CM_REGISTERED_CLASS(UViewClass, CmILink)

public:
    UViewClass() = default;
    UViewClass(const char* className, UViewCreateFunction create);
    UViewClass(const UViewClass& other) = default;
    UViewClass& operator=(const UViewClass&) = delete;
    ~UViewClass() override = default;

    const char* getName() const { return name.text(); }
    UViewCreateFunction getCreateFunction() const { return createFunction; }

private:
    FString name;
    UViewCreateFunction createFunction = nullptr;
};

// An entry of the registry of control classes that a "control" element
// names in its "class" attribute.
class UControlClass : public CmILink
{
    CM_REGISTERED_CLASS(UControlClass, CmILink)

public:
    UControlClass() = default;
    UControlClass(const char* className, UControlCreateFunction create);
    UControlClass(const UControlClass& other) = default;
    UControlClass& operator=(const UControlClass&) = delete;
    ~UControlClass() override = default;

    const char* getName() const { return name.text(); }
    UControlCreateFunction getCreateFunction() const { return createFunction; }

private:
    FString name;
    UControlCreateFunction createFunction = nullptr;
};

// An entry of the registry of colour schemes that a template names in its
// "scheme" attribute; the scheme is lent (its registrant keeps it alive).
class USchemeClass : public CmILink
{
    CM_REGISTERED_CLASS(USchemeClass, CmILink)

public:
    USchemeClass() = default;
    USchemeClass(const char* className, UScheme* schemeObject);
    USchemeClass(const USchemeClass& other) = default;
    USchemeClass& operator=(const USchemeClass&) = delete;
    ~USchemeClass() override = default;

    const char* getName() const { return name.text(); }
    UScheme* getScheme() const { return scheme; }

private:
    FString name;
    UScheme* scheme = nullptr;
};
