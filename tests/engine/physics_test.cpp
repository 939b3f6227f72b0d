// Physics service: units, bullets against thin stands, collision events and
// removals inside them, joints, filters, sensors, display sync and tear-down.
#include "engine/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace {

using eng::BodySpec;
using eng::BodyType;
using eng::CollisionEvent;
using eng::CollisionPhase;
using eng::DisplayObject;
using eng::DisplayPtr;
using eng::FixtureSpec;

// What a listener heard, in order.
struct Heard {
  // The two objects below are kept as bare addresses for comparing identity. Recording an event
  // therefore does not keep a removed object alive.
  CollisionPhase phase;
  DisplayObject* self;
  DisplayObject* other;
};

// Each test gets its own engine, a running world and an empty scene group. The members are built
// in the order written, and both physics and scene need the engine to exist first.
class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    physics.start();
    // Has to follow start(), because a new world begins with default gravity. At 40 units per
    // metre this is 196 content units per second squared, the figure behind the falling times in
    // the tests.
    physics.setGravity(0, 4.9);
  }

  void frames(int n) {
    // No separate physics call is needed: the engine frame steps the world and brings bodies and
    // display objects into line.
    for (int i = 0; i < n; ++i) engine.runFrame();
  }

  // Takes the left and top edges, while the object's x and y are its centre: box(100, 100, 20, 20)
  // stands at (110, 110).
  std::shared_ptr<eng::RectShape> box(double left, double top, double w, double h) {
    return eng::newRect(scene.get(), left, top, w, h);
  }

  // The range scene's bullet: 8 x 4, density 40, friction 0.5, bounce 0.05, fast body.
  eng::BodyRef bullet(double left, double top, std::shared_ptr<eng::Image>* out = nullptr) {
    // Placed by its top left corner, so the centre is 4 right and 2 down of it: (200, 300) gives
    // (204, 302).
    auto img = eng::newImageRect(scene.get(), "glock_bullet1.png", 8, 4, left, top);
    img->type = img->myName = "bullet";
    FixtureSpec f;
    f.density = 40;
    f.friction = 0.5;
    f.bounce = 0.05;
    BodySpec spec;
    spec.fixtures = {f};
    // Box2D checks the whole path of such a body within a step, against moving bodies too, so it
    // cannot jump over a small one between two frames.
    spec.isBullet = true;
    if (out) *out = img;
    return physics.addBody(img, spec);
  }

  eng::BodyRef staticBody(const DisplayPtr& obj, FixtureSpec f = {}) {
    return physics.addBody(obj, BodyType::Static, f);
  }

  eng::CollisionFn record(std::vector<Heard>& into) {
    // The listener holds a reference to the caller's vector, so that vector has to outlive any
    // event the body may still report.
    return [&into](const CollisionEvent& e) { into.push_back({e.phase, e.self.get(), e.other.get()}); };
  }

  static int count(const std::vector<Heard>& h, CollisionPhase p) {
    int n = 0;
    for (auto& e : h) n += e.phase == p ? 1 : 0;
    return n;
  }

  eng::Engine engine{eng::EngineOptions{}};
  eng::Physics& physics = engine.physics();
  eng::GroupPtr scene = eng::newGroup(&engine.stage());
};

// ---- units and the one-off force ----

TEST_F(PhysicsTest, UnitsAreContentUnitsDegreesAndMetresPerSecondSquared) {
  physics.setGravity(0, 0);
  auto a = box(100, 100, 20, 20);
  auto body = physics.addBody(a);
  // One second of this motion takes the centre from (110, 110) to (230, 50), and the turn of 90
  // degrees per second ends at 90.
  body.setLinearVelocity(120, -60);
  body.setAngularVelocity(90);
  EXPECT_NEAR(body.linearVelocity().x, 120, 1e-3);
  EXPECT_NEAR(body.angularVelocity(), 90, 1e-3);
  frames(60);
  EXPECT_NEAR(a->x, 110 + 120, 0.5);
  EXPECT_NEAR(a->y, 110 - 60, 0.5);
  EXPECT_NEAR(a->rotation, 90, 0.5);

  // 4.9 m/s^2 for one second at 40 units per metre: 196 units/s downwards.
  physics.setGravity(0, 4.9);
  // Set well to the right of the first box, so that the two cannot meet while this one falls.
  auto b = box(600, 100, 20, 20);
  auto falling = physics.addBody(b);
  frames(60);
  EXPECT_NEAR(falling.linearVelocity().y, 196, 1);
  EXPECT_NEAR(falling.linearVelocity().x, 0, 1e-6);
}

