// The state dump: everything a headless run can check, as one JSON object.
//
//   scene     name of the scene most recently asked for (null before the first)
//   time_ms   engine clock
//   tree      the stage and everything below it; each node:
//               kind ("group", "image", "rect", "circle", "text", ...), image (file),
//               text, x, y, rotation, xScale, yScale, alpha, visible,
//               bounds {xMin, yMin, xMax, yMax} in content units,
//               type, myName, name, id (where set), children (bottom first)
//   timers    number of pending timers
//   sounds    {loaded: [names], plays: {name: count}, masterVolume, volume}
//   alert     {title, message, buttons} of the open alert, or null
//   log       console lines so far
//   ads       {mode, initOrder, keys, requests, showOptions, shown, showing,
//             lastEvents}; showOptions holds, per network, the options of its last
//             show call (the fall-back's carries backButtonDisabled), or null
// Services add their own keys (bodies, particles, store, rating, ...).
#pragma once

#include <nlohmann/json.hpp>

#include "display.h"

namespace eng {

nlohmann::json dumpNode(const DisplayObject& obj);

}  // namespace eng
