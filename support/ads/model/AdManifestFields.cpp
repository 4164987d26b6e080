/*
 * Makes the configuration record reachable by field name. One table pairs each name with its
 * member pointer; ReflectUtil gets the table through fieldsOf, and the class descriptions are
 * built from it with a getter and a setter per field. A configuration text is parsed and checked
 * first and handed to ReflectUtil only as a JSON object, so a rejected text leaves the record
 * untouched.
 */
#include "support/ads/model/AdManifestFields.h"

#include <array>

#include "platform/common/OutsideJson.h"
#include "support/ads/AdPlatform.h"
#include "support/ads/model/AdManifest.h"
#include "support/ads/model/AdManifest_china.h"

namespace pm {

namespace {

// One name for both the key and the member, so the two can never disagree.
#define PM_FIELD(name) FieldInfo<AdManifest> { #name, &AdManifest::name }

// The array's length is deduced from the entries, so a new record field needs just one line here;
// without it the field is missing from the description and from what fieldsOf reports. A
// misspelled name does not compile, because the macro also uses it as a member. The order here is
// the order in which the description lists the properties.
const std::array kFields = {
    PM_FIELD(manifest_url),
    PM_FIELD(app_id),
    PM_FIELD(url_moregame),
    PM_FIELD(url_moregame_amazon),
    PM_FIELD(url_moregame_samsung),
    PM_FIELD(url_allgame),
    PM_FIELD(is_landscape),
    PM_FIELD(is_enable_rate),
    PM_FIELD(is_enable_illegal_rate),
    PM_FIELD(is_show_interstitial_on_start),
    PM_FIELD(is_show_banner_on_game_view),
    PM_FIELD(is_show_promotion_on_start),
    PM_FIELD(promotion_app),
    PM_FIELD(is_force_user_promotion),
    PM_FIELD(ad_enable_all),
    PM_FIELD(ad_hide_banner_when_interstitial),
    PM_FIELD(ad_enable_interstitial_admob),
    PM_FIELD(ad_enable_banner_admob),
    PM_FIELD(ad_show_interstitial_at_game_start_admob),
    PM_FIELD(ad_cache_interstitial_admob),
    PM_FIELD(ad_id1_admob),
    PM_FIELD(ad_id2_admob),
    PM_FIELD(ad_interstitial_ration_admob),
    PM_FIELD(ad_interstitial_times_admob),
    PM_FIELD(ad_banner_ration_admob),
    PM_FIELD(ad_enable_interstitial_chartboost),
    PM_FIELD(ad_enable_banner_chartboost),
    PM_FIELD(ad_show_interstitial_at_game_start_chartboost),
    PM_FIELD(ad_cache_interstitial_chartboost),
    PM_FIELD(ad_id1_chartboost),
    PM_FIELD(ad_id2_chartboost),
    PM_FIELD(ad_id1_amazon_chartboost),
    PM_FIELD(ad_id2_amazon_chartboost),
    PM_FIELD(ad_interstitial_ration_chartboost),
    PM_FIELD(ad_interstitial_times_chartboost),
    PM_FIELD(ad_banner_ration_chartboost),
    PM_FIELD(ad_enable_interstitial_inmobi),
    PM_FIELD(ad_enable_banner_inmobi),
    PM_FIELD(ad_show_interstitial_at_game_start_inmobi),
    PM_FIELD(ad_cache_interstitial_inmobi),
    PM_FIELD(ad_id1_inmobi),
    PM_FIELD(ad_id2_inmobi),
    PM_FIELD(ad_interstitial_ration_inmobi),
    PM_FIELD(ad_interstitial_times_inmobi),
    PM_FIELD(ad_banner_ration_inmobi),
    PM_FIELD(ad_enable_interstitial_baidu),
    PM_FIELD(ad_enable_banner_baidu),
    PM_FIELD(ad_show_interstitial_at_game_start_baidu),
    PM_FIELD(ad_cache_interstitial_baidu),
    PM_FIELD(ad_id1_baidu),
    PM_FIELD(ad_id2_baidu),
    PM_FIELD(ad_interstitial_ration_baidu),
    PM_FIELD(ad_interstitial_times_baidu),
    PM_FIELD(ad_banner_ration_baidu),
    PM_FIELD(ad_enable_interstitial_iad),
    PM_FIELD(ad_enable_banner_iad),
    PM_FIELD(ad_show_interstitial_at_game_start_iad),
    PM_FIELD(ad_cache_interstitial_iad),
    PM_FIELD(ad_id1_iad),
    PM_FIELD(ad_id2_iad),
    PM_FIELD(ad_interstitial_ration_iad),
    PM_FIELD(ad_interstitial_times_iad),
    PM_FIELD(ad_banner_ration_iad),
    PM_FIELD(walkthrough),
    PM_FIELD(is_moregame_target_one),
    PM_FIELD(is_moregame_linkto_all_apps),
    PM_FIELD(sequel_app),
    PM_FIELD(app_link),
    PM_FIELD(interstitial_frequency),
    PM_FIELD(hints_rate),
    PM_FIELD(hints_share),
    PM_FIELD(rate_for_walkthrough),
    PM_FIELD(share_for_walkthrough),
    PM_FIELD(hints_default),
    PM_FIELD(promotion_enable),
    PM_FIELD(wechatAppId),
    PM_FIELD(is_scale_y_small_banner),
    PM_FIELD(is_scale_y_large_banner),
};

#undef PM_FIELD

// Gives the type name the class description reports for a field.
const char* typeName(FieldType type) {
    switch (type) {
        case FieldType::Flag: return "Boolean";
        case FieldType::Int: return "int";
        case FieldType::Text: return "String";
    }
    // Reached only by a value outside the three cases.
    return "*";
}

// The network whose block a field belongs to, from its name's suffix; "" for the shared fields.
std::string networkOf(const std::string& name) {
    for (const char* network : {AdPlatform::ADMOB, AdPlatform::CHARTBOOST, AdPlatform::INMOBI, AdPlatform::BAIDU,
                                AdPlatform::IAD}) {
        // The underscore belongs to the suffix, so a name that merely ends in the same letters
        // does not match.
        std::string suffix = std::string("_") + network;
        // The size test comes first because the subtraction would wrap around for a name shorter
        // than the suffix. For "ad_id1_amazon_chartboost", 24 characters, and the suffix
        // "_chartboost", 11, the comparison starts at 13 and matches; the "amazon" before it plays
        // no part.
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return network;
        }
    }
    return "";
}

// Turns each table entry into a property. The getter and setter receive an untyped pointer and
// cast it straight to AdManifest, so callers must pass one that was made from an AdManifest
// pointer.
ClassDescription buildDescription() {
    ClassDescription d;
    d.qualifiedName = "pm::AdManifest";
    d.create = [] { return std::make_shared<AdManifest>(); };
    for (const auto& field : kFields) {
        PropertyDescription p;
        p.name = field.name;
        p.type = typeName(field.type());
        // The getter captures its own copy of the member pointer, so it does not depend on the
        // loop variable.
        auto member = field.member;
        p.get = [member](void* object) -> Value {
            // The visit picks the member pointer's actual type. Wrapping each result in
            // ordered_json gives all alternatives the same return type, which std::visit requires.
            return std::visit([&](auto m) { return nlohmann::ordered_json(static_cast<AdManifest*>(object)->*m); }, member);
        };
        // Points at the string literal made by the macro, which lives as long as the program, so
        // capturing the bare pointer is enough.
        const char* name = field.name;
        p.set = [name](void* object, const nlohmann::ordered_json& value) {
            // Writes by name through ReflectUtil instead of through the member pointer, leaving
            // the conversion to the field's type to it. The value is first rebuilt as plain json,
            // the kind setProperty is given here.
            ReflectUtil::setProperty(*static_cast<AdManifest*>(object), name, nlohmann::json(value));
        };
        // Shared fields have no network and get no metadata, so a missing tag means the field
        // applies to the whole record.
        if (std::string network = networkOf(p.name); !network.empty()) p.metadata = {{"Network", {{"name", network}}}};
        d.properties.push_back(std::move(p));
    }
    return d;
}

}  // namespace

