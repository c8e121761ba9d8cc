// Where the game's outbound links and small web features point: the maker's
// server for the consent text, the policy pages, the promotion and the
// mailing list, and the store page for rating. One process-wide record that
// the app or a scene may set before use and tests replace freely; behaviour
// code builds every address from it, never from literals of its own. Also
// the query encoding those addresses need. Owned by the consent subsystem.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct WebLinkSettings {
  // The application's identifier, as the maker's server and the store know it.
  std::string appId = "com.fennelharbor.mahjong";
  // Scheme and host of the maker's server (no trailing slash). The ".example"
  // name never resolves, so an unconfigured build falls back to its built-in
  // texts instead of talking to a stranger's server.
  std::string makerServer = "https://www.fennelharbor.example";
  // The promotion and mailing-list endpoints; the e-mail address travels in
  // the query, so the default keeps it off plain HTTP.
  std::string promoServer = "https://www.fennelharbor.example";
  std::string signupServer = "https://www.fennelharbor.example";
  // The store's page for this app is this prefix followed by `appId`. A web
  // page rather than a "market:" link: the desktop opener only opens http,
  // https and mailto.
  std::string rateLinkPrefix = "https://play.google.com/store/apps/details?id=";
  // The "source" the mailing list records for sign-ups from this game.
  std::string signupSource = "fennel_harbor";

  // The record in force (defaults until someone sets it).
  static WebLinkSettings& Current();

  std::string ConsentTextUrl() const;       // the consent dialog's XML document
  std::string OlderConsentTextUrl() const;  // the older dialog's variant
  std::string PolicyPageUrl() const;
  std::string AdsConsentPageUrl() const;
  std::string PromoUrl(const std::string& appName, const std::string& freeVersion, const std::string& os) const;
  std::string SignupUrl(const std::string& email, const std::string& source) const;
  std::string RateUrl() const;
};

// Percent-encodes everything but the unreserved characters (letters, digits,
// "-", ".", "_", "~"), so a value can never add a key, end the query or
// break the address.
std::string UrlEncode(std::string_view value);

// "?k1=v1&k2=v2" with every value encoded, keys in the given order.
std::string QueryString(const std::vector<std::pair<std::string, std::string>>& pairs);
