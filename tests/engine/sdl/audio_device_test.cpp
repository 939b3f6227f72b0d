// The audio service playing through SDL_mixer (SDL's dummy driver in the test runs).
#include "engine/audio_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace {

TEST(Audio, EverySoundFreesItsChunkOnceWhicheverWayItGoes) {
  auto audio = std::make_unique<eng::Audio>();
  audio->setSoundDir(std::string(PLINKAROO_TEST_ASSETS) + "/sounds");
  eng::BackgroundWork background;
  audio->attach(eng::openAudioDevice(background.quiet()));  // the dummy driver in the test runs
  if (!audio->deviceOpen()) GTEST_SKIP() << "no audio device, not even SDL's dummy one";
  const int before = eng::Audio::liveChunks();

  {  // dropped without a release, while it plays
    auto s = audio->load("shot.wav");
    ASSERT_NE(s->chunk, nullptr);
    EXPECT_EQ(eng::Audio::liveChunks(), before + 1);
    audio->play(s, -1);
  }
  EXPECT_EQ(eng::Audio::liveChunks(), before);

  auto released = audio->load("shot.wav");
  auto copy = released;  // someone else still holds it
  audio->release(released);
  EXPECT_EQ(eng::Audio::liveChunks(), before);
  EXPECT_EQ(copy->chunk, nullptr);
  copy.reset();  // nothing left to free
  EXPECT_EQ(eng::Audio::liveChunks(), before);

  auto outlives = audio->load("explosion.wav");
  EXPECT_EQ(eng::Audio::liveChunks(), before + 1);
  audio.reset();  // closing the device frees what is still loaded
  EXPECT_EQ(eng::Audio::liveChunks(), before);
  EXPECT_EQ(outlives->chunk, nullptr);
}

// The window opens the device only after the first frame, when the first scene
// has already loaded its sounds. A sound dropped without a release frees its
// data too (the sanitizer build's leak check sees it otherwise).
TEST(Audio, SoundsLoadedBeforeTheDeviceOpensPlayOnceItIsOpen) {
  eng::Audio audio;
  audio.setSoundDir(std::string(PLINKAROO_TEST_ASSETS) + "/sounds");
  auto early = audio.load("buttonpress.wav");
  auto released = audio.load("shot.wav");
  auto releasedCopy = released;
  audio.release(released);
  ASSERT_EQ(early->chunk, nullptr);
  eng::BackgroundWork background;
  audio.attach(eng::openAudioDevice(background.quiet()));
  ASSERT_TRUE(audio.deviceOpen()) << "needs SDL_AUDIODRIVER=dummy at least";
  EXPECT_NE(early->chunk, nullptr);
  EXPECT_GE(audio.play(early), 0);
  EXPECT_EQ(releasedCopy->chunk, nullptr);                   // a released sound stays released
  EXPECT_NE(audio.load("balloonpop1.wav")->chunk, nullptr);  // dropped at once
  early.reset();
  EXPECT_TRUE(audio.loadedNames().empty());
}

}  // namespace
