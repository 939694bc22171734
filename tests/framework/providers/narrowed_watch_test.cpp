// select(), listen with an immediate first call, auto-dispose, and the coroutine context
// across an asynchronous build.
#include "framework/logging/log_capture.h"
#include "framework/providers/providers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTimer>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace vd {
namespace {

using namespace std::chrono_literals;

// The defaulted equality compares both fields, so two Studio values match only when zoom and tool
// both match.
struct Studio {
    double zoom = 1.0;
    std::string tool = "select";
    bool operator==(const Studio&) const = default;
};

class StudioNotifier : public Notifier<Studio> {
  public:
    Studio build(Ref&) override { return {}; }
    // setState replaces the whole value, so the untouched field has to be copied from state().
    // Leaving it out would reset the tool on each zoom.
    void setZoom(double zoom) { setState({zoom, state().tool}); }
    void setTool(std::string tool) { setState({state().zoom, std::move(tool)}); }
};

const NotifierProvider<StudioNotifier> studioProvider;

int zoomLabelBuilds = 0;
// Depends on the zoom alone through select(), so a tool change leaves the cached label in place. A
// zoom of 2.0 gives 2.0 * 100 = 200, hence "200%"; the cast drops any fraction of a percent.
const Provider<std::string> zoomLabelProvider([](Ref& ref) {
    ++zoomLabelBuilds;
    return std::to_string(static_cast<int>(ref.watch(select(studioProvider, &Studio::zoom)) * 100)) + "%";
});

TEST(Select, AWatchOrListenOfOneFieldReactsOnlyWhenThatFieldChanges) {
    ProviderContainer container;
    // The build counter is a global that outlives the container, so the test resets it before
    // anything builds the label.
    zoomLabelBuilds = 0;
    std::vector<std::pair<double, double>> zooms;
    std::vector<std::string> labels;
    auto zoomWatch = container.listen(select(studioProvider, &Studio::zoom),
                                      [&](double previous, double next) { zooms.emplace_back(previous, next); });
    // Without fireImmediately the listener hears changes only: labels ends up holding "200%" and
    // never the initial "100%".
    auto labelWatch = container.listen(zoomLabelProvider, [&](const std::string& next) { labels.push_back(next); });
    EXPECT_EQ(container.read(zoomLabelProvider), "100%");
    EXPECT_EQ(zoomLabelBuilds, 1);

    auto& studio = container.notifier(studioProvider);
    // Both tool changes produce a new Studio value, yet the selected zoom stays 1.0, so neither
    // the listener nor the label provider reacts.
    studio.setTool("crop");
    studio.setTool("pencil");
    EXPECT_EQ(container.read(zoomLabelProvider), "100%");
    EXPECT_EQ(zoomLabelBuilds, 1) << "a change of another field must not rebuild";
    EXPECT_TRUE(zooms.empty());

    studio.setZoom(2.0);
    EXPECT_EQ(zooms, (std::vector<std::pair<double, double>>{{1.0, 2.0}}));
    EXPECT_EQ(labels, (std::vector<std::string>{"200%"}));
    EXPECT_EQ(zoomLabelBuilds, 2);

    // A selector may be any function of the value.
    std::vector<bool> cropping;
    // At this point the tool is "pencil", so the selection starts as false. "crop" turns it to
    // true, the zoom change leaves it true and is not reported, and "select" turns it back to
    // false: two calls in all.
    auto cropWatch = container.listen(select(studioProvider, [](const Studio& s) { return s.tool == "crop"; }),
                                      [&](bool next) { cropping.push_back(next); });
    studio.setTool("crop");
    studio.setZoom(3.0);
    studio.setTool("select");
    EXPECT_EQ(cropping, (std::vector<bool>{true, false}));
}

TEST(Listen, FireImmediatelyCallsOnceWithTheCurrentValueThenOnChanges) {
    ProviderContainer container;
    std::vector<std::pair<std::string, std::string>> tools;
    // There is no earlier value on the immediate call, so the two-argument listener gets the
    // current one twice: {"select", "select"}. The later change then carries a real previous
    // value.
    auto watch = container.listen(
        select(studioProvider, &Studio::tool),
        [&](const std::string& previous, const std::string& next) { tools.emplace_back(previous, next); },
        {.fireImmediately = true});
    EXPECT_EQ(tools, (std::vector<std::pair<std::string, std::string>>{{"select", "select"}}));
    container.notifier(studioProvider).setTool("draw");
    EXPECT_EQ(tools.back(), (std::pair<std::string, std::string>{"select", "draw"}));

    LogCapture log;
    // The exception thrown in the immediate call must not escape listen(). It ends up as exactly
    // one log line, in the form used for listeners that fail on a change.
    auto throwing = container.listen(
        studioProvider, [](const Studio&) { throw std::runtime_error("first call broke"); }, {.fireImmediately = true});
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"ProviderContainer: A provider listener failed: first call broke"}));
}

int backdropBuilds = 0;
int backdropDisposals = 0;
// The value is the number of the build that produced it, so a read shows whether the element was
// kept or made anew: 1 for the first build, 2 after one drop.
const Provider<int> backdropsProvider(
    [](Ref& ref) {
        ref.onDispose([] { ++backdropDisposals; });
        return ++backdropBuilds;
    },
    ProviderLifetime::AutoDispose);
