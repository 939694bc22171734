/*
 * Covers the project notifier: how stored recent entries are read, how the window title follows
 * name and dirtiness, how the recents list is loaded, ordered and cut, and when autosave writes.
 * Each notifier test starts from a session fixture, whose seed callback fills preferences and
 * storage before the project is first used there. Loads and writes run as coroutines, so a test
 * settles the event loop before it looks at their results.
 */
#include "state/project/project_notifier.h"

#include "session_fixture.h"
#include "state/preferences/editing_prefs.h"
#include "state/preferences/editing_prefs_notifier.h"
#include "support/python_runner.h"

#include <QThread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

using test::MemoryRecentsStorage;
using test::SessionFixture;

// The smallest layer that makes a page count as non-empty. It draws nothing.
class TestLayer : public EditorLayerKind<TestLayer> {
  public:
    explicit TestLayer(std::string id) : EditorLayerKind(LayerCommon{.id = std::move(id)}) {}
    std::string_view kindName() const override { return "image"; }
    void render(Canvas&, const LayerRenderContext&) const override {}

  private:
    // The class adds no data of its own, so its own part is equal for any two test layers and the
    // hash can be constant.
    bool equalsOwn(const EditorLayer&) const override { return true; }
    size_t hashOwn() const override { return 0; }
};

// Turns a string view constant into the std::string that the preference store calls here take.
std::string key(std::string_view name) {
    return std::string(name);
}

