// The sound device on SDL_mixer.
#pragma once

#include <memory>

#include "audio.h"

namespace eng {

// Opens the host's sound device, else SDL's dummy driver; null (running silent)
// when neither opens. Both failures are told on standard error.
std::unique_ptr<AudioDevice> openAudioDevice();

}  // namespace eng
