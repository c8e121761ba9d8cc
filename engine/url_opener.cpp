// URL opener: xdg-open through posix_spawnp, never through a shell, so no
// character of a URL can become a command.
#include "engine/url_opener.h"

#include <cctype>
#include <cstring>
#include <spawn.h>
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

}  // namespace

bool isOpenableUrl(std::string_view url) {
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  for (std::string_view scheme : {"http://", "https://"})
    if (startsWithNoCase(url, scheme)) return url.size() > scheme.size() && url[scheme.size()] != '/';
  return startsWithNoCase(url, "mailto:") && url.size() > 7;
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
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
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
