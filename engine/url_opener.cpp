// URL opener: xdg-open through posix_spawnp, never through a shell, so no
// character of a URL can become a command.
#include "engine/url_opener.h"

#include <spawn.h>

#include <cctype>
#include <cstring>
#include <sys/wait.h>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/log.h"
#include "engine/strings.h"

extern char** environ;

namespace engine {

namespace {

UrlOpener* gOpener = nullptr;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A mail link may fill in the subject and the body, nothing else: other
// header fields (attach, cc, bcc, to, in-reply-to ...) could make the mail
// program attach a file or write to someone the player did not choose. Field
// names are compared after percent-decoding, so "%61ttach" is "attach".
bool mailtoFieldsAllowed(std::string_view rest) {
  const size_t query = rest.find('?');
  if (query == 0) return false;  // no address
  if (query == std::string_view::npos) return true;
  std::string_view fields = rest.substr(query + 1);
  while (true) {
    const size_t amp = fields.find('&');
    const std::string_view field = fields.substr(0, amp);
    const std::string_view rawName = field.substr(0, field.find('='));
    std::string name;
    for (size_t i = 0; i < rawName.size(); ++i) {
      if (rawName[i] == '%' && i + 2 < rawName.size() && hexValue(rawName[i + 1]) >= 0 &&
          hexValue(rawName[i + 2]) >= 0) {
        name += static_cast<char>(hexValue(rawName[i + 1]) * 16 + hexValue(rawName[i + 2]));
        i += 2;
      } else {
        name += rawName[i];
      }
    }
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!field.empty() && name != "subject" && name != "body") return false;
    if (amp == std::string_view::npos) return true;
    fields.remove_prefix(amp + 1);
  }
}

}  // namespace

bool isOpenableUrl(std::string_view url) {
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  for (std::string_view scheme : {"http://", "https://"})
    if (startsWithNoCase(url, scheme)) return url.size() > scheme.size() && url[scheme.size()] != '/';
  if (!startsWithNoCase(url, "mailto:") || url.size() <= 7) return false;
  return mailtoFieldsAllowed(url.substr(7));
}

bool SystemUrlOpener::open(const std::string& url) {
  if (!isOpenableUrl(url)) {
    log::warning("url: refused to open '" + url + "' (only http, https and mailto links are opened)");
    return false;
  }
#ifdef __EMSCRIPTEN__
  // In the browser the page opens it, in a new tab that cannot reach back into the game.
  // ("noopener" would make window.open answer null even when it worked.)
  const int opened = EM_ASM_INT(
      {
        var tab = window.open(UTF8ToString($0), "_blank");
        if (!tab) return 0;
        tab.opener = null;
        return 1;
      },
      url.c_str());
  return opened != 0;
#else
  // The URL cannot start with '-' (it starts with a scheme), so it is never
  // taken for an option.
  std::vector<char*> argv = {program_.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    log::error("url: could not start " + program_ + ": " + std::strerror(rc));
    return false;
  }
  // Reap the child when it ends so no zombie stays behind; nobody waits on it.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  }).detach();
  return true;
#endif
}

bool RecordingUrlOpener::open(const std::string& url) {
  if (!isOpenableUrl(url)) {
    refused.push_back(url);
    return false;
  }
  opened.push_back(url);
  return true;
}

UrlOpener& urlOpener() {
  static SystemUrlOpener systemOpener;
  return gOpener ? *gOpener : systemOpener;
}

void setUrlOpener(UrlOpener* opener) { gOpener = opener; }

}  // namespace engine
