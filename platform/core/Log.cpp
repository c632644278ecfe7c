/*
 * Sends a line to the current capture, if there is one, and to stderr, if its level reaches the
 * threshold. Both settings are file-wide state that LogAt consults on each call. Captures nest
 * through previous_, and the innermost alone receives lines.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace ph {

namespace {
LogCapture* g_capture = nullptr;
LogLevel g_threshold = LogLevel::Info;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}
}  // namespace

void LogAt(LogLevel level, std::string_view text) {
  bool echo = level >= g_threshold;
  if (g_capture) {
    g_capture->lines_.push_back({level, std::string(text)});
    // A capture can mute stderr but cannot let through a line below the threshold.
    echo = echo && g_capture->echo_;
  }
  // A string_view need not end in a null byte, so its length is passed as the precision.
  if (echo) std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

std::string Excerpt(std::string_view value, std::size_t max) {
  if (value.size() <= max) return std::string(value);
  // value[cut] is the first byte dropped; if it continues a letter, the cut moves back to that
  // letter's start. With max 5, "abcdé" (6 bytes) is cut at 4 and gives "abcd... (6 bytes)".
  std::size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 letter
  return std::string(value.substr(0, cut)) + "... (" + std::to_string(value.size()) + " bytes)";
}

void SetLogThreshold(LogLevel lowest) { g_threshold = lowest; }

void LogDebug(std::string_view text) { LogAt(LogLevel::Debug, text); }
void Log(std::string_view text) { LogAt(LogLevel::Info, text); }
void LogWarning(std::string_view text) { LogAt(LogLevel::Warning, text); }
void LogError(std::string_view text) { LogAt(LogLevel::Error, text); }

LogCapture::LogCapture(bool echo) : echo_(echo), previous_(g_capture) { g_capture = this; }
// Captures must end in reverse order of creation, or g_capture would be set back to one already
// destroyed.
LogCapture::~LogCapture() { g_capture = previous_; }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

// Matches whole lines, unlike ContainsAt, which looks for a fragment.
int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.text == text) ++n;
  return n;
}

bool LogCapture::ContainsAt(LogLevel level, std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> out;
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

}  // namespace ph
