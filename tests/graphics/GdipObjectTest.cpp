// The life cycle every wrapper shares, on a wrapper of counted stand-in
// objects: what is released, how often, and what LastStatus says after.
#include "graphics/GdipObject.h"

#include <gtest/gtest.h>

#include <array>

namespace lumbrix {
namespace {

// Checks the release rules shared by GdipObject wrappers, using a small test wrapper over four
// counted Stand objects in place of real graphics handles. ReleaseStand is the release function
// plugged into that wrapper. It counts its calls, records the pointer it was given and returns
// releaseAnswer, which a test can set to make a release fail. The fixture resets these globals and
// LastStatus before each test, so every count starts at zero and every status check starts from
// Ok. Each test drives Create, Attach, CloneInto and Delete in turn, then reads back the count,
// the last pointer, the handle, the tag and LastStatus.
struct Stand {
  int id = 0;
};

std::array<Stand, 4> stands{Stand{1}, Stand{2}, Stand{3}, Stand{4}};
int releases = 0;
Stand* lastReleased = nullptr;
win::GpStatus releaseAnswer = win::Ok;

// Counts every release and answers releaseAnswer, so a test can watch a failed release without any
// real handle.
win::GpStatus ReleaseStand(Stand* stand) {
  ++releases;
  lastReleased = stand;
  return releaseAnswer;
}

// A wrapper made like the library's: Delete, Create and SetNative from the
// shared pieces, creation answering what the test asks.
class CountedObject : public GdipObject {
 public:
  // Releases whatever is still held when the wrapper goes away; TheDestructorReleasesWhatIsHeld
  // depends on this.
  ~CountedObject() override { Delete(); }
  // Plugs ReleaseStand into the shared replace logic, so a full target given a new handle by
  // ReplaceWith releases its old Stand exactly once.
  void SetNative(GdipHandle handle) override { SetNativeReleasing<Stand, ReleaseStand>(handle); }
  bool Delete() { return DeleteNative<Stand, ReleaseStand>(); }
  bool Create(win::GpStatus answer, Stand* made) {
    // Deleting first means the old Stand is released even when the new creation fails.
    Delete();
    // A failed answer attaches null, so the wrapper ends up empty rather than holding `made`.
    return AttachCreated(answer, answer == win::Ok ? made : nullptr);
  }
  bool CloneInto(GdipObject& target, win::GpStatus answer, Stand* made) const {
    // Makes the protected ReplaceWith reachable from tests; on a failed answer the target keeps
    // what it had.
    return ReplaceWith(target, answer, made);
  }
};

// A wrapper whose SetNative knows nothing of Release on replace.
class PlainObject : public GdipObject {};

class GdipObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    releases = 0;
    lastReleased = nullptr;
    releaseAnswer = win::Ok;
    // Each test starts from Ok, so a status it checks can only come from the calls it makes.
    RecordStatus(win::Ok);
  }
  // Restores the answer even if a test stopped early, so no later test sees failing releases.
  void TearDown() override { releaseAnswer = win::Ok; }
};

struct TagCase {
  Stand* handle;
  std::intptr_t tag;
  std::intptr_t expectedTag;
};

class AttachTagTest : public GdipObjectTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(AttachTagTest, TagGoesWithAHandleOnly) {
  CountedObject object;
  object.Attach(GetParam().handle, GetParam().tag);
  EXPECT_EQ(object.GetHandle(), GetParam().handle);
  // A null handle takes no tag: the case {nullptr, 7} reads back 0.
  EXPECT_EQ(object.GetTag(), GetParam().expectedTag);
  object.Attach(nullptr);  // not owned by the test's object
  // Attach hands the handle over without releasing, so clearing it never calls ReleaseStand.
  EXPECT_EQ(releases, 0);
}

INSTANTIATE_TEST_SUITE_P(Tags, AttachTagTest,
                         ::testing::Values(TagCase{&stands[0], 7, 7}, TagCase{&stands[0], 0, 0}, TagCase{nullptr, 7, 0},
                                           TagCase{&stands[1], -3, -3}));

TEST_F(GdipObjectTest, DeleteOnAnEmptyWrapperIsFalseAndLeavesLastStatus) {
  CountedObject object;
  RecordStatus(win::WrongState);
  EXPECT_FALSE(object.Delete());
  // An empty Delete records no status, so the WrongState set just before survives.
  EXPECT_EQ(LastStatus(), win::WrongState);
  EXPECT_EQ(releases, 0);
}

TEST_F(GdipObjectTest, DeleteReleasesOnceAndEmptiesTheWrapper) {
  CountedObject object;
  ASSERT_TRUE(object.Create(win::Ok, &stands[0]));
  // Re-attaching the same Stand only sets the tag to 9 and releases nothing; the single release
  // below comes from Delete.
  object.Attach(&stands[0], 9);
  EXPECT_TRUE(object.Delete());
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(lastReleased, &stands[0]);
  EXPECT_EQ(object.GetHandle(), nullptr);
  EXPECT_EQ(object.GetTag(), 0);
  // Once emptied there is nothing left to release, so the count stays at 1.
  EXPECT_FALSE(object.Delete());
  EXPECT_EQ(releases, 1);
}

