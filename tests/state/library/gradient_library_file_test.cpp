// The library through the real file store and the provider the palette watches.
#include "../../services/storage/storage_test_support.h"
#include "state/library/gradient_library_file_storage.h"
#include "state/library/gradient_library.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QProcess>

#include <nlohmann/json.hpp>

namespace vd {
namespace {

using namespace std::chrono_literals;
using GradientLibraryFileTest = test::AppDataFolders;

// Two stops at the ends, 0.0 and 1.0, make the smallest gradient that the tests can tell apart by
// colour.
GradientFill twoStops(uint32_t from, uint32_t to) {
    GradientFill gradient;
    gradient.stops = {GradientStop{from, 0.0}, GradientStop{to, 1.0}};
    return gradient;
}

// Loading and saving both finish on the event loop, so the wait has to keep it running; a blocking
// sleep would hold up the very work it waits for. It returns once both flags are down, however
// long that takes.
void settle(GradientLibraryNotifier& notifier) {
    while (notifier.loading() || notifier.saving()) QCoro::waitFor(QCoro::sleepFor(5ms));
}

TEST_F(GradientLibraryFileTest, NamesCountEntriesAndTheFileReadsBackWithPython) {
    ProviderContainer container{{gradientLibraryStorageProvider.overrideWithValue(gradientLibraryFileStorage())}};
    auto& library = container.notifier(gradientLibraryProvider);
    container.read(gradientLibraryProvider);
    // The load is waited out first, so that the entries are added to a list that is already in
    // place.
    settle(library);
    const std::string first = library.add(twoStops(0xFF000000u, 0xFFFFFFFFu));
    library.add(twoStops(0xFFFF0000u, 0xFF0000FFu));
    settle(library);

    const auto path = normal / "gradients" / "library.json";
    const Json file = Json::parse(readText(path));
    ASSERT_EQ(file["gradients"].size(), 2u);
    // The file keeps its keys in the order they were written, with the version ahead of the
    // gradients; the script below expects the same order.
    EXPECT_EQ(file.begin().key(), "version");
    EXPECT_EQ(file["gradients"][0]["name"], "Gradient 1");
    EXPECT_EQ(file["gradients"][1]["name"], "Gradient 2");

    // An outside reader agrees on the shape and the id pattern.
    QProcess python;
    // The script gets the path as its first argument. A failed assert ends it with a non-zero exit
    // code and a message on the error stream, which the check below prints.
    python.start("python3", {"-c", R"(import json,re,sys
d=json.load(open(sys.argv[1]))
assert list(d)==['version','gradients'] and d['version']==1
assert all(re.fullmatch(r'grad_[0-9]+_[0-9]+', g['id']) for g in d['gradients'])
print(','.join(g['name'] for g in d['gradients'])))",
                             QString::fromStdString(path.string())});
    // This also fails when python3 cannot be started, so the test needs it on the path.
    ASSERT_TRUE(python.waitForFinished(10000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(python.readAllStandardOutput().trimmed().toStdString(), "Gradient 1,Gradient 2");

    // Removing the first of two leaves one entry, so the next name is made from 1 + 1 and repeats
    // Gradient 2.
    library.remove(first);
    library.add(twoStops(0xFF00FF00u, 0xFF00FFFFu));
    settle(library);
    const Json after = Json::parse(readText(path));
    ASSERT_EQ(after["gradients"].size(), 2u);
    EXPECT_EQ(after["gradients"][0]["name"], "Gradient 2");
    EXPECT_EQ(after["gradients"][1]["name"], "Gradient 2") << "the number counts entries, it is not unique";
}

// A write that is slow to finish must not be overtaken by a later one: the file ends with the
// list as it was last published, and every write sees a complete state.
TEST(GradientLibrarySaves, OverlappingChangesEndWithTheLastState) {
    // Notes the size of the list at the start of each write, how many writes overlap and what was
    // written last. It is declared before the container, so it outlives the writes that refer to
    // it.
    struct SlowFile {
        std::vector<size_t> started;
        int inFlight = 0;
        int maxInFlight = 0;
        Json last;
    } file;
    GradientLibraryStorage storage;
    // An empty value stands for no stored library, so the list starts out empty.
    storage.read = []() -> Task<Json> { co_return Json(); };
    // After the wait the coroutine still reaches the record through this lambda, so the storage
    // holding it must live until the write is done.
    storage.write = [&file](Json json) -> Task<void> {
        file.started.push_back(json["gradients"].size());
        // The counter goes up before the comparison, so a second write starting during the wait
        // would raise the maximum to 2.
        file.maxInFlight = std::max(file.maxInFlight, ++file.inFlight);
        // The first write is the slowest, so an unordered writer would land it last.
        co_await QCoro::sleepFor(file.started.size() == 1 ? 60ms : 5ms);
        file.last = std::move(json);
        --file.inFlight;
    };
    ProviderContainer container{{gradientLibraryStorageProvider.overrideWithValue(storage)}};
    auto& library = container.notifier(gradientLibraryProvider);
    container.read(gradientLibraryProvider);
    settle(library);
    // The five additions and the removal run without returning to the event loop, so no slow write
    // can finish between them.
    for (int i = 0; i < 5; ++i) library.add(twoStops(0xFF000000u + i, 0xFFFFFFFFu));
    const std::string id = container.read(gradientLibraryProvider)[0].id;
    library.remove(id);
    settle(library);
    EXPECT_EQ(file.maxInFlight, 1);
    EXPECT_LE(file.started.size(), 2u) << "changes made during a write are folded into one more";
    ASSERT_TRUE(file.last.is_object());
    // Five added and one removed leave four. A file written from an earlier state would have
    // another count or still begin with the removed id.
    EXPECT_EQ(file.last["gradients"].size(), 4u);
    EXPECT_NE(file.last["gradients"][0]["id"], id);
}

}  // namespace
}  // namespace vd
