// Addresses of the maker's pages and endpoints, and query encoding.
#include "game/consent/web_link_settings.h"

WebLinkSettings& WebLinkSettings::Current() {
  static WebLinkSettings settings;
  return settings;
}

std::string WebLinkSettings::ConsentTextUrl() const { return makerServer + "/gdpr/cst.xml"; }

std::string WebLinkSettings::OlderConsentTextUrl() const { return makerServer + "/gdpr/cst.txt"; }

std::string WebLinkSettings::PolicyPageUrl() const {
  return makerServer + "/links/policy.html" + QueryString({{"app", appId}});
}

std::string WebLinkSettings::AdsConsentPageUrl() const {
  return makerServer + "/links/ads.html" + QueryString({{"app", appId}});
}

std::string WebLinkSettings::PromoUrl(const std::string& appName, const std::string& freeVersion,
                                      const std::string& os) const {
  return promoServer + "/apps/promo/getPromo.php" +
         QueryString({{"app", appName}, {"freeVersion", freeVersion}, {"os", os}});
}

std::string WebLinkSettings::SignupUrl(const std::string& email, const std::string& source) const {
  return signupServer + "/subscribe/register.php" + QueryString({{"email", email}, {"source", source}});
}

std::string WebLinkSettings::RateUrl() const { return rateLinkPrefix + UrlEncode(appId); }

std::string UrlEncode(std::string_view value) {
  static const char* const HEX = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (unsigned char c : value) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 0xF];
    }
  }
  return out;
}

std::string QueryString(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) {
    out += out.empty() ? '?' : '&';
    out += UrlEncode(key);
    out += '=';
    out += UrlEncode(value);
  }
  return out;
}