// Watching backdropsProvider makes this its dependent, which is what keeps that one alive while
// nothing listens to it directly. The first build gives 1 * 10 = 10.
const Provider<int> backdropCountProvider([](Ref& ref) { return ref.watch(backdropsProvider) * 10; },
                                          ProviderLifetime::AutoDispose);

// Unwatched providers are expected to be gone only after the event loop has run, so tests call
// this before checking counts. Several passes let work posted during one pass be handled in a
// later one.
void turnEventLoop() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

TEST(AutoDispose, AProviderNobodyWatchesIsDroppedAndBuiltAfreshWhenWatchedAgain) {
    ProviderContainer container;
    backdropBuilds = backdropDisposals = 0;
    {
        // The subscription lives as long as this block; its destruction ends the listen and leaves
        // both providers unwatched.
        auto watch = container.listen(backdropCountProvider, [](int) {});
        EXPECT_EQ(container.read(backdropCountProvider), 10);
        turnEventLoop();
        EXPECT_EQ(container.elementCount(), 2u) << "watched, and kept alive through its dependent";
        EXPECT_EQ(backdropDisposals, 0);
    }
    turnEventLoop();
    EXPECT_EQ(backdropDisposals, 1);
    // Zero elements shows that the drop runs down the chain: once the dependent is gone, nothing
    // holds backdropsProvider either.
    EXPECT_EQ(container.elementCount(), 0u);

    // backdropBuilds was not reset in between, so 2 means a second build and not a value left over
    // from the first.
    EXPECT_EQ(container.read(backdropsProvider), 2) << "built afresh";
    turnEventLoop();
    EXPECT_EQ(backdropDisposals, 2) << "a plain read does not keep it";

    // A keep-alive provider stays.
    EXPECT_EQ(container.read(studioProvider).zoom, 1.0);
    turnEventLoop();
    // The one element left is studioProvider, which was declared without AutoDispose;
    // backdropsProvider, read just before, is already gone.
    EXPECT_EQ(container.elementCount(), 1u);
}

TEST(AutoDispose, ARebuildingDependentDoesNotDropWhatItWatchesAgain) {
    ProviderContainer container;
    backdropBuilds = backdropDisposals = 0;
    auto watch = container.listen(backdropCountProvider, [](int) {});
    // The rebuild gives up the old dependencies and watches backdropsProvider again. If it were
    // dropped in between, the counters would read 2 builds and 1 disposal instead of 1 and 0.
    container.invalidate(backdropCountProvider);
    turnEventLoop();
    EXPECT_EQ(backdropBuilds, 1);
    EXPECT_EQ(backdropDisposals, 0);
}

int pageBuilds = 0;
// The page number picks the member, and each member has its own element and lifetime. pageBuilds
// is shared, so it counts the builds of all pages together.
const ProviderFamily<std::string, int> pageTitleFamily(
    [](Ref&, const int& page) {
        ++pageBuilds;
        return "Page " + std::to_string(page);
    },
    ProviderLifetime::AutoDispose);

TEST(AutoDispose, EachMemberOfAFamilyIsDroppedOnItsOwn) {
    ProviderContainer container;
    pageBuilds = 0;
    auto watchFirst = container.listen(pageTitleFamily(1), [](const std::string&) {});
    {
        auto watchSecond = container.listen(pageTitleFamily(2), [](const std::string&) {});
        turnEventLoop();
        EXPECT_EQ(container.elementCount(), 2u);
    }
    turnEventLoop();
    EXPECT_EQ(container.elementCount(), 1u);
    EXPECT_EQ(container.read(pageTitleFamily(1)), "Page 1");
    // One build for page 1 and one for page 2. The read just above found page 1 still cached, so
    // dropping its sibling did not touch it.
    EXPECT_EQ(pageBuilds, 2);
}

// A read with no AsyncScope in force gives "none", which is how a lost context would show up in
// the test below.
const AsyncSlot<std::string> buildScope{"none"};

class ScopedLoader : public AsyncNotifier<std::string> {
  public:
    // The sleep forces a real suspension, so the slot is read only after the event loop has
    // resumed the coroutine, when the caller's scope has long ended.
    Task<std::string> build(Ref&) override {
        co_await QCoro::sleepFor(5ms);
        co_return buildScope.get();
    }
};

const AsyncNotifierProvider<ScopedLoader> scopedLoaderProvider;

TEST(AsyncNotifierBuild, TheCoroutineContextHoldsAcrossItsAwaits) {
    ProviderContainer container;
    // This lambda is an ordinary function and no coroutine: the scope ends when it returns the
    // task, before waitFor lets the 5 ms sleep finish. Getting "english" therefore proves that the
    // build carries the context it was started in.
    Task<std::string> loaded = [&] {
        AsyncScope scope(buildScope, std::string("english"));
        return container.future(scopedLoaderProvider);
    }();
    EXPECT_EQ(QCoro::waitFor(loaded), "english");
}

}  // namespace
}  // namespace vd
