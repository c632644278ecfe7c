#pragma once

#include <string>

namespace ph {

// The scene table: number n is what LoadingScene.LoadScene(n) leads to.
inline constexpr int kSceneCount = 7;
inline constexpr const char* kLoadingSceneName = "LoadingScene";
inline constexpr const char* kMainMenuSceneName = "1. Main Menu Scene";
inline constexpr const char* kSelectionSceneName = "2. Selection Scene";

// "1. Main Menu Scene" for 0 up to "7. Lawn Scene" for 6; null outside the table.
const char* SceneName(int number);

// What every way out of a room does before it loads the next scene.
// Starts covering the screen (the scene's ScreenFader; nothing without one).
void CoverScreen();
// How long the leaving sequences wait for the cover, in real seconds: the fader's FadingSpeed, used as a duration.
double CoverSeconds();
// Saves the room through its saver; a scene without one (a menu, a bare test scene) saves nothing.
void SaveRoomState();
// Quitting the game leaves the room as a door would: it is saved (the front end's quit hook).
void SaveRoomBeforeQuitting();

}  // namespace ph
