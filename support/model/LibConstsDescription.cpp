/*
 * Describes LibConsts at run time as a list of named static properties, each with a reader and,
 * where writing is allowed, a writer. Plain fields go through variable() or constant(), which hold
 * a pointer to the field, so a read gives its value at that moment and not at the time of
 * description. The load flag, the root and the manifest need their own lambdas because they are
 * reached through methods or may be null. The finished description is built once and registered by
 * name beside those of the manifest classes.
 */
#include "support/model/LibConstsDescription.h"

#include "support/ads/model/AdManifest_china.h"
#include "support/ads/model/AdManifestFields.h"
#include "support/model/AppRoot.h"
#include "support/model/LibConsts.h"
#include "support/utils/ReflectUtil.h"

namespace pm {

namespace {

// Makes a readable and writable property. The captured pointer must outlive the description, which
// holds for the static members passed here. The object argument is ignored because a static has no
// instance, and `type` is plain text that nothing here checks against T, so the two must be kept
// in step by hand.
template <class T>
PropertyDescription variable(const char* name, const char* type, T* field) {
    PropertyDescription p;
    p.name = name;
    p.type = type;
    p.get = [field](void*) -> Value { return nlohmann::ordered_json(*field); };
    // The incoming value is turned from ordered JSON into plain JSON, the form handed to assign(),
    // which does the conversion to the field's type.
    p.set = [field](void*, const nlohmann::ordered_json& value) { ReflectUtil::assign(*field, nlohmann::json(value)); };
    return p;
}

// Like variable(), but takes a pointer to const and leaves `set` unassigned, which is what makes
// the property read-only.
template <class T>
PropertyDescription constant(const char* name, const char* type, const T* field) {
    PropertyDescription p;
    p.name = name;
    p.type = type;
    p.get = [field](void*) -> Value { return nlohmann::ordered_json(*field); };
    return p;
}

// The stored configuration record, described by its own class (the China record included).
Value manifestValue() {
    AdManifest* record = LibConsts::manifest.get();
    // With no configuration stored the result is an empty Value, not a description of a null
    // object.
    if (!record) return {};
    const ClassDescription& cls =
        dynamic_cast<AdManifest_china*>(record) ? describeAdManifest_china() : describeAdManifest();
    return Described{&cls, record, LibConsts::manifest};
}

ClassDescription buildDescription() {
    ClassDescription d;
    d.qualifiedName = "pm::LibConsts";
    PropertyDescription loaded;
    loaded.name = "isLoadMinifestOk";
    loaded.type = "Boolean";
    loaded.accessor = true;
    loaded.get = [](void*) -> Value { return nlohmann::ordered_json(LibConsts::isLoadMinifestOk()); };
    loaded.set = [](void*, const nlohmann::ordered_json& v) {
        // Goes through the setter, as the field itself is private. A write by reflection therefore
        // also dispatches LOAD_MANIFEST_AD_OK, even when the flag stays the same.
        LibConsts::setIsLoadMinifestOk(ReflectUtil::toFlag(nlohmann::json(v)));
    };
    PropertyDescription root;
    root.name = "root";
    root.type = "pm::AppRoot";
    // The root is looked up on each read, so one set after the description was built is still
    // found; a null root gives an empty Value. No writer is given, here or for the manifest.
    root.get = [](void*) -> Value { return LibConsts::root ? Value(LibConsts::root->described()) : Value(); };
    PropertyDescription manifest;
    manifest.name = "manifest";
    manifest.type = "pm::AdManifest";
    manifest.get = [](void*) { return manifestValue(); };
    // Fields are listed by hand, so a new setting stays invisible to enumeration until it is added
    // here. The stage, statistics and promotion pointers have no entry.
    d.statics = {
        loaded,
        root,
        manifest,
        variable("APP_NAME_EN", "String", &LibConsts::APP_NAME_EN),
        variable("APP_NAME_CN", "String", &LibConsts::APP_NAME_CN),
        variable("APP_NAME_TW", "String", &LibConsts::APP_NAME_TW),
        variable("APP_NAME_RU", "String", &LibConsts::APP_NAME_RU),
        variable("APP_NAME_IT", "String", &LibConsts::APP_NAME_IT),
        variable("WIDTH_FLA", "Number", &LibConsts::WIDTH_FLA),
        variable("HEIGHT_FLA", "Number", &LibConsts::HEIGHT_FLA),
        variable("SCALE_Y", "Number", &LibConsts::SCALE_Y),
        variable("SCALE_Y_DEFAULT", "Number", &LibConsts::SCALE_Y_DEFAULT),
        variable("isDebug", "Boolean", &LibConsts::isDebug),
        variable("isIOS", "Boolean", &LibConsts::isIOS),
        variable("isIOS7", "Boolean", &LibConsts::isIOS7),
        variable("os_version", "String", &LibConsts::os_version),
        constant("TARGET_APP_STORE_AMAZON", "String", &LibConsts::TARGET_APP_STORE_AMAZON),
        constant("TARGET_APP_STORE_GOOGLE", "String", &LibConsts::TARGET_APP_STORE_GOOGLE),
        constant("TARGET_APP_STORE_APPLE", "String", &LibConsts::TARGET_APP_STORE_APPLE),
        constant("TARGET_APP_STORE_SAMSUNG", "String", &LibConsts::TARGET_APP_STORE_SAMSUNG),
        constant("TARGET_APP_STORE_CHINA", "String", &LibConsts::TARGET_APP_STORE_CHINA),
        variable("targetAppStore", "String", &LibConsts::targetAppStore),
        variable("FLURRY_API_KEY_ANDROID", "String", &LibConsts::FLURRY_API_KEY_ANDROID),
        variable("FLURRY_API_KEY_IOS", "String", &LibConsts::FLURRY_API_KEY_IOS),
        variable("SHARED_OBJECT_NAME", "String", &LibConsts::SHARED_OBJECT_NAME),
        variable("app_version", "String", &LibConsts::app_version),
        variable("frameRate", "int", &LibConsts::frameRate),
        variable("SPLASH_TIME", "Number", &LibConsts::SPLASH_TIME),
        constant("INTERVAL_FULLSCREEN_BETWEEN_ACTIVATTE_DEACTIVATE", "Number",
                 &LibConsts::INTERVAL_FULLSCREEN_BETWEEN_ACTIVATTE_DEACTIVATE),
        variable("isActvated", "Boolean", &LibConsts::isActvated),
    };
    return d;
}

}  // namespace

const ClassDescription& describeLibConsts() {
    // Built on the first call and kept for the life of the program, so every caller gets a
    // reference to the same object.
    static const ClassDescription d = buildDescription();
    return d;
}

void describeLibraryClasses() {
    ClassRegistry::add(describeLibConsts());
    ClassRegistry::add(describeAdManifest());
    ClassRegistry::add(describeAdManifest_china());
}

}  // namespace pm