TEST_F(PhysicsTest, BulletForceActsInOneStepAndCrossesTheRangeInAboutASecond) {
  std::shared_ptr<eng::Image> img;
  auto b = bullet(200, 300, &img);
  // 0.2 m by 0.1 m at density 40 makes 0.8 kg.
  EXPECT_NEAR(b.mass(), 40 * (8.0 / 40) * (4.0 / 40), 1e-4);
  b.applyForce(1200, 0, img->x, img->y);
  frames(1);
  double vx = b.linearVelocity().x;
  // Force times one step of 1/60 s over the mass: 1200 / 60 / 0.8 = 25 metres per second, times 40
  // units per metre = 1000.
  EXPECT_NEAR(vx, 1200.0 / 60 / b.mass() * 40, 1);  // about 1000 units/s
  frames(59);
  // Gravity still pulls the bullet down, but nothing acts sideways. A force that was not cleared
  // after its step would add another 1000 in every frame.
  EXPECT_NEAR(b.linearVelocity().x, vx, 1e-3) << "the force must not act again";
  EXPECT_NEAR(img->x - 204, 1000, 20);
  EXPECT_NEAR(img->rotation, 0, 1e-6) << "a force at the centre gives no spin";
}

// A fast bullet never passes a thin static stand: it is stopped and reported.
struct StandCase {
  const char* name;
  double w, h, rotation;  // the stand before its body is made
  double force;
};

class BulletStandTest : public PhysicsTest, public ::testing::WithParamInterface<StandCase> {};

// With force 1200 the bullet covers about 16.7 units per frame, already more than the 10-unit wall
// is thick, so checking for overlap only at the end of each step could miss the hit. The other
// cases use 10 and 50 times that force.
TEST_P(BulletStandTest, BulletNeverCrossesTheStand) {
  const StandCase& c = GetParam();
  physics.setGravity(0, 0);
  auto stand = eng::newImageRect(scene.get(), "stand-1.png", c.w, c.h);
  stand->x = 700;
  stand->y = 300;
  // Set before the body is made, so the body takes the turned shape: the 240 x 24 stand becomes 24
  // wide and 240 tall, reaching from x 688 to 712.
  stand->rotation = c.rotation;
  std::vector<Heard> heard;
  staticBody(stand).addCollisionListener(record(heard));
  // Read once, since a static body does not move. The bullet's centre must stay short of this edge
  // in every frame, not just at the end.
  double farSide = stand->contentBounds().xMax;

  std::shared_ptr<eng::Image> img;
  // Top 298 puts the bullet's centre at y 300, level with the middle of the stand.
  auto b = bullet(200, 298, &img);
  b.applyForce(c.force, 0, img->x, img->y);
  for (int i = 0; i < 120; ++i) {
    frames(1);
    ASSERT_LT(img->x, farSide) << "frame " << i;
  }
  ASSERT_GE(heard.size(), 1u);
  EXPECT_EQ(heard[0].phase, CollisionPhase::Began);
  EXPECT_EQ(heard[0].other, img.get());
}

