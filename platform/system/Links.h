#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ph {

// Every byte outside the unreserved characters (letters, digits, "-._~") as %XX.
std::string PercentEncode(std::string_view text);

// An http or https link (any letter case) holding only the characters a link may hold unencoded
// (RFC 3986: letters, digits, "-._~:/?#[]@!$&'()*+,;=" and "%" escapes), with a host. Nothing else is ever
// handed to the link opener.
bool IsOpenableLink(std::string_view url);

// An http or https link (any letter case) without spaces or control characters: what may be fetched.
bool IsHttpLink(std::string_view url);

// Android package ids: two or more dot-separated parts, each a letter followed by letters, digits or "_".
bool IsPackageId(std::string_view id);

// The store's details page for a package id, with the id percent-encoded as the query key "id":
// "https://play.google.com/store/apps/details?id=..." (opened on a desktop) and the store app's
// "market://details?id=..." (only on a phone; a desktop never opens it).
std::string StoreWebLink(std::string_view packageId);
std::string StoreAppLink(std::string_view packageId);

// `text` cut to `max` bytes with control and non-ASCII bytes shown as \xNN, for log lines about outside data.
std::string PrintableForLog(std::string_view text, size_t max = 200);

// Hands a link to something that shows it to the player. Called on the frame-loop thread.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // False when the link could not be handed over (logged).
  virtual bool Open(const std::string& url) = 0;
};

// The desktop's opener: runs `program url` (xdg-open by default) with posix_spawnp, without a shell; the
// url is one argument. The child is reaped in the background.
class DesktopLinkOpener : public LinkOpener {
 public:
  explicit DesktopLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  bool Open(const std::string& url) override;

 private:
  std::string program_;
};

// Keeps the links instead of opening them, for tests.
class RecordingLinkOpener : public LinkOpener {
 public:
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

}  // namespace ph
