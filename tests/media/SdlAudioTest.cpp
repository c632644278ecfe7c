/*
 * Drives the SDL sound backend directly and counts what plays on each voice number. The fixture
 * selects SDL's dummy driver through the environment, fills a temporary assets folder with a long,
 * a broken and an Ogg sound, and then opens the backend, in that order. The two fallback tests do
 * without the fixture: they open the backend under a driver name that does not exist and under
 * ALSA, then check which backend comes back and what reaches the log and the terminal.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/render/Assets.h"
#include "platform/sdl/SdlAudio.h"
#include "tests/support/TempAssets.h"

namespace ph::test {
namespace {

// Opens the backend on SDL's named audio driver ("dummy" plays into nothing, in real time).
class AudioDriver {
 public:
  // SDL reads this variable when its audio starts, so the object has to exist before
  // OpenSdlAudio() is called.
  explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
  ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Long enough that nothing ends on its own while a test runs.
    files.WriteWav("sounds/long.wav", 30.0f);
    files.Write("sounds/bad.wav", "not a sound at all");
    std::ifstream ogg(std::string(PLAYHOUSE_SOURCE_DIR) + "/tests/media/data/beep.ogg", std::ios::binary);
    files.Write("sounds/beep.ogg", std::string(std::istreambuf_iterator<char>(ogg), {}));
    backend = OpenSdlAudio();
    // Null here means the fallback backend came back, which has no channels to count.
    sdl = dynamic_cast<SdlSoundBackend*>(backend.get());
    ASSERT_NE(sdl, nullptr) << "the dummy audio driver should open";
  }
  // Declared first, so the variable is set before SetUp runs and unset after the backend is
  // destroyed.
  AudioDriver driver{"dummy"};
  TempAssets files;
  LogCapture log;
  std::unique_ptr<SoundBackend> backend;
  SdlSoundBackend* sdl = nullptr;
};

TEST_F(SdlAudioTest, AVoiceStopsOnlyItsOwnClipAndOneShots) {
  SoundClipRef clip = Assets::Sound("sounds/long.wav");
  sdl->Play(1, *clip, 1, true);
  sdl->Play(1, *clip, 0.5f, false);  // replaces the first
  sdl->PlayOneShot(1, *clip, 1);
  sdl->PlayOneShot(1, *clip, 1);
  sdl->Play(2, *clip, 1, true);
  sdl->SetVolume(2, 0.2f);
  // The second Play took the first one's place, so voice 1 has one clip and two one-shots.
  EXPECT_EQ(sdl->PlayingCount(1), 3);
  EXPECT_EQ(sdl->PlayingCount(2), 1);
  sdl->Stop(1);
  EXPECT_EQ(sdl->PlayingCount(1), 0);
  EXPECT_EQ(sdl->PlayingCount(2), 1);
  // The text after << is evaluated on failure alone, so front() is not called on an empty log.
  EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
}

TEST_F(SdlAudioTest, OneShotsBeyondTheChannelsGiveWayButNeverTakeAPlayersClip) {
  SoundClipRef clip = Assets::Sound("sounds/long.wav");
  sdl->Play(7, *clip, 1, true);
  for (int i = 0; i < SdlSoundBackend::kChannels + 10; ++i) sdl->PlayOneShot(8, *clip, 0.3f);
  EXPECT_EQ(sdl->PlayingCount(7), 1);
  // Voice 7 keeps one channel through all the requests, which leaves kChannels - 1 for the
  // one-shots.
  EXPECT_EQ(sdl->PlayingCount(8), SdlSoundBackend::kChannels - 1);
}

TEST_F(SdlAudioTest, EachClipIsDecodedOnceAndABrokenOneStaysSilentWithOneWarning) {
  SoundClipRef clip = Assets::Sound("sounds/long.wav");
  sdl->PlayOneShot(1, *clip, 1);
  // The first play fills in clip->data; an unchanged pointer after the second play shows that
  // nothing was decoded again.
  auto decoded = clip->data;
  ASSERT_NE(decoded, nullptr);
  sdl->Play(1, *clip, 1, false);
  EXPECT_EQ(clip->data, decoded);

  SoundClip bad;  // as if its header had passed
  bad.name = "sounds/bad.wav";
  bad.file = Assets::PathOf(bad.name);
  sdl->Play(2, bad, 1, false);
  sdl->PlayOneShot(2, bad, 1);
  EXPECT_EQ(sdl->PlayingCount(2), 0);
  // Counted before the missing file below is looked up, because that lookup logs a warning too.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("bad.wav cannot be decoded"), std::string::npos) << log.Lines()[0].text;

  SoundClipRef missing = Assets::Sound("sounds/none.wav");
  sdl->Play(3, *missing, 1, true);
  EXPECT_EQ(sdl->PlayingCount(3), 0);
}

TEST_F(SdlAudioTest, OggAndEveryGameSoundDecode) {
  sdl->Play(1, *Assets::Sound("sounds/beep.ogg"), 1, true);
  EXPECT_EQ(sdl->PlayingCount(1), 1);
  Assets::SetRoot(std::string(PLAYHOUSE_SOURCE_DIR) + "/assets");
  int n = 0;
  for (const auto& f : std::filesystem::directory_iterator(Assets::PathOf("sounds"))) {
    if (f.path().extension() != ".wav") continue;
    SoundClipRef clip = Assets::Sound("sounds/" + f.path().filename().string());
    EXPECT_GT(clip->length, 0) << clip->name;
    // Volume 0 still makes the backend decode the clip, which is what the next check needs.
    sdl->PlayOneShot(2, *clip, 0);
    EXPECT_NE(clip->data, nullptr) << clip->name;
    ++n;
  }
  // Without a minimum, an empty folder would skip the loop and pass.
  EXPECT_GE(n, 18);
  EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
}

TEST(SdlAudioFallbackTest, WithoutADeviceTheGameRunsSilentlyAfterOneWarning) {
  AudioDriver driver("no-such-driver");
  LogCapture log;
  auto backend = OpenSdlAudio();
  ASSERT_NE(dynamic_cast<NullSoundBackend*>(backend.get()), nullptr);
  SoundClip clip;
  clip.name = "sounds/click.wav";
  clip.file = std::string(PLAYHOUSE_SOURCE_DIR) + "/assets/sounds/click.wav";
  backend->Play(1, clip, 1, true);
  backend->Stop(1);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
  EXPECT_NE(log.Lines()[0].text.find("No audio device"), std::string::npos) << log.Lines()[0].text;
}

TEST(SdlAudioFallbackTest, AlsaWithoutASoundCardSaysNothingOfItsOwnOnTheTerminal) {
  // On a machine with a card this opens it, quietly too; without ALSA at all SDL just fails to start it.
  AudioDriver driver("alsa");
  LogCapture log(true);
  ::testing::internal::CaptureStderr();
  // The returned backend is a temporary destroyed at the end of this statement, so the capture
  // covers both opening and closing it.
  bool silent = dynamic_cast<NullSoundBackend*>(OpenSdlAudio().get()) != nullptr;
  std::string terminal = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(terminal.find("ALSA lib"), std::string::npos) << terminal;
  if (silent) {
    EXPECT_NE(terminal.find("[warning] No audio device"), std::string::npos) << "our one line says it";
  }
  for (const auto& l : log.Lines()) {
    // rfind from position 0 can match only at the start, so this picks the lines that begin with
    // the prefix.
    if (l.text.rfind("ALSA: ", 0) == 0) {
      EXPECT_EQ(l.level, LogLevel::Debug) << l.text;
    }
  }
}

}  // namespace
}  // namespace ph::test
