#pragma once

#include <filesystem>
#include <string>

namespace ph::test {

// A throwaway assets folder that Assets reads from while it lives.
class TempAssets {
 public:
  TempAssets();
  ~TempAssets();
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  // Writes `content` to `name` below the folder; returns `name`, the asset's path.
  std::string Write(const std::string& name, const std::string& content) const;
  // A silent mono 16-bit WAV of `seconds`.
  std::string WriteWav(const std::string& name, float seconds, int rate = 8000) const;
  // A w x h SVG sprites/NAME.svg with `body` inside, or of one colour.
  std::string Svg(const std::string& name, const std::string& body, int w = 100, int h = 100) const;
  std::string Solid(const std::string& name, const std::string& color, int w = 100, int h = 100) const;

  std::filesystem::path root;

 private:
  std::string previousRoot_;
};

}  // namespace ph::test
