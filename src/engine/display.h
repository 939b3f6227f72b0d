// The display tree: groups, images, rectangles, circles and text, with the
// placement rules the game relies on (see content_area.h for the coordinate space).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry.h"

namespace eng {

class Engine;
class Group;
struct TouchEvent;

// Natural sizes of images and extents of text. Each engine has one (see
// Engine::measure); tests may put their own in its place.
struct Measure {
  std::function<Vec2(const std::string& file)> imageSize;
  std::function<Vec2(const std::string& font, double size, const std::string& text)> textSize;
};
// For an engine with no files to read: images measure 0 x 0, a text half its size
// wide per character and its size high.
Measure roughMeasure();

// What x and y of an object mean: its centre (the default) or its top-left corner.
// For a group, "centre" is the group's origin and "top-left" the top-left of its bounds.
enum class RefPoint { Center, TopLeft };

enum class BlendMode { Normal, Add };

// Something attached to a display object that must be released with it (a physics body).
class Attachment {
 public:
  virtual ~Attachment() = default;
  // The object left the display tree for good (removeSelf, or its group went).
  virtual void onDisplayRemoved() = 0;
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  virtual ~DisplayObject();

  virtual const char* kind() const = 0;

  // Transform: x, y place the reference point in the parent's coordinates.
  double x = 0, y = 0;
  double xScale = 1, yScale = 1;
  double rotation = 0;  // degrees, clockwise
  double alpha = 1;     // 0..1, multiplied down the tree
  bool visible = true;
  // Takes touches even while invisible (hot spots).
  bool hitTestable = false;
  BlendMode blend = BlendMode::Normal;

  // Free tags that scenes and collision handlers read.
  std::string type, myName, name, id;

  RefPoint refPoint() const { return refPoint_; }
  // Changes what x, y mean without moving the object on screen.
  virtual void setReferencePoint(RefPoint rp);

  Group* parent() const { return parent_; }
  // Removes the object from its parent and releases what is attached to it (its
  // body). Safe to call twice and from inside any callback.
  void removeSelf();
  bool removed() const { return removed_; }

  // Parent <- local.
  virtual Affine localTransform() const;
  // Content <- local, through every ancestor (the stage's own transform included).
  Affine contentTransform() const;
  // Bounds of the object's own drawing in its local coordinates.
  virtual Bounds localBounds() const = 0;
  Bounds contentBounds() const;
  double contentWidth() const { return contentBounds().width(); }
  double contentHeight() const { return contentBounds().height(); }

  // Touch: a listener returns true to take (consume) the touch.
  using TouchFn = std::function<bool(const TouchEvent&)>;
  void setTouchListener(TouchFn fn) { touch_ = std::move(fn); }
  const TouchFn& touchListener() const { return touch_; }
  // Whether a content-space point lies on what the object draws.
  virtual bool hitTest(Vec2 content) const;

  void setAttachment(std::unique_ptr<Attachment> a) { attachment_ = std::move(a); }
  Attachment* attachment() const { return attachment_.get(); }

  // Convenience for tests and the dump.
  bool isGroup() const;

 protected:
  RefPoint refPoint_ = RefPoint::Center;

 private:
  friend class Group;
  void markRemoved();
  Group* parent_ = nullptr;
  bool removed_ = false;
  TouchFn touch_;
  std::unique_ptr<Attachment> attachment_;
};

using DisplayPtr = std::shared_ptr<DisplayObject>;

class Group : public DisplayObject {
 public:
  const char* kind() const override { return "group"; }

  // Moves obj here (out of any other group) as the topmost child.
  void insert(const DisplayPtr& obj);
  // Inserts at a 0-based index (clamped), counted from the bottom.
  void insert(size_t index, const DisplayPtr& obj);
  void toFront(DisplayObject* child);
  // Detaches a child without releasing it (it can be inserted elsewhere).
  DisplayPtr detach(DisplayObject* child);
  // Removes and releases a child (same as child->removeSelf()).
  void remove(DisplayObject* child);
  void removeAll();

  size_t numChildren() const { return children_.size(); }
  const DisplayPtr& child(size_t i) const { return children_.at(i); }
  const std::vector<DisplayPtr>& children() const { return children_; }
  int indexOf(const DisplayObject* child) const;

  void setReferencePoint(RefPoint rp) override;
  Affine localTransform() const override;
  Bounds localBounds() const override;  // children's bounds in the group's coordinates
  bool hitTest(Vec2 content) const override;

 private:
  std::vector<DisplayPtr> children_;
  Vec2 offset_;  // child-space point that sits at (x, y)
};

using GroupPtr = std::shared_ptr<Group>;

// A leaf with a width and a height, drawn around its reference point.
class SizedObject : public DisplayObject {
 public:
  double width = 0, height = 0;
  Bounds localBounds() const override;
};

class Image : public SizedObject {
 public:
  const char* kind() const override { return "image"; }
  std::string file;
  // Multiplies the picture's colours; white leaves it as it is.
  Color tint{255, 255, 255, 255};
};

class RectShape : public SizedObject {
 public:
  const char* kind() const override { return "rect"; }
  Color fill{255, 255, 255, 255};
  bool hasFill = true;
};

class CircleShape : public DisplayObject {
 public:
  const char* kind() const override { return "circle"; }
  double radius = 0;
  Color fill{255, 255, 255, 255};
  bool hasFill = true;
  Bounds localBounds() const override { return {-radius, -radius, radius, radius}; }
  bool hitTest(Vec2 content) const override;
};

class Text : public SizedObject {
 public:
  // Measured with m now and whenever the text or font changes.
  explicit Text(std::shared_ptr<const Measure> m) : measure_(std::move(m)) {}
  const char* kind() const override { return "text"; }
  // Replaces the text and re-measures; the reference point stays where it is.
  void setText(const std::string& t);
  void setFont(const std::string& font, double size);
  const std::string& text() const { return text_; }
  const std::string& font() const { return font_; }
  double fontSize() const { return size_; }
  Color color{255, 255, 255, 255};

 private:
  void measure();
  std::shared_ptr<const Measure> measure_;
  std::string text_, font_;
  double size_ = 12;
};

// Factories with the game's placement rules: created with a position, an image or
// rectangle is placed by its top-left corner; without one, an image's top-left sits
// at the parent's origin; a circle is placed by its centre. Parent may be null.
// Images at their natural size and texts take it from the engine's measure.
GroupPtr newGroup(Group* parent);
std::shared_ptr<Image> newImage(Engine& engine, Group* parent, const std::string& file);
std::shared_ptr<Image> newImage(Engine& engine, Group* parent, const std::string& file, double left,
                                double top);
std::shared_ptr<Image> newImageRect(Group* parent, const std::string& file, double w, double h);
std::shared_ptr<Image> newImageRect(Group* parent, const std::string& file, double w, double h, double left,
                                    double top);
std::shared_ptr<RectShape> newRect(Group* parent, double left, double top, double w, double h);
std::shared_ptr<CircleShape> newCircle(Group* parent, double cx, double cy, double r);
std::shared_ptr<Text> newText(Engine& engine, Group* parent, const std::string& text, double left, double top,
                              const std::string& font, double size);

}  // namespace eng
