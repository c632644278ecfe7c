/*
 * Gives a test an assets folder of its own and writes small images and sounds into it. The
 * constructor remembers the current assets root and switches to a new folder; the destructor
 * switches back before deleting it. The writers return names relative to the root.
 */
#include "tests/support/TempAssets.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "platform/assets/Assets.h"

namespace ph::test {

namespace fs = std::filesystem;

TempAssets::TempAssets() : previousRoot_(Assets::Root()) {
  std::string pattern = (fs::temp_directory_path() / "playhouse-assets-XXXXXX").string();
  // mkdtemp replaces the X's in place with a unique ending, so it needs a writable string.
  root = mkdtemp(pattern.data());
  fs::create_directories(root / "sprites");
  Assets::SetRoot(root.string());
}

TempAssets::~TempAssets() {
  Assets::SetRoot(previousRoot_);
  std::error_code ec;
  // With an error code, a failed delete does not throw out of the destructor.
  fs::remove_all(root, ec);
}

std::string TempAssets::Write(const std::string& name, const std::string& content) const {
  fs::path p = root / name;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
  return name;
}

std::string TempAssets::WriteWav(const std::string& name, float seconds, int rate) const {
  // Half a second at 8000 Hz is 4000 samples, which makes 8000 bytes of data.
  auto samples = static_cast<uint32_t>(seconds * static_cast<float>(rate));
  std::string w;
  // WAV numbers are little-endian; shifting the bytes out gives that order on any machine.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint16_t v) {
    w += static_cast<char>(v & 0xff);
    w += static_cast<char>(v >> 8);
  };
  w += "RIFF";
  // The size of what follows: 4 for "WAVE", 24 for the format chunk, 8 for the data header, then
  // the samples.
  u32(36 + samples * 2);
  w += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(rate));
  // Bytes per second, then bytes per sample and bits per sample; these must agree with each other.
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  w += "data";
  u32(samples * 2);
  w.append(samples * 2, '\0');
  return Write(name, w);
}

std::string TempAssets::Svg(const std::string& name, const std::string& body, int w, int h) const {
  return Write("sprites/" + name + ".svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
                                               "\" height=\"" + std::to_string(h) + "\" viewBox=\"0 0 " +
                                               std::to_string(w) + " " + std::to_string(h) + "\">" + body + "</svg>");
}

std::string TempAssets::Solid(const std::string& name, const std::string& color, int w, int h) const {
  return Svg(name,
             "<rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"" + color + "\"/>",
             w, h);
}

}  // namespace ph::test
