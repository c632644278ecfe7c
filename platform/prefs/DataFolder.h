#pragma once

#include <string>

namespace ph {

// The persistent data folder: the --data-dir option, else $PLAYHOUSE_DATA_DIR, else
// $XDG_DATA_HOME/playhouse, else ~/.local/share/playhouse. Created on first use.
class DataFolder {
 public:
  static void SetOverride(const std::string& folder);  // from the command line; empty clears it
  static bool HasOverride();
  static std::string Path();                         // resolved, not created
  static std::string Ensure();                       // resolved and created; empty if that failed
  static std::string File(const std::string& name);  // a file in the folder
  // Makes the folder and tries a file in it: false, with the reason, when saved data could not live there.
  static bool Check(std::string* why);
};

// Writes `content` to `path` so that the file holds either the old or the new content, never a mix:
// a temporary file beside it is written, flushed to disk and renamed over it.
bool WriteFileAtomically(const std::string& path, const std::string& content, std::string* error = nullptr);

}  // namespace ph