TEST(RecentFileEntry, ReadsStoredTextsLeniently) {
    struct Case {
        std::string stored, path, name;
        std::optional<std::string> thumbnail;
        bool hasDate;
    };
    // The name falls back to the file name without its last extension: "archive.tar.gz" gives
    // "archive.tar", while ".hidden" has no extension to drop. Outer whitespace is trimmed, a
    // stored name wins over the path, and a date that cannot be parsed is left out without losing
    // the entry.
    const std::vector<Case> cases{
        {" /work/Brand.tessaryn \n", "/work/Brand.tessaryn", "Brand", std::nullopt, false},
        {".hidden", ".hidden", ".hidden", std::nullopt, false},
        {"/a/archive.tar.gz", "/a/archive.tar.gz", "archive.tar", std::nullopt, false},
        {R"({"path":"/w/x.vireldeck","thumbnailPath":"/t.png","modifiedAt":"2026-01-02T03:04:05"})", "/w/x.vireldeck",
         "x", "/t.png", true},
        {R"({"path":"/w/y.vireldeck","name":"Shown","modifiedAt":"yesterday"})", "/w/y.vireldeck", "Shown",
         std::nullopt, false},
        // A broken object is taken as a bare path.
        {R"({"path":7})", R"({"path":7})", R"({"path":7})", std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto entry = RecentFileEntry::fromStored(c.stored);
        EXPECT_EQ(entry.path, c.path) << c.stored;
        EXPECT_EQ(entry.name, c.name) << c.stored;
        EXPECT_EQ(entry.thumbnailPath, c.thumbnail) << c.stored;
        EXPECT_EQ(entry.modifiedAt.has_value(), c.hasDate) << c.stored;
    }
}

TEST(ProjectNotifier, WindowTitleFollowsSessionsNameAndDirtiness) {
    SessionFixture f;
    // No session is open, so marking dirty adds no star and the title stays the bare application
    // name.
    f.project().markDirty();
    EXPECT_EQ(f.project().windowTitle(), "Vireldeck");

    f.manager().openSession(SessionFixture::document("Untitled"), std::nullopt, true);
    EXPECT_EQ(f.project().windowTitle(), "Untitled* - Vireldeck");

    // Once there is a path, the title takes the file's stem, "Launch", and not the document's
    // name, "Doc".
    f.manager().openSession(SessionFixture::document("Doc"), std::string("/work/Launch.vireldeck"), false);
    EXPECT_EQ(f.project().windowTitle(), "Launch - Vireldeck");
    // Opening sessions has already sent titles, so the check below counts from here: the first
    // call adds one, the second none.
    const auto sent = f.neighbours->titles.size();
    f.project().markDirty();
    EXPECT_EQ(f.project().windowTitle(), "Launch* - Vireldeck");
    f.project().markDirty();  // already dirty: nothing, not even the title
    EXPECT_EQ(f.neighbours->titles.size(), sent + 1);

    // The older extension is stripped too, whatever its case.
    f.manager().openSession(SessionFixture::document("Doc"), std::string("/work/Old.TESSARYN"), false);
    EXPECT_EQ(f.project().windowTitle(), "Old - Vireldeck");
}

// The window and the unsaved-changes question both follow the project's changes: whoever is told
// of one reads the title of that very state, never the one before it.
TEST(ProjectNotifier, AListenerReadsTheTitleOfTheStateItIsToldAbout) {
    SessionFixture f;
    f.manager().openSession(SessionFixture::document("Doc"), std::string("/work/Launch.vireldeck"), false);
    // Each entry pairs the dirtiness in the state handed to the listener with the title read back
    // from the notifier during the call. A title updated after the listeners ran would show up
    // here as the previous one.
    std::vector<std::pair<bool, std::string>> seen;
    const ProviderSubscription watch = f.container.listen(projectProvider, [&f, &seen](const ProjectState& state) {
        seen.emplace_back(state.isDirty, f.project().windowTitle());
    });

    f.project().markDirty();
    // The revision passed is the current one, so no edit came after the save and the project turns
    // clean.
    f.project().markSaved("/work/Launch.vireldeck", false, f.project().editRevision());
    f.project().markDirty();
    f.project().markDirtyCleared();  // a new project: no file yet
    f.manager().openSession(SessionFixture::document("Doc"), std::string("/work/Other.vireldeck"), true);

    const std::vector<std::pair<bool, std::string>> expected{{true, "Launch* - Vireldeck"},
                                                             {false, "Launch - Vireldeck"},
                                                             {true, "Launch* - Vireldeck"},
                                                             {false, "Doc - Vireldeck"},
                                                             {true, "Other* - Vireldeck"}};
    // The whole list is compared, so a step that notified twice would fail as well. Opening
    // "Other" has to arrive as one change carrying both the new path and the dirtiness.
    EXPECT_EQ(seen, expected);
}

TEST(ProjectNotifier, RecentsKeepTheNewestFirstAndNeverListAutosaves) {
    SessionFixture f([](MemoryPreferenceStore&, MemoryRecentsStorage& storage) {
        storage.existing = {"/w/a.vireldeck"};
        // An entry is stored as JSON text inside the JSON document, hence the dump of each one.
        // The path is also listed as existing, since the load drops files that are gone.
        storage.stored = Json{{"files", {RecentFileEntry{"/w/a.vireldeck", "a", "/thumbs/a.png"}.toJson().dump()}}};
    });
    f.project();
    f.settle();
    ASSERT_TRUE(f.project().recentsLoadFinished());
    EXPECT_TRUE(f.storage->writes.empty());  // an intact list is not rewritten

    f.project().markSaved("/w/b.vireldeck");
    f.project().markSaved("/home/u/.local/share/vireldeck/autosave/latest.vireldeck");
    // Saving a file that is already listed moves it to the front instead of adding it again: a,
    // then b, a becomes a, b.
    f.project().markSaved("/w/a.vireldeck");
    f.settle();
    const auto& recents = f.container.read(projectProvider).recentFiles;
    ASSERT_EQ(recents.size(), 2u);
    EXPECT_EQ(recents[0].path, "/w/a.vireldeck");
    // The thumbnail came from the stored entry; saving again must carry it over to the moved one.
    EXPECT_EQ(recents[0].thumbnailPath, std::string("/thumbs/a.png"));
    EXPECT_EQ(recents[1].path, "/w/b.vireldeck");

    // The stored document, judged by Python's json: {"files": [<JSON text of an entry>, ...]}.
    const auto out = test::runPython(R"(
import json, sys
doc = json.loads(sys.stdin.read())
assert list(doc) == ["files"], doc
for text in doc["files"]:
    assert isinstance(text, str)
    entry = json.loads(text)
    assert "/autosave/" not in entry["path"]
    print(entry["path"], entry["name"], "modifiedAt" in entry)
)",
                                     f.storage->stored->dump());
    EXPECT_EQ(out, "/w/a.vireldeck a True\n/w/b.vireldeck b True\n");
}

