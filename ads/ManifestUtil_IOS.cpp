/*
 * Installs a default-constructed AdManifest, whose promotion flag is false, as LibConsts::manifest
 * without using the path argument; asking for the promotion just writes a trace.
 */
#include "ads/ManifestUtil_IOS.h"

#include <memory>

#include "ads/model/AdManifest.h"
#include "model/LibConsts.h"
#include "utils/Log.h"

namespace pm {

void ManifestUtil_IOS::initialize(const std::string&) {
    LibConsts::manifest = std::make_shared<AdManifest>();
    Log::traced("ManifestUtil_IOS", "using the built-in configuration; no configuration server is set up");
}

void ManifestUtil_IOS::tryPromotion() { Log::traced("ManifestUtil_IOS", "tryPromotion: no promotion list"); }

}  // namespace pm
