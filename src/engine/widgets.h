// The button and label kit.
//
// Image button, as a touch goes through it:
//   began on the button   pressed image shown, focus taken, "press" reported
//   moved                 pressed image shown only while the touch is inside the bounds
//   ended inside          normal image back, "release" reported
//   ended outside         normal image back, nothing reported
//   cancelled             normal image back, nothing reported
// Every phase that reaches a button is consumed; a hidden button takes no touches
// (unless hitTestable, as hot spots are).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "display.h"
#include "input.h"

namespace eng {

class Engine;

struct ButtonEvent {
  std::string phase;  // "press" or "release"
  std::string id;
  const TouchEvent* touch = nullptr;
};

struct ButtonSpec {
  std::string id;
  std::string defaultFile, overFile;  // normal and pressed image
  double width = 0, height = 0;       // both images are drawn at this size
  std::string label;                  // empty: no label
  std::string font;                   // the label's; empty: a bold sans-serif
  double fontSize = 24;
  Color labelColor{255, 255, 255, 255};
  std::function<void(const ButtonEvent&)> onEvent;
  std::function<void(const ButtonEvent&)> onRelease;
  // Raw phases as they reach the button (hot spots act on began and ended).
  std::function<void(const TouchEvent&)> onTouch;
};

class ImageButton : public Group {
 public:
  // Takes its touches through the engine's router; its label measures with the
  // engine's fonts.
  ImageButton(Engine& engine, ButtonSpec spec);
  const std::string& buttonId() const { return spec_.id; }
  bool pressed() const { return over_ && over_->visible; }
  const std::shared_ptr<Image>& normalImage() const { return default_; }
  const std::shared_ptr<Image>& pressedImage() const { return over_; }
  const std::shared_ptr<Text>& labelText() const { return label_; }

 private:
  bool onTouchEvent(const TouchEvent& ev);
  bool inside(const TouchEvent& ev) const;
  void showPressed(bool p);

  TouchRouter& router_;
  ButtonSpec spec_;
  std::shared_ptr<Image> default_, over_;
  std::shared_ptr<Text> label_;
  int activeTouch_ = -1;
};

std::shared_ptr<ImageButton> newButton(Engine& engine, Group* parent, ButtonSpec spec);

enum class Align { Left, Center, Right };

// A text label inside bounds: its text's top edge sits on the bounds' top and it is
// placed across by the alignment; the bounds' height plays no part. The label is a
// group, so setting x, y moves the whole label.
class Label : public Group {
 public:
  Label(Engine& engine, const std::string& text, Bounds bounds, const std::string& font, double size,
        Color color, Align align);
  void setText(const std::string& text);
  const std::string& text() const { return text_->text(); }
  const std::shared_ptr<Text>& textObject() const { return text_; }

 private:
  void place();
  std::shared_ptr<Text> text_;
  Bounds bounds_;
  Align align_;
};

// bounds: left, top, width, height given as a Bounds of (left, top, left+w, top+h).
std::shared_ptr<Label> newLabel(Engine& engine, Group* parent, const std::string& text, double left,
                                double top, double width, double height, const std::string& font, double size,
                                Color color, Align align);

}  // namespace eng