TEST(ProjectNotifier, LoadDropsMissingFilesAndLimitsApplyOnChange) {
    SessionFixture f([](MemoryPreferenceStore& prefs, MemoryRecentsStorage& storage) {
        prefs.setInt(key(EditingPrefs::recentLimitKey), 2);
        storage.existing = {"/w/1.tessaryn", "/w/2.tessaryn", "/w/3.tessaryn"};
        // Five items are stored: one file is missing and the number 5 is not text, which leaves
        // three. Bare paths are accepted beside JSON entries.
        storage.stored = Json{{"files", {"/w/1.tessaryn", "/w/gone.tessaryn", "/w/2.tessaryn", 5, "/w/3.tessaryn"}}};
    });
    f.project();
    f.settle();
    EXPECT_EQ(f.container.read(projectProvider).recentFiles.size(), 3u);  // the limit waits for a change
    ASSERT_EQ(f.storage->writes.size(), 1u);                              // rewritten without the missing file
    EXPECT_EQ(f.storage->writes[0]["files"].size(), 3u);

    f.project().markSaved("/w/new.tessaryn");
    f.settle();
    const auto& recents = f.container.read(projectProvider).recentFiles;
    // The new file goes in front of 1, 2 and 3, and the limit of 2 then keeps "new" and "1".
    ASSERT_EQ(recents.size(), 2u);
    EXPECT_EQ(recents[0].name, "new");
    EXPECT_EQ(recents[1].name, "1");

    // A negative limit keeps nothing.
    auto& prefs = f.container.notifier(editingPrefsProvider);
    // The eighth argument is the recents limit. Changing the preference is enough to cut the list,
    // without another save.
    prefs.setState(prefs.state().copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                          std::nullopt, std::nullopt, -3));
    f.settle();
    EXPECT_TRUE(f.container.read(projectProvider).recentFiles.empty());
}

TEST(ProjectNotifier, AutosaveIntervalHasAFloorAndCanBeOff) {
    struct Case {
        bool enabled;
        int64_t seconds;
        bool running;
        int intervalMs;
    };
    // Intervals below five seconds are raised to it, so 0 and -60 both give 5000 ms, while 30
    // gives 30000 ms. The interval is checked only where the timer runs.
    for (const auto& c : std::vector<Case>{
             {true, 0, true, 5000}, {true, -60, true, 5000}, {true, 30, true, 30000}, {false, 30, false, 0}}) {
        SessionFixture f([&](MemoryPreferenceStore& prefs, MemoryRecentsStorage&) {
            prefs.setBool(key(EditingPrefs::autoSaveEnabledKey), c.enabled);
            prefs.setInt(key(EditingPrefs::autoSaveIntervalKey), c.seconds);
        });
        EXPECT_EQ(f.project().autosaveTimerActive(), c.running) << c.seconds;
        if (c.running) {
            EXPECT_EQ(f.project().autosaveIntervalMs(), c.intervalMs) << c.seconds;
        }
    }
}

TEST(ProjectNotifier, AutosaveWritesOnlyDirtyLayeredDocumentsAndNeverTwiceAtOnce) {
    SessionFixture f;
    // Calls the autosave directly instead of waiting for its timer, then lets the coroutine it
    // started proceed.
    auto tick = [&] {
        f.project().autosaveTick();
        f.settle();
    };
    auto doc = SessionFixture::document("A");
    f.manager().openSession(doc, std::string("/w/a.vireldeck"), false);
    tick();  // clean
    f.project().markDirty();
    tick();  // no page holds a layer
    EXPECT_TRUE(f.neighbours->autosaves.empty());

    doc.layers = {std::make_shared<TestLayer>("l1")};
    // The project was marked dirty above and now has a layer, so the open edit session is the one
    // remaining reason not to write.
    f.container.notifier(editorDocumentProvider).setState(doc);
    f.neighbours->reimagineOpen = true;
    tick();  // an edit session is open
    EXPECT_TRUE(f.neighbours->autosaves.empty());
    f.neighbours->reimagineOpen = false;

    // The fake records the payload before it starts waiting. One entry therefore shows that the
    // first write began, and a second entry would show that a tick overlapped it.
    f.neighbours->holdWrites = true;
    tick();
    tick();  // the first attempt still writes: this tick is skipped
    ASSERT_EQ(f.neighbours->autosaves.size(), 1u);
    f.neighbours->holdWrites = false;
    // The held write sleeps in 1 ms steps, so it needs real time and event processing to end. A
    // tick before that is skipped, and a later one adds the second payload. The bound of 500
    // rounds turns a stuck write into a failure instead of a hang.
    for (int i = 0; i < 500 && f.neighbours->autosaves.size() < 2; ++i) {
        QThread::msleep(1);  // let the held write wake up and finish
        tick();
    }
    EXPECT_EQ(f.neighbours->autosaves.size(), 2u);
    const auto& saved = f.neighbours->autosaves[0];
    EXPECT_EQ(saved.document.layers.size(), 1u);
    ASSERT_EQ(saved.pages.size(), 1u);
    // The page list must carry the live document with its new layer, not the page as it was when
    // the session opened.
    EXPECT_EQ(saved.pages[0].document, saved.document);
    // Autosave leaves the project's binding and dirtiness alone.
    EXPECT_TRUE(f.container.read(projectProvider).isDirty);
    EXPECT_EQ(f.container.read(projectProvider).filePath, std::string("/w/a.vireldeck"));
}

}  // namespace
}  // namespace vd