INSTANTIATE_TEST_SUITE_P(Stands, BulletStandTest,
                         ::testing::Values(StandCase{"StandTurnedUpright", 240, 24, 90, 1200},
                                           StandCase{"StandTurnedUprightFast", 240, 24, 90, 12000},
                                           StandCase{"ThinWall", 10, 240, 0, 1200},
                                           StandCase{"ThinWallFast", 10, 240, 0, 12000},
                                           StandCase{"ThinWallFastest", 10, 240, 0, 60000}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// Cans laid edge to edge on a stand, as the can setups lay them out, touch
// without pushing each other apart and rest on the stand's top edge.
TEST_F(PhysicsTest, CansLaidEdgeToEdgeStayWhereTheyWerePut) {
  auto stand = eng::newImageRect(scene.get(), "stand-1.png", 240, 24, 665, 420);
  FixtureSpec standMat;
  standMat.friction = 0.5;
  staticBody(stand, standMat);
  FixtureSpec canMat;
  canMat.density = 0.2;
  canMat.friction = 0.1;
  canMat.bounce = 0.5;
  std::vector<std::shared_ptr<eng::Image>> cans;
  for (int col = 0; col < 7; ++col)
    for (int row = 0; row < 8; ++row) {
      // Row 0 reaches from 380 to 420, exactly the stand's top edge, and each further row starts
      // 40 higher. The seven columns run from 714 to 882, inside the stand's 665 to 905.
      cans.push_back(eng::newImageRect(scene.get(), "soda_can.png", 24, 40, 714 + 24 * col, 380 - 40 * row));
      physics.addBody(cans.back(), BodyType::Dynamic, canMat);
    }
  frames(180);
  for (int col = 0; col < 7; ++col)
    for (int row = 0; row < 8; ++row) {
      // Matches the order of the push_back calls, where the column is the outer loop: column 2,
      // row 3 is entry 19.
      const auto& c = cans[static_cast<size_t>(col * 8 + row)];
      SCOPED_TRACE("column " + std::to_string(col) + " row " + std::to_string(row));
      EXPECT_NEAR(c->x, 726 + 24 * col, 0.25);
      EXPECT_NEAR(c->y, 400 - 40 * row, 0.25);
      EXPECT_NEAR(c->rotation, 0, 0.1);
    }
}

// ---- collision events and removals inside them ----

TEST_F(PhysicsTest, RemovingTheOtherBodyInsideBeganStillPushesThisOne) {
  physics.setGravity(0, 0);
  auto can = eng::newImageRect(scene.get(), "soda_can.png", 24, 40, 400, 280);
  FixtureSpec canMat;
  canMat.density = 0.2;
  canMat.friction = 0.1;
  canMat.bounce = 0.5;
  auto canBody = physics.addBody(can, BodyType::Dynamic, canMat);
  std::vector<Heard> canHeard, bulletHeard;
  canBody.addCollisionListener([&](const CollisionEvent& e) {
    canHeard.push_back({e.phase, e.self.get(), e.other.get()});
    // The removal happens while the event is being delivered. The step has already been worked out
    // by then, which is why the can still receives its push.
    if (e.phase == CollisionPhase::Began) e.other->removeSelf();
  });

  std::shared_ptr<eng::Image> img;
  auto b = bullet(300, 298, &img);
  b.addCollisionListener(record(bulletHeard));
  b.applyForce(1200, 0, img->x, img->y);

  // A limit, so that a miss fails the test instead of looping for ever. The gap from the bullet's
  // front at 308 to the can at 400 takes about six frames.
  int frame = 0;
  while (canHeard.empty() && frame++ < 60) frames(1);
  ASSERT_EQ(canHeard.size(), 1u);
  EXPECT_TRUE(img->removed());
  EXPECT_FALSE(b.valid());
  EXPECT_EQ(physics.bodyCount(), 1u);
  EXPECT_GT(canBody.linearVelocity().x, 10) << "the contact acts on the can in that step";

  frames(30);
  EXPECT_EQ(canHeard.size(), 1u) << "no ended about a removed body";
  // Zero or one is accepted, because it depends on which of the two bodies is told first. What
  // must not come is an ended event for the removed bullet.
  EXPECT_LE(bulletHeard.size(), 1u);
  EXPECT_EQ(count(bulletHeard, CollisionPhase::Ended), 0);
}

TEST_F(PhysicsTest, TwoHandlersRemovingOneBodyInOneStepRemoveItOnce) {
  physics.setGravity(0, 0);
  // A bullet made where a stand and a wall overlap touches both in its first step.
  auto stand = box(480, 280, 40, 40);
  // The stand covers x 480 to 520 and the wall 500 to 540. The bullet at 506 to 514 lies in the
  // shared strip, and the two static bodies do not collide with each other.
  auto wall = box(500, 280, 40, 40);
  int heard = 0, acted = 0, heardRemoved = 0;
  auto removeOther = [&](const CollisionEvent& e) {
    ++heard;
    // The second handler still hears of the bullet, already removed by the first.
    if (e.other->removed()) {
      ++heardRemoved;
      return;
    }
    ++acted;
    // Runs for whichever handler comes first. The handler after it sees removed() and leaves the
    // object alone, so the body is taken away a single time.
    e.other->removeSelf();
  };
  staticBody(stand).addCollisionListener(removeOther);
  staticBody(wall).addCollisionListener(removeOther);
  std::shared_ptr<eng::Image> img;
  std::vector<Heard> bulletHeard;
  bullet(506, 298, &img).addCollisionListener(record(bulletHeard));
  frames(1);
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(acted, 1);
  EXPECT_EQ(heardRemoved, 1);
  EXPECT_LE(bulletHeard.size(), 1u) << "nothing reaches a removed body's own listener";
  EXPECT_TRUE(img->removed());
  // Only the stand and the wall remain.
  EXPECT_EQ(physics.bodyCount(), 2u);
  frames(5);
  EXPECT_EQ(heard, 2) << "no later event about the removed bullet";
}

TEST_F(PhysicsTest, ListenerRemovingItsOwnObjectHearsNothingMore) {
  auto ground = box(0, 500, 1024, 20);
  staticBody(ground);
  // Its lower edge is 10 units above the ground. At 196 units per second squared it lands after
  // about 0.32 s, or 20 frames, inside the 30 that are run.
  auto a = box(500, 470, 20, 20);
  int calls = 0;
  auto body = physics.addBody(a);
  body.addCollisionListener([&](const CollisionEvent& e) {
    ++calls;
    // Removing the object must also cancel the listeners still waiting for this same event;
    // otherwise the second one would raise the count to 2.
    e.self->removeSelf();
  });
  body.addCollisionListener([&](const CollisionEvent&) { ++calls; });  // must not run
  frames(30);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(physics.bodyCount(), 1u);
}

// Listeners run once the step is over, so they may build bodies and joints, or
// even stop the world, which Box2D forbids inside its own callbacks.
TEST_F(PhysicsTest, ListenersMayMakeBodiesOrStopTheWorld) {
  auto ground = box(0, 500, 1024, 20);
  auto groundBody = staticBody(ground);
  std::shared_ptr<eng::CircleShape> blast;
  groundBody.addCollisionListener([&](const CollisionEvent& e) {
    // Only the first landing builds anything. Both boxes fall from the same height, so without
    // this check the second would replace the blast and add another joint.
    if (blast) return;
    blast = eng::newCircle(scene.get(), e.other->x, e.other->y, 50);
    FixtureSpec s;
    s.isSensor = true;
    s.radius = 50;
    EXPECT_TRUE(physics.addBody(blast, BodyType::Static, s).valid());
    physics.newPivotJoint(e.self, e.other, e.other->x, e.other->y);
  });
  auto a = box(500, 470, 20, 20);
  auto b = box(600, 470, 20, 20);
  physics.addBody(a);
  physics.addBody(b);
  frames(30);
  ASSERT_TRUE(blast);
  // The ground, the two boxes and the blast.
  EXPECT_EQ(physics.bodyCount(), 4u);
  EXPECT_EQ(physics.jointCount(), 1u);

  int calls = 0;
  groundBody.addCollisionListener([&](const CollisionEvent&) {
    ++calls;
    physics.stop();
  });
  // Falls 40 units, which takes about 0.64 s or 39 frames, so it lands within the 60 frames below.
  physics.addBody(box(300, 440, 20, 20));  // lands: the second listener stops everything
  frames(60);
  EXPECT_FALSE(physics.running());
  // Stopping the world from inside a listener has to drop any events left over as well as the
  // bodies, so there is no second call.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(physics.bodyCount(), 0u);
}

TEST_F(PhysicsTest, BodyOfManyFixturesReportsOneBeganAndOneEnded) {
  auto ground = box(0, 500, 1024, 20);
  std::vector<Heard> groundHeard, wheelHeard;
  staticBody(ground).addCollisionListener(record(groundHeard));

  // Three feet along the bottom of one body, all landing in the same step.
  auto wheel = box(400, 400, 120, 60);
  BodySpec spec;
  for (double cx : {-40.0, 0.0, 40.0}) {
    FixtureSpec f;
    // Corner points are relative to the object's centre. The box is 60 high, so y 30 is its lower
    // edge, and each foot is 20 wide and 10 tall.
    f.shape = {cx - 10, 20, cx + 10, 20, cx + 10, 30, cx - 10, 30};
    spec.fixtures.push_back(f);
  }
  auto body = physics.addBody(wheel, spec);
  body.addCollisionListener(record(wheelHeard));
  ASSERT_EQ(body.fixtureCount(), 3);
  frames(90);
  // Three pairs of fixtures touch, but events are counted per pair of bodies: began comes with the
  // first contact and ended only once the last one is gone.
  EXPECT_EQ(count(groundHeard, CollisionPhase::Began), 1);
  EXPECT_EQ(count(wheelHeard, CollisionPhase::Began), 1);
  ASSERT_FALSE(wheelHeard.empty());
  EXPECT_EQ(wheelHeard[0].other, ground.get());
  EXPECT_EQ(wheelHeard[0].self, wheel.get());

  // Ten frames at about 600 units per second lift the body by nearly 100 units, so all three feet
  // leave the ground.
  body.setLinearVelocity(0, -600);
  frames(10);
  EXPECT_EQ(count(groundHeard, CollisionPhase::Ended), 1);
  EXPECT_EQ(count(wheelHeard, CollisionPhase::Ended), 1);
}

// ---- filters and sensors ----

struct FilterCase {
  const char* name;
  eng::CollisionFilter falling;
  eng::CollisionFilter ground;
  bool collide;
};

class FilterTest : public PhysicsTest, public ::testing::WithParamInterface<FilterCase> {};

// Follows Box2D's rule. Two bodies with the same non-zero group collide if it is positive and
// never if it is negative; otherwise each one's category must be in the other's mask. In the last
// case both masks are 0, and only the shared group 4 lets the bodies meet.
TEST_P(FilterTest, FilterDecidesWhetherABodyLandsOnTheGround) {
  const FilterCase& c = GetParam();
  auto ground = box(0, 500, 1024, 20);
  FixtureSpec g;
  g.filter = c.ground;
  std::vector<Heard> heard;
  staticBody(ground, g).addCollisionListener(record(heard));
  auto a = box(500, 440, 20, 20);
  FixtureSpec f;
  f.filter = c.falling;
  physics.addBody(a, BodyType::Dynamic, f);
  frames(60);
  EXPECT_EQ(!heard.empty(), c.collide);
  // Tells the outcomes apart by position as well: a landed box rests with its centre near 490,
  // while one that passes through has fallen from 450 to about 548 after a second.
  EXPECT_EQ(a->y < 500, c.collide) << "y " << a->y;
}

INSTANTIATE_TEST_SUITE_P(
    Filters, FilterTest,
    ::testing::Values(
        // The game's bodies without a filter meet the shape table's category 1, mask 1, group 0.
        FilterCase{"NoFilterMeetsCategoryOneMaskOne", {}, {1, 1, 0}, true},
        FilterCase{"MaskLeavingOutCategory", {}, {2, 2, 0}, false},
        FilterCase{"SameNegativeGroupNever", {1, 0xFFFF, -3}, {1, 0xFFFF, -3}, false},
        FilterCase{"SamePositiveGroupDespiteMasks", {1, 0, 4}, {2, 0, 4}, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(PhysicsTest, SensorReportsContactWithoutResponse) {
  auto zone = box(400, 300, 200, 40);
  FixtureSpec s;
  s.isSensor = true;
  std::vector<Heard> heard;
  auto zoneBody = staticBody(zone, s);
  zoneBody.addCollisionListener(record(heard));
  EXPECT_TRUE(zoneBody.isSensor());
  auto a = box(490, 200, 20, 20);
  // Starts above the zone and passes right through it: with gravity the centre goes from 210 to
  // about 708 in one second, so it both enters and leaves.
  physics.addBody(a).setLinearVelocity(0, 400);
  frames(60);
  EXPECT_GT(a->y, 400) << "fell through the sensor";
  EXPECT_EQ(count(heard, CollisionPhase::Began), 1);
  EXPECT_EQ(count(heard, CollisionPhase::Ended), 1);
}

TEST_F(PhysicsTest, SensorMadeOverSleepingBodiesReportsThem) {
  auto ground = box(0, 500, 1024, 20);
  staticBody(ground);
  std::vector<eng::BodyRef> resting;
  for (int i = 0; i < 3; ++i) resting.push_back(physics.addBody(box(400 + 30.0 * i, 480, 20, 20)));
  // Four seconds, to give the boxes time to come to rest and for Box2D to put them to sleep.
  frames(240);
  for (auto& r : resting) ASSERT_FALSE(r.isAwake()) << "the stack should be asleep by now";

  auto blast = eng::newCircle(scene.get(), 430, 490, 92);
  FixtureSpec s;
  s.isSensor = true;
  s.radius = 92;
  std::vector<Heard> heard;
  // Box2D updates a contact only while one of its bodies is awake and not static. A static sensor
  // over sleeping boxes would hear nothing unless adding it wakes them.
  staticBody(blast, s).addCollisionListener(record(heard));
  frames(1);
  // The ground lies under the circle too but is static like the sensor, so only the three boxes
  // count.
  EXPECT_EQ(count(heard, CollisionPhase::Began), 3);
}

// ---- joints ----

TEST_F(PhysicsTest, PivotJoinedBodiesDoNotCollideAndLeaveWithTheirObjects) {
  physics.setGravity(0, 0);
  std::vector<Heard> freeHeard, pinHeard;
  // Two boxes overlapping by half; only the second pair is pinned together.
  auto pair = [&](double left, std::vector<Heard>& heard) {
    auto a = box(left, 300, 40, 40);
    auto b = box(left + 20, 300, 40, 40);
    physics.addBody(a).addCollisionListener(record(heard));
    physics.addBody(b);
    return std::make_pair(a, b);
  };
  pair(100, freeHeard);
  auto [pinA, pinB] = pair(500, pinHeard);
  // Made before the first frame, so the overlap never gets to start a contact. The pivot lies on
  // the first box's right edge and at the second one's centre.
  auto joint = physics.newPivotJoint(pinA, pinB, 540, 320);
  ASSERT_TRUE(joint.valid());
  EXPECT_EQ(physics.jointCount(), 1u);
  frames(30);
  EXPECT_EQ(freeHeard.size(), 1u) << "control: overlapping bodies do collide";
  EXPECT_TRUE(pinHeard.empty());
  // The centres begin at 520 and 540. Contact response would drive them apart, as it may with the
  // unpinned pair.
  EXPECT_NEAR(pinB->x - pinA->x, 20, 0.5) << "no push apart";

  // Destroying a body takes its joints with it, so the handle has to turn invalid by itself.
  pinB->removeSelf();
  EXPECT_EQ(physics.jointCount(), 0u);
  EXPECT_FALSE(joint.valid());
  joint.removeSelf();  // harmless once gone
}

TEST_F(PhysicsTest, PivotHoldsSensorBodiesAndTurnsWithoutLimit) {
  FixtureSpec s;
  s.isSensor = true;
  auto pin = eng::newCircle(scene.get(), 500, 100, 5);
  staticBody(pin, s);
  auto arm = box(500, 90, 100, 20);  // centre (550, 100): level, right of the pin
  // As a sensor the arm gets no contact forces, so the joint alone keeps it from falling away.
  physics.addBody(arm, BodyType::Dynamic, s);
  physics.newPivotJoint(pin, arm, 500, 100);
  double lowest = 0, turned = 0;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    // The arm's centre starts 50 right of the pin and must stay on a circle of that radius in
    // every frame.
    EXPECT_NEAR(std::hypot(arm->x - 500, arm->y - 100), 50, 1.0) << "frame " << i;
    lowest = std::max(lowest, arm->y);
    turned = std::max(turned, std::abs(arm->rotation));
  }
  // Hanging straight down puts the centre at y 150. Passing 145 and a turn of 80 degrees shows a
  // full swing down with no angle limit in the way.
  EXPECT_GT(lowest, 145);
  EXPECT_GT(turned, 80);
}

// ---- display sync ----

TEST_F(PhysicsTest, SceneTurnsAndMovesTheObjectAndTheBodyFollows) {
  physics.setGravity(0, 0);
  auto stand = box(400, 300, 240, 24);
  auto standBody = staticBody(stand);
  auto a = box(100, 100, 20, 20);
  auto body = physics.addBody(a);
  // Lets one step pass first, so the changes below are made to an object that has already been
  // synced with its body.
  frames(1);
  stand->rotation = 90;
  a->rotation = 30;
  a->x = 300;
  frames(1);
  EXPECT_NEAR(standBody.rotation(), 90, 1e-4);
  EXPECT_NEAR(body.rotation(), 30, 1e-4);
  EXPECT_NEAR(body.position().x, 300, 1e-3);
  // Sync works both ways: a change made by the scene goes to the body before the step, and the
  // body's result comes back after it. Writing back first would restore the old angle.
  EXPECT_NEAR(a->rotation, 30, 1e-4) << "the sync must not undo the scene's turn";

  // The turned stand now stands upright: a body falling at x 520 lands on its top.
  physics.setGravity(0, 4.9);
  auto b = box(510, 100, 20, 20);
  physics.addBody(b);
  frames(120);
  // The stand's centre is y 312 and its half length 120, so the top is at 192 and the resting
  // centre 10 above that, at 182.
  EXPECT_NEAR(b->y, 312 - 120 - 10, 2);
}

TEST_F(PhysicsTest, MovingAStaticBodyWakesWhatRestsOnIt) {
  auto ground = box(0, 500, 1024, 20);
  staticBody(ground);
  auto a = box(500, 480, 20, 20);
  auto body = physics.addBody(a);
  frames(240);
  // Guards the point of the test: a box that was still awake would fall anyway and prove nothing.
  ASSERT_FALSE(body.isAwake());
  // Takes the top edge from 500 to 600. Box2D does not move a sleeping body, so the sync has to
  // wake the box; it then falls 100 units in about a second and rests at 590.
  ground->y += 100;
  frames(120);
  EXPECT_NEAR(a->y, 590, 1);
}

TEST_F(PhysicsTest, TopLeftObjectKeepsItsCornerWhileTheBodyTurnsAboutTheCentre) {
  physics.setGravity(0, 0);
  auto a = eng::newImageRect(scene.get(), "crate.png", 40, 20, 100, 100);
  a->setReferencePoint(eng::RefPoint::TopLeft);
  ASSERT_DOUBLE_EQ(a->x, 100);
  auto body = physics.addBody(a);
  // The body sits at the centre of the 40 x 20 image, 20 right and 10 down of the corner that x
  // and y name.
  EXPECT_NEAR(body.position().x, 120, 1e-4);
  EXPECT_NEAR(body.position().y, 110, 1e-4);
  body.setAngularVelocity(90);
  frames(60);
  // The middle of the bounds has to stay put while the corner swings from (100, 100) to about
  // (130, 90). Turning about the reference point instead would carry the middle away.
  auto b = a->contentBounds();
  EXPECT_NEAR((b.xMin + b.xMax) / 2, 120, 0.1);
  EXPECT_NEAR((b.yMin + b.yMax) / 2, 110, 0.1);
  EXPECT_NEAR(a->rotation, 90, 0.5);
}

// ---- lifetime ----

TEST_F(PhysicsTest, StopAndSceneRemovalLeaveNothingBehind) {
  auto a = box(100, 100, 20, 20);
  auto b = box(130, 100, 20, 20);
  auto ra = physics.addBody(a);
  physics.addBody(b);
  physics.newPivotJoint(a, b, 125, 110);
  frames(2);
  physics.stop();
  EXPECT_FALSE(physics.running());
  EXPECT_EQ(physics.bodyCount(), 0u);
  EXPECT_EQ(physics.jointCount(), 0u);
  EXPECT_FALSE(ra.valid());
  EXPECT_TRUE(physics.dump().empty());
  frames(2);        // a stopped world does not step
  // Its body went with the old world, so the removal must not try to destroy it again.
  a->removeSelf();  // the old attachment is inert

  physics.start();
  // An object that had a body in the stopped world can be given one in the new world.
  physics.addBody(b);
  for (int i = 0; i < 5; ++i) physics.addBody(box(200 + 30.0 * i, 100, 20, 20));
  EXPECT_EQ(physics.bodyCount(), 6u);
  // Removing a group takes the bodies of all its children with it.
  scene->removeSelf();
  EXPECT_EQ(physics.bodyCount(), 0u);
}

// Uses no fixture, because the engine has to be destroyed in the middle of the test while the
// group, both rectangles and the body handle live on.
TEST(PhysicsLifetime, EngineGoesWithARunningWorld) {
  auto engine = std::make_unique<eng::Engine>(eng::EngineOptions{});
  auto group = eng::newGroup(&engine->stage());
  engine->physics().start();
  auto a = eng::newRect(group.get(), 0, 0, 10, 10);
  auto b = eng::newRect(group.get(), 5, 0, 10, 10);
  auto ref = engine->physics().addBody(a);
  engine->physics().addBody(b);
  engine->physics().newPivotJoint(a, b, 10, 5);
  engine->advance(100);
  // Destroys a world that is still running, with two overlapping bodies and a joint in it.
  engine.reset();
  EXPECT_FALSE(ref.valid());
  a->removeSelf();  // outlives the engine; its attachment must not reach back
}

TEST_F(PhysicsTest, RefusalsLeaveAConsoleLine) {
  physics.stop();
  EXPECT_FALSE(physics.addBody(box(0, 0, 10, 10)).valid());
  EXPECT_TRUE(eng::console().contains("physics: addBody() needs a started world"));

  physics.start();
  physics.addBody(box(0, 0, 10, 10));
  // Existing bodies were converted to metres with the old scale, so a change now would put them
  // out of step with their objects.
  EXPECT_FALSE(physics.setScale(80));
  EXPECT_DOUBLE_EQ(physics.scale(), 40);
  EXPECT_TRUE(eng::console().contains("physics: the scale cannot change while bodies exist"));

  BodySpec spec;
  FixtureSpec good, collinear, tooMany, odd;
  good.shape = {-5, -5, 5, -5, 0, 5};
  collinear.shape = {0, 0, 5, 5, 10, 10};
  for (int i = 0; i < 9; ++i) {
    double t = 2 * eng::kPi * i / 9;
    // Nine corners on a circle, 40 degrees apart: a sound shape with one point more than is
    // allowed.
    tooMany.shape.push_back(20 * std::cos(t));
    tooMany.shape.push_back(20 * std::sin(t));
  }
  odd.shape = {0, 0, 5, 0, 5};
  // The messages number fixtures from 1 in this order, so the valid one is number 2. A bad fixture
  // is skipped on its own and the body is still made with the rest.
  spec.fixtures = {collinear, good, tooMany, odd};
  auto body = physics.addBody(box(100, 100, 10, 10), spec);
  EXPECT_EQ(body.fixtureCount(), 1);
  EXPECT_TRUE(eng::console().contains("physics: fixture 1 skipped: no area"));
  EXPECT_TRUE(eng::console().contains("physics: fixture 3 skipped: more than 8 points"));
  EXPECT_TRUE(eng::console().contains("physics: fixture 4 skipped: odd number of coordinates"));
}

TEST_F(PhysicsTest, ScaleSetBeforeAnyBodyChangesUnitsPerMetre) {
  physics.stop();
  // Set between stop() and start(), and the new world has to keep it. At the usual 40 the box
  // would be 2 m square and weigh 4.
  ASSERT_TRUE(physics.setScale(80));
  physics.start();
  physics.setGravity(0, 0);
  auto a = box(100, 100, 80, 80);  // one metre square at 80 units per metre
  auto body = physics.addBody(a);
  EXPECT_NEAR(body.mass(), 1.0, 1e-4) << "default density 1";
  body.setLinearVelocity(80, 0);
  frames(60);
  EXPECT_NEAR(a->x, 140 + 80, 0.5);
}

TEST_F(PhysicsTest, EachWorldStartsFromTheDefaults) {
  physics.setGravity(0, 0);  // as a zero-gravity scene leaves it
  physics.stop();
  physics.start();
  // The default and not the 4.9 that SetUp gives, so neither this test's zero nor the fixture's
  // value is carried over.
  EXPECT_DOUBLE_EQ(physics.gravity().y, 9.8);
  EXPECT_DOUBLE_EQ(physics.scale(), eng::Physics::kDefaultUnitsPerMetre);
  auto a = box(100, 100, 10, 10);
  physics.addBody(a);
  frames(30);
  EXPECT_GT(a->y, 100) << "the new world has gravity again";
}

TEST_F(PhysicsTest, DumpListsEachBodyWithItsTags) {
  std::shared_ptr<eng::Image> img;
  auto b = bullet(200, 300, &img);
  b.setLinearVelocity(1000, 0);
  auto stand = eng::newImageRect(scene.get(), "stand-1.png", 240, 24, 665, 420);
  stand->type = stand->myName = "popStand";
  stand->id = "stand1";
  // Placed at left 665 with width 240, so the dump below reports its centre, 665 + 120 = 785.
  staticBody(stand);
  auto plain = box(0, 0, 10, 10);
  FixtureSpec s;
  s.isSensor = true;
  staticBody(plain, s);

  auto d = engine.dump()["bodies"];
  // No frame has run, so the values are the ones just set, and the bodies come in the order they
  // were added.
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0]["type"], "bullet");
  EXPECT_EQ(d[0]["myName"], "bullet");
  EXPECT_EQ(d[0]["image"], "glock_bullet1.png");
  EXPECT_EQ(d[0]["bodyType"], "dynamic");
  EXPECT_EQ(d[0]["bullet"], true);
  EXPECT_EQ(d[0]["sensor"], false);
  EXPECT_NEAR(d[0]["x"].get<double>(), 204, 1e-3);
  EXPECT_NEAR(d[0]["y"].get<double>(), 302, 1e-3);
  EXPECT_NEAR(d[0]["vx"].get<double>(), 1000, 1e-2);
  EXPECT_EQ(d[1]["bodyType"], "static");
  EXPECT_EQ(d[1]["id"], "stand1");
  EXPECT_NEAR(d[1]["x"].get<double>(), 785, 1e-3);
  // An object without tags has no such key at all, rather than an empty text.
  EXPECT_FALSE(d[2].contains("type"));
  EXPECT_FALSE(d[2].contains("image"));
  EXPECT_EQ(d[2]["sensor"], true);
  for (const char* key : {"rotation", "vy", "angularVelocity"}) EXPECT_TRUE(d[2].contains(key)) << key;
}

}  // namespace
