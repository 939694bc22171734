// Compare before-images: the latest capture wins, a release drops a rendering still running,
// remaps compose, and a session's keys are told apart from another session's by the "|".
#include "engine/image/compare_before_image_cache/compare_before_image_cache.h"

#include "support/settle_task.h"

#include <QCoro/QCoroFuture>
#include <QPromise>

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <deque>
#include <vector>
#include <memory>

namespace vd {
namespace {

// Renderings that end when the test says, each a picture of the document's width.
class HeldRenderer {
  public:
    // The returned function holds a pointer to this object, so the object must outlive every cache
    // that renders through it.
    CompareBeforeImageCache::Renderer renderer() {
        return [this](EditorDocumentState document) -> Task<QImage> {
            auto promise = std::make_shared<QPromise<QImage>>();
            promise->start();
            _pending.push_back({promise, document.canvasSize.toSize()});
            // Read before the coroutine first suspends, while the flag set for this rendering is
            // still the current one.
            cancels.push_back(currentWorkCancelFlag());
            QFuture<QImage> done = promise->future();
            // Waits here until the test ends the promise. The promise is shared between this frame
            // and the queue, so it stays alive when the queue lets go of it.
            co_return co_await done;
        };
    }
    // Ends the oldest rendering still running.
    void finishNext() {
        // Renderings end in the order they began. One must be pending, since front() on an empty
        // deque is undefined.
        Pending next = _pending.front();
        _pending.pop_front();
        // The result has to be added before finish(), which lets the waiting coroutine go on and
        // read it.
        next.promise->addResult(QImage(next.size, QImage::Format_ARGB32));
        next.promise->finish();
    }
    void failNext() {
        Pending next = _pending.front();
        _pending.pop_front();
        // The exception is thrown again at the co_await, so the cache meets it as a renderer that
        // failed.
        next.promise->setException(std::make_exception_ptr(std::runtime_error("no painter")));
        next.promise->finish();
    }

    // The flag each rendering runs under, in order.
    std::vector<WorkCancelFlag> cancels;