// The argument only selects this overload and its value is not read. An AdManifest_china binds to
// it too and gets the same table. The span refers to the static array, so it stays valid after the
// call.
std::span<const FieldInfo<AdManifest>> fieldsOf(const AdManifest&) { return kFields; }

// Built on the first call and kept for the rest of the program, so callers may hold the reference
// and the China description may store its address.
const ClassDescription& describeAdManifest() {
    static const ClassDescription d = buildDescription();
    return d;
}

const ClassDescription& describeAdManifest_china() {
    static const ClassDescription d = [] {
        ClassDescription china;
        china.qualifiedName = "pm::AdManifest_china";
        // No properties are listed here; code that enumerates the fields has to follow this
        // pointer to the base description.
        china.base = &describeAdManifest();
        china.create = [] { return std::make_shared<AdManifest_china>(); };
        return china;
    }();
    return d;
}

// Both checks come before the first write. The text "[1]" parses but is refused with "not a JSON
// object but array", which names the kind and not the content; "{}" counts as Applied although it
// assigns nothing.
ApplyResult applyConfigurationText(AdManifest& record, std::string_view text) {
    OutsideJsonResult parsed = parseOutsideJson(text);
    if (parsed.outcome != OutsideJsonOutcome::Parsed) return {ApplyOutcome::Malformed, parsed.why};
    const nlohmann::json& data = parsed.value;
    if (!data.is_object()) return {ApplyOutcome::Malformed, std::string("not a JSON object but ") + data.type_name()};
    ReflectUtil::applyObject(record, data);
    return {ApplyOutcome::Applied, ""};
}

}  // namespace pm
