// The device model's interface identifiers. Each is built at compile time
// (constinit), so they exist before any static initialiser runs and are
// never destroyed while another unit may still compare with them.
#include "devices/PDeviceInterfaceIds.h"
#include "devices/IPortRegistry.h"
#include "devices/IPortRole.h"

constinit const FUID IPortRole::iid(0x23F43234, 0x6E324B0A, 0x818AB5AB, 0x31907A5E);
constinit const FUID IPortRegistry::iid(0xB6C29A8E, 0x5476493E, 0xA8E99F1C, 0xB51AB756);

namespace PDeviceInterfaceIds {
constinit const FUID portRole(0x23F43234, 0x6E324B0A, 0x818AB5AB, 0x31907A5E);
constinit const FUID eventOwner(0x7A6F999F, 0xBDBC4BCC, 0xAC403DAB, 0xACE8A171);
constinit const FUID connector(0x52F474D9, 0xA7284CA5, 0xA9CC0C30, 0x7B17127A);
constinit const FUID deviceNode1(0x967572B2, 0x3AA243EB, 0xA4ECACCC, 0xA81F8205);
constinit const FUID deviceNode2(0x727BCA64, 0xD0EE4253, 0x89BB3B0C, 0x300EAC53);
constinit const FUID port(0xC7241571, 0x2D484403, 0x865285D9, 0xE162758D);
constinit const FUID soloModeHandler(0x9CA540D4, 0xF5D54822, 0xA7CD4CEC, 0x32EB4212);
constinit const FUID deviceList1(0x7F60CB8A, 0xB7784BB5, 0x9465FBB7, 0xF9CCC827);
constinit const FUID deviceList2(0xA2370BD2, 0xDF0D4030, 0x90A65AA5, 0x7A3F3172);
constinit const FUID playbackObject(0x88AB30A8, 0x31784413, 0x8EA2586B, 0xF7AA320B);
constinit const FUID portRegistry(0xB6C29A8E, 0x5476493E, 0xA8E99F1C, 0xB51AB756);
}  // namespace PDeviceInterfaceIds
