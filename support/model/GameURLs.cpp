/*
 * Joins store hosts from the settings with the app's ids to form product, review and developer
 * page addresses. The review builders for Google Play and Amazon start from the product builders,
 * so a change to a product address carries over to them. Building an address has no side effect;
 * facebookHandler() is the one method that opens something.
 */
#include "support/model/GameURLs.h"

#include "support/model/LibConsts.h"
#include "support/model/Settings.h"
#include "platform/Services.h"
#include "support/utils/ProcessState.h"
#include "support/utils/Util.h"

namespace pm {

namespace {

const ResetAtRestart kReset{&GameURLs::reset};


// The store app opens its own scheme; the host stays the web store's.
std::string itmsAppsHost() {
    std::string host = Settings::get("store_host_apple");
    auto scheme = host.find("://");
    return "itms-apps://" + (scheme == std::string::npos ? host : host.substr(scheme + 3));
}

}  // namespace

std::string GameURLs::getIosAppStoreProductUrl() {
    return Settings::get("store_host_apple") + "/app/id" + APPLE_APP_ID + "?mt=8";
}

std::string GameURLs::getGooglePlayProductUrl() { return googlePlayPageOf(PLAY_APP_ID); }

std::string GameURLs::getAmazonAppStoreProductUrl() {
    return Settings::get("store_host_amazon") + "/gp/mas/dl/android?p=" + PLAY_APP_ID;
}

std::string GameURLs::getIosAppStoreReviewUrl() {
    if (LibConsts::isIOS7) {
        return itmsAppsHost() + "/app/id" + APPLE_APP_ID + "?at=" + Settings::get("itunes_affiliate_token");
    }
    return itmsAppsHost() +
           "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?onlyLatestVersion=false&type=Purple+Software&id=" +
           APPLE_APP_ID;
}

// Can be appended with "&" because the product address already opened its query with "?id=".
std::string GameURLs::getGooglePlayReviewUrl() { return getGooglePlayProductUrl() + "&reviewId=0"; }

std::string GameURLs::getAmazonAppStoreReviewUrl() { return getAmazonAppStoreProductUrl(); }

std::string GameURLs::getSamsungAppStoreReviewUrl() { return "samsungapps://ProductDetail/" + PLAY_APP_ID; }

std::string GameURLs::googlePlayPageOf(const std::string& packageId) {
    return Settings::get("store_host_google") + "/store/apps/details?id=" + packageId;
}

std::string GameURLs::googlePlayDeveloperPageOf(const std::string& developerName) {
    // The name is free text and may hold spaces or "&", which would break the query unencoded.
    return Settings::get("store_host_google") + "/store/apps/developer?id=" + Util::encodeQueryValue(developerName);
}

void GameURLs::facebookHandler() {
    // Does nothing when there is no system service.
    if (ISystem* system = services().system) system->openUrl(FACEBOOK_URL);
}

void GameURLs::reset() {
    PLAY_APP_ID.clear();
    APPLE_APP_ID.clear();
}

}  // namespace pm
