// Display tree behaviour: parenting, transforms, bounds, hit tests and removal.
#include "display.h"

#include <algorithm>

#include "engine.h"

namespace eng {

// Implements a tree in which groups share ownership of their children, while each child has a
// plain pointer back to its parent; insert and detach change both together. Removal detaches an
// object, then marks it and everything below it. Each object maps its local frame to its parent's,
// and contentTransform chains these maps up to the root for bounds and hit tests. The factories
// build objects and insert them when a parent is given.
DisplayObject::~DisplayObject() = default;

bool DisplayObject::isGroup() const { return dynamic_cast<const Group*>(this) != nullptr; }

void DisplayObject::setReferencePoint(RefPoint rp) {
  if (rp == refPoint_) return;
  auto* self = dynamic_cast<SizedObject*>(this);
  // Without a width and height there is no corner to move to, so only the choice is recorded.
  if (!self) {
    refPoint_ = rp;
    return;
  }
  // The local point that becomes the new reference, in the current local frame.
  Vec2 local = rp == RefPoint::TopLeft ? Vec2{-self->width / 2, -self->height / 2}
                                       : Vec2{self->width / 2, self->height / 2};
  // Must run before refPoint_ changes. An unrotated, unscaled 100 x 40 object centred at (50, 20)
  // has its corner at (0, 0), so x and y become 0 and it does not move.
  Vec2 p = localTransform().apply(local);
  refPoint_ = rp;
  x = p.x;
  y = p.y;
}

void DisplayObject::removeSelf() {
  // The parent may hold the last reference: keep this alive until marked.
  DisplayPtr keep = parent_ ? parent_->detach(this) : nullptr;
  markRemoved();
}

void DisplayObject::markRemoved() {
  // A repeated call stops here, so the attachment hears of the removal once.
  if (removed_) return;
  removed_ = true;
  touch_ = nullptr;
  if (attachment_) {
    auto a = std::move(attachment_);
    a->onDisplayRemoved();
  }
  if (auto* g = dynamic_cast<Group*>(this)) {
    // Children are marked but not detached, so a removed group still lists them.
    auto kids = g->children();  // copy: children may drop out while we walk
    for (auto& k : kids) k->markRemoved();
  }
}

Affine DisplayObject::localTransform() const {
  // The rightmost map applies first: scale, then rotation, then the move to x and y in the
  // parent's frame.
  return Affine::translate(x, y) * Affine::rotate(rotation) * Affine::scale(xScale, yScale);
}

Affine DisplayObject::contentTransform() const {
  Affine m = localTransform();
  for (const Group* p = parent_; p; p = p->parent()) m = p->localTransform() * m;
  return m;
}

Bounds DisplayObject::contentBounds() const { return contentTransform().mapBounds(localBounds()); }

bool DisplayObject::hitTest(Vec2 content) const {
  // Testing in the local frame keeps a rotated object's true outline, where contentBounds would
  // give the larger box around it.
  Vec2 local = contentTransform().inverse().apply(content);
  return localBounds().contains(local);
}

bool CircleShape::hitTest(Vec2 content) const {
  Vec2 local = contentTransform().inverse().apply(content);
  // The radius is in local units, so an unevenly scaled circle is tested as an ellipse.
  return local.x * local.x + local.y * local.y <= radius * radius;
}

Bounds SizedObject::localBounds() const {
  if (refPoint_ == RefPoint::TopLeft) return {0, 0, width, height};
  return {-width / 2, -height / 2, width / 2, height / 2};
}

// ---- Group ----

void Group::insert(const DisplayPtr& obj) { insert(children_.size(), obj); }

void Group::insert(size_t index, const DisplayPtr& obj) {
  if (!obj || obj.get() == this) return;
  // Detaching may drop the old parent's reference, and obj may even refer to that very slot, so a
  // copy is held.
  DisplayPtr keep = obj;
  if (keep->parent_) keep->parent_->detach(keep.get());
  // Clamped after the detach, which shortens the list when the child was already here: of three
  // children, one moved to index 3 lands at 2, the end.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<long>(index), keep);
  keep->parent_ = this;
}

void Group::toFront(DisplayObject* child) {
  int i = indexOf(child);
  if (i < 0) return;
  // Keeps the child alive between the erase and the push.
  DisplayPtr keep = children_[static_cast<size_t>(i)];
  children_.erase(children_.begin() + i);
  children_.push_back(keep);
}

DisplayPtr Group::detach(DisplayObject* child) {
  int i = indexOf(child);
  if (i < 0) return nullptr;
  DisplayPtr keep = children_[static_cast<size_t>(i)];
  children_.erase(children_.begin() + i);
  keep->parent_ = nullptr;
  return keep;
}

void Group::remove(DisplayObject* child) {
  // Without this check, an object from another group would be removed from its real parent.
  if (indexOf(child) < 0) return;
  child->removeSelf();
}

// Each removeSelf detaches the last child, which is what shortens the list and ends the loop.
void Group::removeAll() {
  while (!children_.empty()) children_.back()->removeSelf();
}

int Group::indexOf(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

void Group::setReferencePoint(RefPoint rp) {
  if (rp == refPoint_) return;
  Bounds b = localBounds();
  // An empty group has no corner and uses its origin. The corner is taken once, so children added
  // later do not shift it.
  Vec2 ref = rp == RefPoint::TopLeft && !b.empty() ? Vec2{b.xMin, b.yMin} : Vec2{0, 0};
  // The new reference point (in child coordinates) keeps its place in the parent.
  Vec2 p = localTransform().apply(ref);
  // With children starting at (30, 10) in a group at (100, 100), x and y become (130, 110) and the
  // offset (30, 10), so nothing moves on screen.
  offset_ = ref;
  refPoint_ = rp;
  x = p.x;
  y = p.y;
}

Affine Group::localTransform() const {
  // Moves the reference point to the origin first, so the group scales and turns about it.
  return DisplayObject::localTransform() * Affine::translate(-offset_.x, -offset_.y);
}

// In child coordinates: the frame that localTransform() maps from.
Bounds Group::localBounds() const {
  Bounds out;
  // Invisible children count towards the bounds too.
  for (auto& c : children_) out.add(c->localTransform().mapBounds(c->localBounds()));
  return out;
}

bool Group::hitTest(Vec2 content) const {
  // Gaps between children miss, and a hidden child still counts when it is hitTestable.
  for (auto& c : children_)
    if ((c->visible || c->hitTestable) && c->hitTest(content)) return true;
  return false;
}

// ---- factories ----

Measure roughMeasure() {
  return {[](const std::string&) {
            return Vec2{0, 0};
          },
          [](const std::string&, double size, const std::string& text) {
            return Vec2{0.5 * size * static_cast<double>(text.size()), size};
          }};
}

namespace {
template <typename T>
std::shared_ptr<T> adopt(Group* parent, std::shared_ptr<T> obj) {
  // With no parent, the returned pointer is the object's only owner.
  if (parent) parent->insert(obj);
  return obj;
}
}  // namespace

GroupPtr newGroup(Group* parent) { return adopt(parent, std::make_shared<Group>()); }

std::shared_ptr<Image> newImage(Engine& engine, Group* parent, const std::string& file) {
  Vec2 sz = engine.measure().imageSize(file);
  return newImageRect(parent, file, sz.x, sz.y);
}

std::shared_ptr<Image> newImage(Engine& engine, Group* parent, const std::string& file, double left,
                                double top) {
  Vec2 sz = engine.measure().imageSize(file);
  return newImageRect(parent, file, sz.x, sz.y, left, top);
}

std::shared_ptr<Image> newImageRect(Group* parent, const std::string& file, double w, double h) {
  return newImageRect(parent, file, w, h, 0, 0);
}

std::shared_ptr<Image> newImageRect(Group* parent, const std::string& file, double w, double h, double left,
                                    double top) {
  auto img = std::make_shared<Image>();
  img->file = file;
  img->width = w;
  img->height = h;
  // x and y hold the centre: left 10 and width 40 give 30.
  img->x = left + w / 2;
  img->y = top + h / 2;
  return adopt(parent, img);
}

std::shared_ptr<RectShape> newRect(Group* parent, double left, double top, double w, double h) {
  auto r = std::make_shared<RectShape>();
  r->width = w;
  r->height = h;
  r->x = left + w / 2;
  r->y = top + h / 2;
  return adopt(parent, r);
}

std::shared_ptr<CircleShape> newCircle(Group* parent, double cx, double cy, double r) {
  auto c = std::make_shared<CircleShape>();
  c->radius = r;
  c->x = cx;
  c->y = cy;
  return adopt(parent, c);
}

std::shared_ptr<Text> newText(Engine& engine, Group* parent, const std::string& text, double left, double top,
                              const std::string& font, double size) {
  auto t = std::make_shared<Text>(engine.sharedMeasure());
  t->setFont(font, size);
  t->setText(text);
  t->x = left + t->width / 2;
  t->y = top + t->height / 2;
  return adopt(parent, t);
}

void Text::setText(const std::string& t) {
  text_ = t;
  measure();
}

void Text::setFont(const std::string& font, double size) {
  font_ = font;
  size_ = size;
  measure();
}

void Text::measure() {
  // Keep the reference point fixed: a centred text stays centred.
  Vec2 sz = measure_ ? measure_->textSize(font_, size_, text_) : Vec2{};
  width = sz.x;
  height = sz.y;
}

}  // namespace eng
