// Image buttons, hot spots and labels.
#include "widgets.h"

#include "engine.h"

namespace eng {

ImageButton::ImageButton(Engine& engine, ButtonSpec spec)
    : router_(engine.touches()), spec_(std::move(spec)) {
  id = spec_.id;
  double w = spec_.width, h = spec_.height;
  default_ = newImageRect(this, spec_.defaultFile, w, h, -w / 2, -h / 2);
  over_ =
      newImageRect(this, spec_.overFile.empty() ? spec_.defaultFile : spec_.overFile, w, h, -w / 2, -h / 2);
  over_->visible = false;
  if (!spec_.label.empty()) {
    label_ = newText(engine, this, spec_.label, 0, 0, spec_.font, spec_.fontSize);
    label_->x = 0;
    label_->y = 0;
    label_->color = spec_.labelColor;
  }
  setTouchListener([this](const TouchEvent& ev) { return onTouchEvent(ev); });
}

bool ImageButton::inside(const TouchEvent& ev) const { return contentBounds().contains({ev.x, ev.y}); }

void ImageButton::showPressed(bool p) {
  over_->visible = p;
  default_->visible = !p;
}

bool ImageButton::onTouchEvent(const TouchEvent& ev) {
  // Keep this object alive through callbacks that may remove it.
  auto keep = shared_from_this();
  if (spec_.onTouch) spec_.onTouch(ev);
  // onTouch may have removed the button; stop here before it takes focus or reports a press.
  if (removed()) return true;
  ButtonEvent be{"", spec_.id, &ev};
  switch (ev.phase) {
    case TouchPhase::Began:
      activeTouch_ = ev.id;
      router_.setFocus(this, ev.id);
      showPressed(true);
      be.phase = "press";
      if (spec_.onEvent) spec_.onEvent(be);
      break;
    case TouchPhase::Moved:
      // Moves of a finger other than the one that last began here leave the images alone.
      if (activeTouch_ == ev.id) showPressed(inside(ev));
      break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: {
      bool wasActive = activeTouch_ == ev.id;
      // Worked out before activeTouch_ is reset below, as the reset would lose which touch was
      // pressing.
      bool released = wasActive && ev.phase == TouchPhase::Ended && inside(ev);
      activeTouch_ = -1;
      router_.setFocus(nullptr, ev.id);
      showPressed(false);
      if (released) {
        be.phase = "release";
        if (spec_.onEvent) spec_.onEvent(be);
        // onEvent may itself remove the button, and then onRelease is skipped.
        if (!removed() && spec_.onRelease) spec_.onRelease(be);
      }
      break;
    }
  }
  return true;
}

std::shared_ptr<ImageButton> newButton(Engine& engine, Group* parent, ButtonSpec spec) {
  auto b = std::make_shared<ImageButton>(engine, std::move(spec));
  if (parent) parent->insert(b);
  return b;
}

Label::Label(Engine& engine, const std::string& text, Bounds bounds, const std::string& font, double size,
             Color color, Align align)
    : bounds_(bounds), align_(align) {
  text_ = newText(engine, this, text, 0, 0, font, size);
  text_->color = color;
  place();
}

void Label::setText(const std::string& text) {
  text_->setText(text);
  place();
}

void Label::place() {
  double w = text_->width, h = text_->height;
  double left = bounds_.xMin;
  if (align_ == Align::Center) left = (bounds_.xMin + bounds_.xMax) / 2 - w / 2;
  if (align_ == Align::Right) left = bounds_.xMax - w;
  // x is the text's middle, hence the added half width: in bounds 0 to 200, a text 50 wide gets x
  // = 25 on the left, 100 centred and 175 on the right.
  text_->x = left + w / 2;
  text_->y = bounds_.yMin + h / 2;
}

std::shared_ptr<Label> newLabel(Engine& engine, Group* parent, const std::string& text, double left,
                                double top, double width, double height, const std::string& font, double size,
                                Color color, Align align) {
  auto l = std::make_shared<Label>(engine, text, Bounds{left, top, left + width, top + height}, font, size,
                                   color, align);
  if (parent) parent->insert(l);
  return l;
}

}  // namespace eng
