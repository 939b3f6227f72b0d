// Builds the state dump.
#include "dump.h"

#include "engine.h"
#include "log.h"

namespace eng {

// Turns the display tree and the engine's services into JSON. Engine::dump reads the services one
// by one and hands the stage to dumpNode, which calls itself for each child of a group. Sections
// that services registered are written last.
nlohmann::json dumpNode(const DisplayObject& obj) {
  nlohmann::json n;
  n["kind"] = obj.kind();
  if (auto* img = dynamic_cast<const Image*>(&obj)) n["image"] = img->file;
  if (auto* t = dynamic_cast<const Text*>(&obj)) n["text"] = t->text();
  n["x"] = obj.x;
  n["y"] = obj.y;
  n["rotation"] = obj.rotation;
  n["xScale"] = obj.xScale;
  n["yScale"] = obj.yScale;
  n["alpha"] = obj.alpha;
  n["visible"] = obj.visible;
  Bounds b = obj.contentBounds();
  // Empty bounds become null, so a reader has to test for that before using xMin and the rest.
  if (b.empty())
    n["bounds"] = nullptr;
  else
    n["bounds"] = {{"xMin", b.xMin}, {"yMin", b.yMin}, {"xMax", b.xMax}, {"yMax", b.yMax}};
  if (!obj.type.empty()) n["type"] = obj.type;
  if (!obj.myName.empty()) n["myName"] = obj.myName;
  if (!obj.name.empty()) n["name"] = obj.name;
  if (!obj.id.empty()) n["id"] = obj.id;
  if (auto* g = dynamic_cast<const Group*>(&obj)) {
    // Starts as an explicit array, so a group without children gives [] and not null.
    auto kids = nlohmann::json::array();
    for (auto& c : g->children()) kids.push_back(dumpNode(*c));
    n["children"] = kids;
  }
  return n;
}

nlohmann::json Engine::dump() {
  nlohmann::json d;
  auto req = scenes_->requested();
  d["scene"] = req ? nlohmann::json(*req) : nlohmann::json(nullptr);
  d["time_ms"] = now_;
  d["tree"] = dumpNode(*stage_);
  d["timers"] = timers_.pendingCount();
  nlohmann::json plays = nlohmann::json::object();
  for (auto& [name, count] : audio_.playCounts()) plays[name] = count;
  d["sounds"] = {{"loaded", audio_.loadedNames()},
                 {"plays", plays},
                 {"masterVolume", audio_.masterVolume()},
                 {"volume", audio_.volume()}};
  if (auto* a = alerts_.top())
    d["alert"] = {{"title", a->title}, {"message", a->message}, {"buttons", a->buttons}};
  else
    d["alert"] = nullptr;
  d["log"] = console().lines();
  // Runs last: a section whose key equals a built-in one, such as "log", replaces it. Lines these
  // functions write to the console miss this dump's log.
  for (auto& [key, fn] : dumpSections_) d[key] = fn();
  return d;
}

}  // namespace eng
