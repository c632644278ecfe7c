/*
 * Checks what a SoundPlayer sends to the sound backend and how sound files are looked up. Player
 * tests run a headless world whose backend records calls instead of playing them; Calls() turns
 * the records into short strings that are compared with the expected list. Time moves only through
 * d.Step(), in fixed steps of an eighth of a second, so clip lengths can be checked exactly. The
 * SoundAssetsTest cases need no world and read the length, the missing flag and the logged
 * warnings straight from Assets.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "platform/assets/Assets.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/scenefile/SceneLoader.h"
#include "tests/support/TempAssets.h"

namespace ph::test {
namespace {

using Lines = std::vector<std::string>;

// Adds 0 or 1 per logged text, so a text that holds the fragment twice still counts once.
int LinesWith(const LogCapture& log, const std::string& fragment) {
  int n = 0;
  for (const auto& l : log.Texts()) n += l.find(fragment) != std::string::npos;
  return n;
}

// Recorded calls as "op clip volume loop", without the voice.
Lines Calls(const RecordingSoundBackend& b) {
  // A looping play at half volume becomes "play sounds/half.wav 0.5 loop", a volume change with no
  // clip becomes "volume 0.25", and a stop is just "stop". The voice is left out, so tests that
  // care about it compare it separately.
  Lines out;
  for (const auto& c : b.calls) {
    std::ostringstream s;
    s << c.op;
    if (!c.clip.empty()) s << " " << c.clip;
    if (c.op != "stop") s << " " << c.volume;
    if (c.loop) s << " loop";
    out.push_back(s.str());
  }
  return out;
}

class SoundPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files.WriteWav("sounds/half.wav", 0.5f);
    files.WriteWav("sounds/pop.wav", 0.1f);
    // The player belongs to an object in d's world, so this pointer is good only while that object
    // lives.
    player = d.world.CreateObject("Radio")->AddComponent<SoundPlayer>();
    player->clip = Assets::Sound("sounds/half.wav");
  }
  TempAssets files;
  // An eighth of a second is exact in binary, so four steps add up to exactly the 0.5 s of
  // half.wav.
  HeadlessDriver d{0.125f};
  SoundPlayer* player = nullptr;
};

TEST_F(SoundPlayerTest, EachOperationSendsWhatItMeans) {
  // One row of the table: a label, what to do to a fresh player, and the exact calls expected from
  // it. An empty list means the backend must hear nothing.
  struct Case {
    const char* what;
    std::function<void(SoundPlayer&)> act;
    Lines calls;
  };
  // Some of the lambdas below capture these by reference, so they have to outlive the table.
  const SoundClipRef pop = Assets::Sound("sounds/pop.wav");
  const SoundClipRef gone = Assets::Sound("sounds/gone.wav");
  const std::vector<Case> cases = {
      {"play", [](SoundPlayer& p) { p.Play(); }, {"play sounds/half.wav 1"}},
      {"play a loop at a volume",
       [](SoundPlayer& p) {
         p.loop = true;
         p.volume = 0.5f;
         p.Play();
       },
       {"play sounds/half.wav 0.5 loop"}},
      {"one-shot scaled by the volume",
       [&](SoundPlayer& p) {
         p.volume = 0.5f;
         // The player's volume and the call's scale multiply: 0.5 * 0.5 gives the expected 0.25.
         p.PlayOneShot(pop, 0.5f);
       },
       {"oneshot sounds/pop.wav 0.25"}},
      {"stop what plays",
       [](SoundPlayer& p) {
         p.Play();
         p.Stop();
       },
       {"play sounds/half.wav 1", "stop"}},
      {"stop a one-shot",
       [&](SoundPlayer& p) {
         p.PlayOneShot(pop);
         p.Stop();
       },
       {"oneshot sounds/pop.wav 1", "stop"}},
      {"stop when silent", [](SoundPlayer& p) { p.Stop(); }, {}},
      {"volume while playing",
       [](SoundPlayer& p) {
         p.Play();
         p.SetVolume(0.25f);
       },
       {"play sounds/half.wav 1", "volume 0.25"}},
      {"volume when silent", [](SoundPlayer& p) { p.SetVolume(0.25f); }, {}},
      {"no clip",
       [](SoundPlayer& p) {
         p.clip = nullptr;
         p.Play();
       },
       {}},
      {"missing clip stops the old one",
       [&](SoundPlayer& p) {
         p.Play();
         p.clip = gone;
         // The new clip cannot play, but the old one must not sound on under it, so a stop goes
         // out and no play follows.
         p.Play();
       },
       {"play sounds/half.wav 1", "stop"}},
      {"missing one-shot", [&](SoundPlayer& p) { p.PlayOneShot(gone); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own player, so a volume, loop or clip set by one case does not carry into
    // the next.
    auto* p = d.world.CreateObject(c.what)->AddComponent<SoundPlayer>();
    p->clip = player->clip;
    d.sound.calls.clear();
    c.act(*p);
    EXPECT_EQ(Calls(d.sound), c.calls);
    // Calls from one player must share one voice, or a stop would miss the sound it is meant for.
    // With no calls the loop does not run, so front() is not reached.
    for (const auto& call : d.sound.calls) EXPECT_EQ(call.voice, d.sound.calls.front().voice);
  }
}

TEST_F(SoundPlayerTest, TwoOneShotsInAFrameBothSoundOverTheClipOnTheirPlayersVoice) {
  auto* other = d.world.CreateObject("Other")->AddComponent<SoundPlayer>();
  player->Play();
  player->PlayOneShot(Assets::Sound("sounds/pop.wav"));
  player->PlayOneShot(Assets::Sound("sounds/pop.wav"), 0.5f);
  other->PlayOneShot(Assets::Sound("sounds/pop.wav"));
  EXPECT_EQ(Calls(d.sound), (Lines{"play sounds/half.wav 1", "oneshot sounds/pop.wav 1", "oneshot sounds/pop.wav 0.5",
                                   "oneshot sounds/pop.wav 1"}));
  EXPECT_EQ(d.sound.calls[1].voice, d.sound.calls[0].voice);
  EXPECT_EQ(d.sound.calls[2].voice, d.sound.calls[0].voice);
  // Another player has another voice, so stopping one leaves the other's sounds alone.
  EXPECT_NE(d.sound.calls[3].voice, d.sound.calls[0].voice);
  EXPECT_TRUE(player->isPlaying());  // one-shots leave the clip alone
}

TEST_F(SoundPlayerTest, IsPlayingLastsTheClipsLengthInRealTime) {
  // With the time scale at 0 game time stands still, so the clip can end below only if the player
  // counts unscaled time.
  d.world.time.timeScale = 0;  // sound ignores the game's pause
  player->Play();
  d.Step(3);  // 0.375 s
  EXPECT_TRUE(player->isPlaying());
  d.Step();  // 0.5 s
  EXPECT_FALSE(player->isPlaying());

  player->Play();  // again from its start
  d.Step(3);
  EXPECT_TRUE(player->isPlaying());
  player->Stop();
  EXPECT_FALSE(player->isPlaying());
  player->Play();
  d.Step(3);
  EXPECT_TRUE(player->isPlaying());
  // The first play ran out by itself and no "stop" was sent for it; the single one comes from the
  // explicit Stop().
  EXPECT_EQ(Calls(d.sound),
            (Lines{"play sounds/half.wav 1", "play sounds/half.wav 1", "stop", "play sounds/half.wav 1"}));

  player->loop = true;
  player->Play();
  // 20 steps are 2.5 s, five times the clip's length, so only looping can keep it playing.
  d.Step(20);
  EXPECT_TRUE(player->isPlaying());

  player->clip = Assets::Sound("sounds/gone.wav");
  player->Play();
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(SoundPlayerTest, VolumeFieldChangesReachTheSoundWithinAFrame) {
  player->loop = true;
  player->Play();
  // The field is written directly, not through SetVolume(), so the player has to notice the change
  // during the next step.
  player->volume = 0;  // as game code mutes players
  d.Step();
  ASSERT_EQ(d.sound.calls.size(), 2u);
  EXPECT_EQ(d.sound.calls[1].op, "volume");
  EXPECT_EQ(d.sound.calls[1].volume, 0);
  d.Step();
  // The second step sends nothing, which shows that the volume goes out when it changes and not on
  // every frame.
  EXPECT_EQ(d.sound.calls.size(), 2u);
}

TEST_F(SoundPlayerTest, PlaysOnAwakeWheneverEnabledAndStopsWhenDisabledOrDestroyed) {
  // nlohmann::json reads a brace list of string-keyed pairs as an object and other lists as
  // arrays, so the extra braces around each component make an array of one.
  nlohmann::json scene = {
      {"objects",
       {{{"name", "Music"},
         {"components",
          {{{"type", "SoundPlayer"}, {"clip", "sounds/half.wav"}, {"loop", true}, {"playOnAwake", true}}}}},
        {{"name", "Quiet"}, {"components", {{{"type", "SoundPlayer"}, {"clip", "sounds/half.wav"}}}}},
        {{"name", "Off"},
         {"components",
          {{{"type", "SoundPlayer"}, {"clip", "sounds/half.wav"}, {"playOnAwake", true}, {"enabled", false}}}}}}}};
  ASSERT_TRUE(AddSceneJson(d.world, scene, "sound scene"));
  // Quiet does not ask to play on awake and Off is disabled, which leaves Music alone to play.
  EXPECT_EQ(Calls(d.sound), (Lines{"play sounds/half.wav 1 loop"}));
  SceneObject* music = d.Find("Music");
  EXPECT_TRUE(music->GetComponent<SoundPlayer>()->isPlaying());

  d.sound.calls.clear();
  music->SetActive(false);
  music->SetActive(true);
  d.world.Destroy(music);
  d.Step();
  // Deactivating stops the loop, activating starts it again through playOnAwake, and destroying
  // the object stops it once more.
  EXPECT_EQ(Calls(d.sound), (Lines{"stop", "play sounds/half.wav 1 loop", "stop"}));
}

TEST_F(SoundPlayerTest, ADisabledPlayerStaysSilentAndSaysSo) {
  player->SetEnabled(false);
  player->Play();
  player->PlayOneShot(player->clip);
  EXPECT_TRUE(d.sound.calls.empty());
  EXPECT_FALSE(player->isPlaying());
  // One message for the refused Play and one for the refused PlayOneShot.
  EXPECT_EQ(d.log.Count("Radio: a disabled SoundPlayer cannot play"), 2);
}

TEST(SoundAssetsTest, LengthComesFromTheHeaderAndBrokenFilesStaySilent) {
  TempAssets files;
  LogCapture log;
  // The rate differs from WriteWav's default on purpose: 2 s at 22050 is 44100 samples, which
  // would come out as about 5.5 s if read at 8000.
  files.WriteWav("sounds/long.wav", 2.0f, 22050);
  // This text and the Ogg one below start with the right four letters, so a check of those alone
  // would accept them.
  files.Write("sounds/noise.wav", "RIFF this is not a sound");
  std::ifstream ogg(std::string(PLAYHOUSE_SOURCE_DIR) + "/tests/media/data/beep.ogg", std::ios::binary);
  files.Write("sounds/beep.ogg", std::string(std::istreambuf_iterator<char>(ogg), {}));
  files.Write("sounds/noise.ogg", "OggS but nothing after");

  EXPECT_FLOAT_EQ(Assets::Sound("sounds/long.wav")->length, 2.0f);
  EXPECT_NEAR(Assets::Sound("sounds/beep.ogg")->length, 1.5f, 0.001f);
  EXPECT_FALSE(Assets::Sound("sounds/beep.ogg")->missing);
  for (const char* broken : {"sounds/noise.wav", "sounds/noise.ogg", "sounds/none.wav"}) {
    SCOPED_TRACE(broken);
    EXPECT_TRUE(Assets::Sound(broken)->missing);
    Assets::Sound(broken);  // cached: warned about once
    EXPECT_EQ(LinesWith(log, broken), 1);
  }
}

// A file name past what the file system takes once threw out of the lookup; now it is a missing asset,
// and the warning quotes only the start of it.
TEST(SoundAssetsTest, NamesLongerThanAFileNameAreMissingAssets) {
  TempAssets files;
  LogCapture log;
  // Common file systems allow 255 bytes in a name, so 300 is already too long; the 100,000 below
  // also exceeds the usual limit for a whole path.
  std::string name(300, 'n');
  EXPECT_TRUE(Assets::Sound("sounds/" + name + ".wav")->missing);
  EXPECT_TRUE(Assets::Sound("sounds/" + std::string(100000, 'n') + ".ogg")->missing);
  EXPECT_TRUE(Assets::Sprite("sprites/" + name + ".svg")->placeholder);
  EXPECT_TRUE(Assets::Animation(name)->missing);
  ASSERT_EQ(log.Lines().size(), 4u);
  for (const LogLine& line : log.Lines()) {
    EXPECT_EQ(line.level, LogLevel::Warning);
    // A 300-character name could fit in under 400 characters uncut, so the mark left by the
    // shortening is looked for as well.
    EXPECT_LT(line.text.size(), 400u) << line.text;
    EXPECT_NE(line.text.find("... ("), std::string::npos) << line.text;
  }
}

}  // namespace
}  // namespace ph::test
