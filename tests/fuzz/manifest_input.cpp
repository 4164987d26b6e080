/*
 * Checks that applying a configuration text either succeeds or leaves the record untouched with a
 * message, and that the record survives a trip through its own JSON.
 */
#include "manifest_input.h"

#include "support/ads/model/AdManifest.h"
#include "support/ads/model/AdManifestFields.h"
#include "support/utils/ReflectUtil.h"
#include "support/utils/Util.h"

namespace pm::fuzz {

bool applyManifestInput(std::string_view bytes) {
    const nlohmann::ordered_json fresh = ReflectUtil::getPropertyList(AdManifest());

    AdManifest record;
    ApplyResult first = applyConfigurationText(record, bytes);
    nlohmann::ordered_json list = ReflectUtil::getPropertyList(record);
    if (first.outcome != ApplyOutcome::Applied && (first.message.empty() || !Util::equal(list, fresh))) return false;

    // Strict writing: a field holding text that is not UTF-8 raises here.
    std::string text = list.dump();
    // Reached after a refusal too, so the JSON of an untouched record must also apply.
    AdManifest copy;
    if (applyConfigurationText(copy, text).outcome != ApplyOutcome::Applied) return false;
    return Util::equal(ReflectUtil::getPropertyList(copy), list);
}

}  // namespace pm::fuzz
