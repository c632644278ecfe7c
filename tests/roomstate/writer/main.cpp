// Saves numbered rooms to one file as fast as it can, the way the game saves a room, until it is killed:
//   room-save-writer FILE FIRST
// writes rooms FIRST, FIRST + 1, ... to FILE, forever.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "roomstate/RoomSaveFile.h"
#include "tests/roomstate/writer/Rooms.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: room-save-writer FILE FIRST\n");
    return 2;
  }
  for (std::int32_t k = std::atoi(argv[2]);; ++k) {
    std::string error;
    if (!ph::WriteRoomSave(argv[1], ph::test::NumberedRoom(k), &error)) {
      std::fprintf(stderr, "room-save-writer: %s\n", error.c_str());
      return 1;
    }
  }
}
