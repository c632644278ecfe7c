// The content audit: one row per behaviour class of the game, naming the scenes and objects where a player
// meets it in each house, read from the shipped scenes as they load and settle.
//   content-audit                      prints the table
//   content-audit --write docs/rooms.md   replaces the table between the file's audit marks

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "tools/content-audit/KnownGaps.h"
#include "tools/content-audit/ShippedContent.h"

namespace {

using namespace ph;
using namespace ph::content;

constexpr const char* kBegin = "<!-- content-audit: begin (tools/content-audit regenerates this table) -->";
constexpr const char* kEnd = "<!-- content-audit: end -->";

// Quotes at most four paths and counts the rest, so six paths end in " and 2 more". An empty list
// gives an empty string even when `how` is set, which is how Where knows to leave that part out.
std::string Names(const std::vector<std::string>& paths, const char* how) {
  constexpr size_t kShown = 4;
  std::string out;
  for (size_t i = 0; i < paths.size() && i < kShown; ++i) out += (i ? ", `" : "`") + paths[i] + "`";
  if (paths.size() > kShown) out += " and " + std::to_string(paths.size() - kShown) + " more";
  if (*how && !out.empty()) out = std::string(how) + " " + out;
  return out;
}

// Builds one table cell. Scenes are joined with <br> because a Markdown table row has to stay on
// one line; within a scene the shown, hidden and copied objects are parted by semicolons.
std::string Where(const std::vector<SceneUse>& uses) {
  std::string out;
  for (const SceneUse& use : uses) {
    std::string what = Names(use.where.shown, "");
    for (const auto& [list, how] : {std::pair{&use.where.hidden, "hidden:"}, {&use.where.templates, "copied from"}}) {
      std::string more = Names(*list, how);
      if (!more.empty()) what += (what.empty() ? "" : "; ") + more;
    }
    out += (out.empty() ? "" : "<br>") + ("\"" + use.scene + "\": " + what);
  }
  return out;
}

// The rows come from the classes found in the source, not from the audit, so a class that sits in
// no scene still gets a row and components from outside the game's folders get none.
std::string Table(const std::string& sourceRoot) {
  Audit audit = AuditScenes(sourceRoot + "/assets/scenes");
  std::ostringstream s;
  s << "| behaviour | folder | first house | second house |\n|---|---|---|---|\n";
  for (const auto& [type, folder] : GameBehaviours(sourceRoot)) {
    auto uses = [&](int house) {
      auto it = audit.byHouse[house].find(type);
      return it == audit.byHouse[house].end() ? std::vector<SceneUse>() : it->second;
    };
    std::string first = Where(uses(0)), second = Where(uses(1));
    // This test has to come before the comparison below: two empty cells are equal too, and would
    // read "as in the first" instead of giving the known reason.
    if (first.empty() && second.empty()) {
      const KnownGapEntry* gap = FindKnownGap(kBehavioursWithoutContent, "", type);
      first = "not in any scene yet" + (gap ? std::string(": ") + gap->reason : std::string());
      second = "—";
    } else if (second == first) {
      second = "as in the first";
    }
    s << "| `" << type << "` | " << folder << "/ | " << (first.empty() ? "—" : first) << " | "
      << (second.empty() ? "—" : second) << " |\n";
  }
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  std::string write;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--write" && i + 1 < argc) {
      write = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--write FILE.md]\n", argv[0]);
      return 2;
    }
  }
  ph::SetLogThreshold(ph::LogLevel::Error);
  ph::Assets::SetRoot(PLAYHOUSE_SOURCE_DIR "/assets");
  std::string table = Table(PLAYHOUSE_SOURCE_DIR);
  if (write.empty()) {
    std::cout << table;
    return 0;
  }
  std::ifstream in(write);
  std::stringstream text;
  text << in.rdbuf();
  std::string doc = text.str();
  size_t begin = doc.find(kBegin), end = doc.find(kEnd);
  // A file that could not be opened shows up as !in. The last test refuses marks in the wrong
  // order, for which end - begin would wrap around to a huge length.
  if (!in || begin == std::string::npos || end == std::string::npos || end < begin) {
    std::fprintf(stderr, "%s: no audit marks in %s (a line \"%s\", the table, a line \"%s\")\n", argv[0], write.c_str(),
                 kBegin, kEnd);
    return 1;
  }
  // Only the text between the marks is replaced, so both stay for the next run. The added newline
  // puts the table on its own line, and the table's last newline keeps the end mark at the start
  // of a line.
  begin += std::string(kBegin).size();
  doc.replace(begin, end - begin, "\n" + table);
  std::ofstream out(write, std::ios::trunc);
  out << doc;
  return out ? 0 : 1;
}