TEST_F(GdipObjectTest, AFailedReleaseIsReportedAndTheWrapperStillLetsGo) {
  CountedObject object;
  ASSERT_TRUE(object.Create(win::Ok, &stands[0]));
  releaseAnswer = win::ObjectBusy;
  // Delete reports the busy answer as false, yet the handle is still dropped, as the checks after
  // show.
  EXPECT_FALSE(object.Delete());
  EXPECT_EQ(LastStatus(), win::ObjectBusy);
  EXPECT_EQ(object.GetHandle(), nullptr);
  EXPECT_EQ(releases, 1);
}

TEST_F(GdipObjectTest, CreateOnAFullWrapperReleasesTheOldObjectEvenWhenCreationFails) {
  CountedObject object;
  ASSERT_TRUE(object.Create(win::Ok, &stands[0]));
  EXPECT_FALSE(object.Create(win::OutOfMemory, &stands[1]));
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(lastReleased, &stands[0]);
  EXPECT_EQ(object.GetHandle(), nullptr);
  EXPECT_EQ(LastStatus(), win::OutOfMemory);
}

TEST_F(GdipObjectTest, CreateOnAFullWrapperReplacesTheOldObject) {
  CountedObject object;
  ASSERT_TRUE(object.Create(win::Ok, &stands[0]));
  EXPECT_TRUE(object.Create(win::Ok, &stands[1]));
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(lastReleased, &stands[0]);
  EXPECT_EQ(object.GetHandle(), &stands[1]);
}

TEST_F(GdipObjectTest, ReplacingAFullTargetReleasesItsOldObjectExactlyOnce) {
  CountedObject source, target;
  ASSERT_TRUE(source.Create(win::Ok, &stands[0]));
  ASSERT_TRUE(target.Create(win::Ok, &stands[1]));
  target.Attach(&stands[1], 5);
  EXPECT_TRUE(source.CloneInto(target, win::Ok, &stands[2]));
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(lastReleased, &stands[1]);
  EXPECT_EQ(target.GetHandle(), &stands[2]);
  // The replace clears the target's tag from 5 to 0; the source keeps its own Stand.
  EXPECT_EQ(target.GetTag(), 0);
  EXPECT_EQ(source.GetHandle(), &stands[0]);
  // The new object is the target's now: released with it, and only it.
  EXPECT_TRUE(target.Delete());
  EXPECT_EQ(releases, 2);
  EXPECT_EQ(lastReleased, &stands[2]);
}

TEST_F(GdipObjectTest, ReplacingAnEmptyTargetReleasesNothing) {
  CountedObject source, target;
  ASSERT_TRUE(source.Create(win::Ok, &stands[0]));
  EXPECT_TRUE(source.CloneInto(target, win::Ok, &stands[2]));
  EXPECT_EQ(releases, 0);
  EXPECT_EQ(target.GetHandle(), &stands[2]);
}

TEST_F(GdipObjectTest, AFailedReplaceLeavesTheTargetUntouched) {
  CountedObject source, target;
  ASSERT_TRUE(target.Create(win::Ok, &stands[1]));
  EXPECT_FALSE(source.CloneInto(target, win::InvalidParameter, nullptr));
  EXPECT_EQ(LastStatus(), win::InvalidParameter);
  EXPECT_EQ(releases, 0);
  EXPECT_EQ(target.GetHandle(), &stands[1]);
}

TEST_F(GdipObjectTest, TheReleaseFlagNeverOutlivesTheReplace) {
  // A target that does not take the flag must not leave it up for the
  // detach after some later Delete, which would release a second time.
  CountedObject source, other;
  PlainObject plain;
  plain.Attach(&stands[3]);
  ASSERT_TRUE(source.Create(win::Ok, &stands[0]));
  ASSERT_TRUE(other.Create(win::Ok, &stands[1]));
  // The plain target gets no release of stands[3], so the only release counted is other's
  // stands[1].
  EXPECT_TRUE(source.CloneInto(plain, win::Ok, &stands[2]));
  EXPECT_TRUE(other.Delete());
  EXPECT_EQ(releases, 1);
  plain.Attach(nullptr);
}

TEST_F(GdipObjectTest, TheDestructorReleasesWhatIsHeld) {
  {
    CountedObject object;
    ASSERT_TRUE(object.Create(win::Ok, &stands[0]));
  }
  EXPECT_EQ(releases, 1);
}

TEST_F(GdipObjectTest, AllocAndFreeUseTheGraphicsHeap) {
  void* memory = GdipObject::Alloc(64);
  ASSERT_NE(memory, nullptr);
  // Writing the 64th byte checks that the whole requested block can be used.
  static_cast<unsigned char*>(memory)[63] = 1;
  GdipObject::Free(memory);
}

}  // namespace
}  // namespace lumbrix
