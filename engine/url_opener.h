// Opening a URL outside the game: policy pages and the rating page in the
// player's browser, a mail link in the mail program. The system opener runs
// xdg-open directly (no shell) with the URL as its single argument; only
// http, https and mailto links are accepted. Tests install a recording fake.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// True for an http://, https:// or mailto: URL with no spaces or control
// characters; a mailto: link may carry only the subject and body fields.
bool isOpenableUrl(std::string_view url);

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when the URL is refused or nothing could be started.
  virtual bool open(const std::string& url) = 0;
};

// Starts `program` (default "xdg-open", found on PATH) and does not wait for it.
class SystemUrlOpener : public UrlOpener {
 public:
  explicit SystemUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  bool open(const std::string& url) override;

 private:
  std::string program_;
};

// Keeps the URLs it is asked to open, refusing the same ones the system opener refuses.
class RecordingUrlOpener : public UrlOpener {
 public:
  bool open(const std::string& url) override;
  std::vector<std::string> opened;
  std::vector<std::string> refused;
};

// The process-wide opener (a SystemUrlOpener unless one is set).
UrlOpener& urlOpener();
// Makes `opener` the current one (nullptr restores the default). The caller keeps ownership.
void setUrlOpener(UrlOpener* opener);

}  // namespace engine
