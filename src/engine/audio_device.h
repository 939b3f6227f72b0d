// The sound device on SDL_mixer.
#pragma once

#include <memory>

#include "audio.h"
#include "background.h"

namespace eng {

// Opens the host's sound device, else SDL's dummy driver; null (running silent)
// when neither opens. Both failures are told on standard error. The sound server
// may be started by a fork, so it opens only inside a quiet scope of the engine's
// background work (no thread of ours runs then); the scope is the proof.
std::unique_ptr<AudioDevice> openAudioDevice(const BackgroundWork::Quiet& noThreadsOfOurs);

}  // namespace eng