  private:
    struct Pending {
        std::shared_ptr<QPromise<QImage>> promise;
        QSize size;
    };
    std::deque<Pending> _pending;
};

// The width marks the document: the held renderer makes its picture just as wide, so a test can
// tell from the stored width which capture won.
EditorDocumentState documentOf(double width) {
    EditorDocumentState document;
    document.canvasSize = QSizeF(width, 10);
    return document;
}

// The order of the members matters. The cache calls into the renderer and the listener counts into
// `notices`, so each is declared after what it uses and destroyed before it.
class CompareBefore : public ::testing::Test {
  protected:
    HeldRenderer held;
    CompareBeforeImageCache cache{held.renderer()};
    int notices = 0;
    Subscription listening = cache.addListener([this] { ++notices; });
};

TEST_F(CompareBefore, TwoQuickCapturesStoreTheSecond) {
    const std::string key = CompareBeforeImageCache::keyFor("s", "p");
    Task<void> first = cache.capture(key, documentOf(10));
    Task<void> second = cache.capture(key, documentOf(20));
    // Both renderings have begun as soon as capture() returned, before anything is settled. The
    // flags are read by index below, hence the ASSERT.
    ASSERT_EQ(held.cancels.size(), 2u);
    EXPECT_TRUE(workCancelled(held.cancels[0])) << "the overtaken rendering goes on";
    EXPECT_FALSE(workCancelled(held.cancels[1]));
    // Ends the first rendering, 10 wide, although its flag is already set. A renderer may finish
    // in spite of a cancel, so the cache has to drop the result itself.
    held.finishNext();
    test::settle(first);
    EXPECT_FALSE(cache.image(key)) << "the first rendering is overtaken";
    held.finishNext();
    test::settle(second);
    ASSERT_TRUE(cache.image(key));
    EXPECT_EQ(cache.image(key)->width(), 20);
    EXPECT_EQ(cache.canvasSize(key), QSizeF(20, 10));
    // The overtaken capture stored nothing and so told nobody; the single notice belongs to the
    // second.
    EXPECT_EQ(notices, 1);
}

TEST_F(CompareBefore, AReleaseDuringRenderingStoresNothingAndCaptureIfAbsentSkipsARegisteredKey) {
    const std::string key = CompareBeforeImageCache::keyFor("s", "p");
    Task<void> capture = cache.capture(key, documentOf(10));
    // Registered while its first capture renders: nothing more is started.
    Task<void> skipped = cache.captureIfAbsent(key, documentOf(30));
    // This settles while the first rendering is still held, so captureIfAbsent() neither starts a
    // rendering nor waits for the one under way.
    test::settle(skipped);
    // Release takes the session "s", not the full key, and drops every key of that session.
    cache.release("s");
    EXPECT_FALSE(cache.isRegistered(key));
    // A single flag shows that the skipped capture never reached the renderer.
    ASSERT_EQ(held.cancels.size(), 1u);
    EXPECT_TRUE(workCancelled(held.cancels[0])) << "a closed page's rendering goes on";
    held.finishNext();
    test::settle(capture);
    EXPECT_FALSE(cache.image(key));
    EXPECT_EQ(notices, 0);
}

TEST_F(CompareBefore, AFailedRenderingKeepsThePreviousImageAndTheKeyRegistered) {
    const std::string key = CompareBeforeImageCache::keyFor("s", "p");
    Task<void> first = cache.capture(key, documentOf(10));
    held.finishNext();
    test::settle(first);
    Task<void> second = cache.capture(key, documentOf(20));
    held.failNext();
    test::settle(second);
    ASSERT_TRUE(cache.image(key));
    // The width is still 10, from the first capture: a failure replaces nothing, and the key stays
    // known so that it can be captured again.
    EXPECT_EQ(cache.image(key)->width(), 10);
    EXPECT_TRUE(cache.isRegistered(key));
}

TEST_F(CompareBefore, RemapsComposeAndSessionsAreToldApartByTheirSeparator) {
    // A move and a scale are chosen because their order shows. Moving by 5 and then doubling takes
    // x = 1 to 12; doubling first gives 7.
    const glm::dmat4 a = glm::translate(glm::dmat4(1.0), glm::dvec3(5, 0, 0));
    const glm::dmat4 b = glm::scale(glm::dmat4(1.0), glm::dvec3(2, 2, 1));
    // A remap of an unknown key must not create an entry, nor tell listeners of a change.
    cache.remap("never|captured", a);
    EXPECT_FALSE(cache.isRegistered("never|captured"));
    EXPECT_EQ(notices, 0);

    const std::string mine = CompareBeforeImageCache::keyFor("s1", "p");
    const std::string other = CompareBeforeImageCache::keyFor("s10", "p");
    for (const std::string& key : {mine, other}) {
        Task<void> capture = cache.capture(key, documentOf(10));
        held.finishNext();
        test::settle(capture);
    }
    cache.remap(mine, a);
    cache.remap(mine, b);
    // In glm the right-hand matrix applies first, so a later remap is multiplied on the left. The
    // next check would fail if both orders gave the same matrix.
    EXPECT_EQ(cache.transform(mine), b * a);
    EXPECT_NE(cache.transform(mine), a * b);

    // The captures and remaps above may have told listeners too; starting from 0 counts the
    // session remap alone.
    notices = 0;
    cache.remapSession("s1", a);
    EXPECT_EQ(notices, 1);
    // The third remap joins the two before it: x = 1 goes to 6, then 12, then 17.
    EXPECT_EQ(cache.transform(mine), a * b * a);
    EXPECT_EQ(cache.transform(other), glm::dmat4(1.0)) << "\"s10\" is not a key of \"s1\"";

    cache.release("s1");
    EXPECT_FALSE(cache.image(mine));
    EXPECT_TRUE(cache.image(other));
    // A new capture forgets the remaps of the old one.
    Task<void> again = cache.capture(other, documentOf(10));
    EXPECT_EQ(cache.transform(other), glm::dmat4(1.0));
    // Ends the held rendering so that the task can settle before the fixture's cache and renderer
    // are destroyed.
    held.finishNext();
    test::settle(again);
}

}  // namespace
}  // namespace vd
