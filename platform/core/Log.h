#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ph {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// Plain text lines to stderr: "[debug] text", "[info] text", "[warning] text", "[error] text".
void LogDebug(std::string_view text);
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
void LogAt(LogLevel level, std::string_view text);
// The lowest level that reaches stderr: Info unless set (--quiet: Warning, --verbose: Debug). A LogCapture
// collects every line whatever the level.
void SetLogThreshold(LogLevel lowest);

// A value from outside, fit to be quoted in a message: longer ones are cut to about `max` bytes, at a
// character boundary, and say how long they were ("abc... (104857600 bytes)").
std::string Excerpt(std::string_view value, std::size_t max = 64);

// Collects every line logged while it lives (and keeps printing them unless muted).
class LogCapture {
 public:
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  bool ContainsAt(LogLevel level, std::string_view fragment) const;
  std::vector<std::string> Texts() const;
  void Clear() { lines_.clear(); }

 private:
  friend void LogAt(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
  bool echo_;
  LogCapture* previous_;
};

}  // namespace ph
