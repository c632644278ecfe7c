#pragma once

#include <string>

#include "platform/assets/AnimationClip.h"
#include "platform/assets/SoundClip.h"
#include "platform/assets/Sprite.h"

namespace ph {

// Loads each asset file once. Paths are relative to the assets folder. A missing file yields a visible
// placeholder (sprites) or a silent clip (sounds), with one logged warning naming the file.
class Assets {
 public:
  static void SetRoot(const std::string& folder);
  static const std::string& Root();
  static std::string PathOf(const std::string& name);

  static SpriteRef Sprite(const std::string& name);
  static SoundClipRef Sound(const std::string& name);
  // assets/animations/NAME.json; a missing or broken file gives an empty clip of that name, with a warning.
  static AnimationClipRef Animation(const std::string& name);
  // The font text is drawn with: $PLAYHOUSE_FONT, else DejaVu Sans (tools/setup.sh installs it).
  static std::string FontFile();
  static void Clear();
};

// The assets folder of the running game: the installed one (share/playhouse of the prefix the executable
// is in), else the build tree's ("assets" in a folder above the executable, or in the source tree it was
// built from), else $PLAYHOUSE_ASSETS, else "assets" in the current folder. Symlinks to the executable
// are followed.
std::string FindAssetsFolder(const char* argv0);

}  // namespace ph
