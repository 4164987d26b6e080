#pragma once

#include <string>

namespace pm {

// Store ids of this app and the store addresses built from them. The web hosts and the affiliate
// token are app settings (store_host_apple, store_host_google, store_host_amazon,
// itunes_affiliate_token); the builders read ids and settings at the moment of the call, so a
// builder called before the game sets PLAY_APP_ID gives an address with an empty id.
class GameURLs {
public:
    // The Google Play package id, set by the game at start-up.
    static inline std::string PLAY_APP_ID;
    // The App Store numeric id; this game ships for Google Play and leaves it empty.
    static inline std::string APPLE_APP_ID;

    static inline const std::string FACEBOOK_URL = "https://www.facebook.com/";

    // The App Store app page: host + "/app/id" + APPLE_APP_ID + "?mt=8".
    static std::string getIosAppStoreProductUrl();
    // The Google Play app page of this app.
    static std::string getGooglePlayProductUrl();
    // The Amazon app page: host + "/gp/mas/dl/android?p=" + PLAY_APP_ID.
    static std::string getAmazonAppStoreProductUrl();
    // The store app's review link: the app page with the affiliate token on iOS 7 and later,
    // the older review page before.
    static std::string getIosAppStoreReviewUrl();
    // The Google Play app page followed by "&reviewId=0".
    static std::string getGooglePlayReviewUrl();
    // The same address as the Amazon app page.
    static std::string getAmazonAppStoreReviewUrl();
    // The Samsung store app's page: "samsungapps://ProductDetail/" + PLAY_APP_ID.
    static std::string getSamsungAppStoreReviewUrl();

    // The Google Play page of any package: host + "/store/apps/details?id=" + packageId.
    static std::string googlePlayPageOf(const std::string& packageId);
    // The Google Play developer page: host + "/store/apps/developer?id=" + the encoded name.
    static std::string googlePlayDeveloperPageOf(const std::string& developerName);

    // Hands the social site's home page to the platform; nothing in this game calls it.
    static void facebookHandler();

    // Forgets the ids, as at the start of a new process.
    static void reset();
};

}  // namespace pm
