#pragma once

#include <string>

namespace ph::test {

// A throwaway assets folder that Assets reads from while it lives.
class TempAssets {
 public:
  TempAssets();
  ~TempAssets();
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  // Writes `content` to `name` below the folder; returns the file's path.
  std::string Write(const std::string& name, const std::string& content) const;
  // A silent mono 16-bit WAV of `seconds`.
  std::string WriteWav(const std::string& name, float seconds, int rate = 8000) const;

  std::string root;

 private:
  std::string previousRoot_;
};

}  // namespace ph::test
