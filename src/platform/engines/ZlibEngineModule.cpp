// The module "ZlibEngine": a bundle whose factory offers one class, the zlib
// compression engine, in the category "Compression Engine". The framework
// finds it in the Contents folder's "Components" folder and wraps each
// instance into an FCompressionEngine. Links nothing of the framework.
#include "core/FPlugModuleKit.h"
#include "platform/engines/ZlibEngine.h"

#include <zlib.h>

namespace {

class Factory final : public tw::plugmodule::FOneClassFactory<tw::platform::ZlibEngine>
{
public:
    Factory() : FOneClassFactory(ZLIB_VERSION) {}
};

}  // namespace

TW_PLUG_MODULE_ENTRY_POINTS(Factory)
