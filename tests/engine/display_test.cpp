// Placement rules and bounds of the display tree.
#include "engine/display.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

using eng::Bounds;

// Corners come as left, top, right, bottom, the same order as the fields of Bounds. The tolerance
// absorbs rounding: the cosine of 90 degrees, for one, is not exactly zero in doubles.
void expectBounds(const Bounds& b, double x0, double y0, double x1, double y1) {
  EXPECT_NEAR(b.xMin, x0, 1e-6);
  EXPECT_NEAR(b.yMin, y0, 1e-6);
  EXPECT_NEAR(b.xMax, x1, 1e-6);
  EXPECT_NEAR(b.yMax, y1, 1e-6);
}

// One row of the placement table. make builds its objects under the group it is given and returns
// the one to be measured, which may sit several levels down; expected holds that object's edges as
// left, top, right, bottom.
struct PlacementCase {
  const char* what;
  std::function<eng::DisplayPtr(eng::Group*)> make;
  Bounds expected;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

// The root has no position, turn or scale of its own, so the bounds come from what make set up. It
// stays in a local until the check is done because the objects hang below it.
TEST_P(Placement, ContentBoundsFollowTheRule) {
  auto root = eng::newGroup(nullptr);
  auto obj = GetParam().make(root.get());
  const Bounds& e = GetParam().expected;
  expectBounds(obj->contentBounds(), e.xMin, e.yMin, e.xMax, e.yMax);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Placement,
    ::testing::Values(PlacementCase{"rect created with a position: top-left corner",
                                    [](eng::Group* g) { return eng::newRect(g, 10, 20, 100, 50); },
                                    {10, 20, 110, 70}},
                      PlacementCase{"image without a position: top-left at the parent's origin",
                                    [](eng::Group* g) { return eng::newImageRect(g, "a.png", 40, 30); },
                                    {0, 0, 40, 30}},
                      PlacementCase{"position set later places the centre",
                                    [](eng::Group* g) {
                                      auto r = eng::newRect(g, 0, 0, 100, 50);
                                      // Assigning x and y after creation moves the centre, not the
                                      // corner given to newRect. Half of 100 by 50 is 50 by 25, so
                                      // the box runs from 200 - 50 = 150 to 250 across and from
                                      // 100 - 25 = 75 to 125 down.
                                      r->x = 200;
                                      r->y = 100;
                                      return r;
                                    },
                                    {150, 75, 250, 125}},
                      PlacementCase{"top-left reference point: position places the corner",
                                    [](eng::Group* g) {
                                      auto r = eng::newRect(g, 0, 0, 100, 50);
                                      // This has to come before x and y are set. Changing the
                                      // reference point leaves an object where it is, so doing it
                                      // last would keep the centred box at 150, 75 instead of
                                      // putting the corner at 200, 100.
                                      r->setReferencePoint(eng::RefPoint::TopLeft);
                                      r->x = 200;
                                      r->y = 100;
                                      return r;
                                    },
                                    {200, 100, 300, 150}},
                      PlacementCase{"circle by its centre",
                                    [](eng::Group* g) { return eng::newCircle(g, 50, 60, 10); },
                                    {40, 50, 60, 70}},
                      PlacementCase{"group position is its origin",
                                    [](eng::Group* g) {
                                      auto grp = eng::newGroup(g);
                                      eng::newRect(grp.get(), 10, 10, 20, 20);
                                      // A group is not centred on its content as a rectangle is:
                                      // the child's own offset is added to the position, so 10 to
                                      // 30 becomes 110 to 130 across and 210 to 230 down.
                                      grp->x = 100;
                                      grp->y = 200;
                                      return grp;
                                    },
                                    {110, 210, 130, 230}},
                      PlacementCase{"group turns about its origin",
                                    [](eng::Group* g) {
                                      auto grp = eng::newGroup(g);
                                      eng::newRect(grp.get(), 0, 0, 20, 10);
                                      // The corner at 20, 0 goes to 0, 20 and the one at 0, 10
                                      // goes to -10, 0, which is why the box ends up left of the
                                      // origin.
                                      grp->rotation = 90;  // clockwise: +x goes to +y
                                      return grp;
                                    },
                                    {-10, 0, 0, 20}},
                      PlacementCase{"group scales about its origin",
                                    [](eng::Group* g) {
                                      auto grp = eng::newGroup(g);
                                      eng::newRect(grp.get(), 10, 10, 10, 10);
                                      // Scale multiplies the child's offset as well as its size:
                                      // 10 to 20 becomes 20 to 40 across and 30 to 60 down.
                                      grp->xScale = 2;
                                      grp->yScale = 3;
                                      return grp;
                                    },
                                    {20, 30, 40, 60}},
                      PlacementCase{"a group's top-left reference point places its bounds' corner",
                                    [](eng::Group* g) {
                                      auto grp = eng::newGroup(g);
                                      eng::newRect(grp.get(), -30, -10, 60, 20);
                                      // The child spans -30 to 30 and -10 to 10, so its corner at
                                      // -30, -10 is what lands on 100, 50. With the group's
                                      // default origin placement the same position would give 70,
                                      // 40 to 130, 60.
                                      grp->setReferencePoint(eng::RefPoint::TopLeft);
                                      grp->x = 100;
                                      grp->y = 50;
                                      return grp;
                                    },
                                    {100, 50, 160, 70}},
                      PlacementCase{"nested: child of a moved, scaled group",
                                    [](eng::Group* g) {
                                      auto outer = eng::newGroup(g);
                                      outer->x = 10;
                                      auto inner = eng::newGroup(outer.get());
                                      // Transforms apply from the inside out. The rectangle's 20
                                      // to 60 is halved to 10 to 30, then outer adds 10 across
                                      // only, giving 20 to 40 by 10 to 30. The local handles to
                                      // outer and inner end with the lambda, so the tree itself
                                      // has to keep both groups alive.
                                      inner->xScale = inner->yScale = 0.5;
                                      return eng::newRect(inner.get(), 20, 20, 40, 40);
                                    },
                                    {20, 10, 40, 30}}));

TEST(ReferencePoint, ChangingItKeepsTheObjectInPlace) {
  auto r = eng::newRect(nullptr, 10, 20, 100, 50);
  // The turn makes the case harder: the offset from centre to corner turns with the object, so
  // correcting x and y by a plain -50 and -25 would shift the box.
  r->rotation = 30;
  Bounds before = r->contentBounds();
  r->setReferencePoint(eng::RefPoint::TopLeft);
  Bounds after = r->contentBounds();
  expectBounds(after, before.xMin, before.yMin, before.xMax, before.yMax);
}

TEST(Tree, InsertMovesBetweenGroupsAndToFrontReorders) {
  auto a = eng::newGroup(nullptr), b = eng::newGroup(nullptr);
  auto r1 = eng::newRect(a.get(), 0, 0, 1, 1);
  auto r2 = eng::newRect(a.get(), 0, 0, 1, 1);
  auto r3 = eng::newRect(a.get(), 0, 0, 1, 1);
  // Children are kept back to front, so moving r1 to the front puts it last: r2, r3, r1.
  a->toFront(r1.get());
  EXPECT_EQ(a->child(2), r1);
  // Inserting an object that already has a parent takes it out of that parent first; a is left
  // with r3 and r1.
  b->insert(r2);
  EXPECT_EQ(a->numChildren(), 2u);
  EXPECT_EQ(r2->parent(), b.get());
  // The index form puts r2 ahead of the existing children instead of at the end, and b must be
  // empty again afterwards.
  a->insert(0, r2);
  EXPECT_EQ(a->child(0), r2);
  EXPECT_EQ(b->numChildren(), 0u);
}

// Counts release calls through a borrowed pointer, so the counter has to outlive the tree that
// owns the attachment. The test declares its counter before the root for that reason.
struct CountingAttachment : eng::Attachment {
  int* count;
  explicit CountingAttachment(int* c) : count(c) {}
  void onDisplayRemoved() override { ++*count; }
};

TEST(Tree, RemovingAGroupReleasesEveryAttachmentBelowItOnce) {
  int released = 0;
  auto root = eng::newGroup(nullptr);
  auto scene = eng::newGroup(root.get());
  auto inner = eng::newGroup(scene.get());
  auto r1 = eng::newRect(scene.get(), 0, 0, 1, 1);
  auto r2 = eng::newRect(inner.get(), 0, 0, 1, 1);
  r1->setAttachment(std::make_unique<CountingAttachment>(&released));
  r2->setAttachment(std::make_unique<CountingAttachment>(&released));
  // One call on scene has to reach both r1 directly below it and r2 one group deeper, which makes
  // the count 2.
  scene->removeSelf();
  // Repeated removal, of the group or of an object that went with it, must not release again. The
  // local handles keep the objects alive, so these calls are still valid.
  scene->removeSelf();
  r2->removeSelf();
  EXPECT_EQ(released, 2);
  EXPECT_TRUE(r2->removed());
  EXPECT_EQ(root->numChildren(), 0u);
}

TEST(Text, ReplacingTextKeepsTheCentre) {
  eng::Engine e{eng::EngineOptions{}};
  auto t = eng::newText(e, nullptr, "ab", 0, 0, "Helvetica-Bold", 20);
  t->x = 100;
  t->setText("a much longer text");
  EXPECT_DOUBLE_EQ(t->x, 100);
  EXPECT_GT(t->width, 40);
}

}  // namespace
