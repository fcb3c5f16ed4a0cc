// The interface identifiers of the object and component model. Each is built
// at compile time (constinit), so any unit's static initialiser may compare
// with them.
#include "core/FUnknown.h"
#include "core/IComponentFactory.h"
#include "core/IPlugBase.h"
#include "core/IPlugClassPaths.h"
#include "core/IPlugFactory2.h"

constinit const FUID FUnknown::iid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
constinit const FUID IPlugBase::iid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
constinit const FUID IPlugFactory2::iid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
constinit const FUID IComponentFactory::iid(0x7EA3DDA1, 0x07904977, 0x97A48588, 0xC1B71185);
constinit const FUID IPlugClassPaths::iid(0x7EFBD19A, 0xFA594BE2, 0xABB4325E, 0x694E2F63);
