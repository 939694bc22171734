// The AppIcon picker panel: which swatches show as chosen, the topics' searches, the footer
// with and without a file button, picking a file after the panel went away, closing with the
// studio, and a picture of both tabs for a person to look at.
#include "ui/studio/appicon_picker_panel_body.h"
#include "framework/prefs/memory_preference_store.h"
#include "state/documents/session_seams/active_session_seams.h"
#include "state/studio/appicon_studio_controller.h"
#include "support/test_paths.h"
#include "ui/color_picker/color_swatches.h"
#include "ui/file_panels/sandboxed_file_picker.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

namespace vd {
namespace {

// Lets a test change the active document's session id by hand; it starts as "s1".
class SessionIdNotifier : public Notifier<std::optional<std::string>> {
  public:
    std::optional<std::string> build(Ref&) override { return std::string("s1"); }
    void set(std::string id) { setState(std::move(id)); }
};
const NotifierProvider<SessionIdNotifier> testSessionProvider;

// Holds the container and records what a panel reports. The session id provider is overridden to
// watch testSessionProvider, so set() on that notifier reaches whatever depends on the active
// session.
struct Host {
    ProviderContainer container{
        {activeDocumentSessionIdProvider.overrideWith([](Ref& ref) { return ref.watch(testSessionProvider); })}};
    std::vector<FillStyle> fills;
    std::vector<std::string> queries, images;
    int closed = 0;

    // The callbacks capture this, so the Host must stay in place and outlive its panels; the tests
    // declare it first for that reason. With withImage false, onImage stays empty, and that is
    // what removes the panel's file button.
    AppIconPickerPanelInputs inputs(std::optional<FillStyle> current, bool withImage) {
        AppIconPickerPanelInputs in;
        in.current = std::move(current);
        in.onFill = [this](const FillStyle& fill) { fills.push_back(fill); };
        if (withImage) in.onImage = [this](const std::string& path) { images.push_back(path); };
        in.note = "Shown behind the device.";
        in.submitSearch = [this](const std::string& query) { queries.push_back(query); };
        in.onClose = [this] { ++closed; };
        return in;
    }
};

size_t selectedCount(const AppIconPickerPanelBody& panel) {
    size_t count = 0;
    for (const FillSwatch* swatch : panel.swatches()) count += swatch->selected();
    return count;
}

TEST(AppIconPickerPanel, SwatchesShowTheCurrentFill) {
    Host host;
    AppIconPickerPanelBody none(host.container, host.inputs(std::nullopt, true));
    EXPECT_EQ(selectedCount(none), 0u);

    const FillStyle white = SolidFill{0xFFFFFFFFu};
    AppIconPickerPanelBody panel(host.container, host.inputs(white, true));
    size_t whites = 0;
    // White may be offered by more than one swatch, so the test counts those whose fill equals it
    // and expects that same number to be selected. Selection thus goes by fill value, not by
    // position.
    for (const FillSwatch* swatch : panel.swatches()) whites += swatch->fill() == white;
    EXPECT_GE(whites, 1u);
    EXPECT_EQ(selectedCount(panel), whites);
    EXPECT_TRUE(panel.swatches().front()->selected());  // the "White" quick fill
    EXPECT_EQ(panel.swatches().front()->toolTip(), "White");
}

TEST(AppIconPickerPanel, TopicsSubmitTheirSearchAndTheFooterFollowsItsInputs) {
    Host host;
    AppIconPickerPanelBody panel(host.container, host.inputs(std::nullopt, false));
    EXPECT_EQ(panel.tab(), AppIconPickerTab::theme);
    EXPECT_EQ(panel.fileButton(), nullptr);  // the wallpaper panel: no file button
    const QList<QLabel*> labels = panel.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* label) { return label->text() == "Shown behind the device."; }));

    panel.setTab(AppIconPickerTab::photos);
    EXPECT_FALSE(panel.topic().has_value());
    panel.chooseTopic(2);
    EXPECT_EQ(panel.topic(), 2u);
    // Comparing the whole list also shows that switching to the photos tab submitted nothing by
    // itself; the one query came from choosing the topic at index 2.
    EXPECT_EQ(host.queries, std::vector<std::string>{"mesh gradient blur"});

    AppIconPickerPanelBody withFile(host.container, host.inputs(std::nullopt, true));
    EXPECT_NE(withFile.fileButton(), nullptr);
}

TEST(AppIconPickerPanel, AFileChosenAfterClosingIsRememberedButNotApplied) {
    QTemporaryDir folder;
    const std::string path = QDir(folder.path()).filePath("wall.png").toStdString();
    // openPanel() gives access to a shared, replaceable function, so the previous one is saved and
    // put back at the end. The checks in between are EXPECTs, which carry on after a failure; an
    // ASSERT would return early and leave the replacement in place for later tests.
    auto previous = SandboxedFilePicker::openPanel();
    SandboxedFilePicker::openPanel() = [path](const PanelRequest&) { return std::vector<std::string>{path}; };
    Host host;
    MemoryPreferenceStore preferences;
    AppIconPickerPanelInputs inputs = host.inputs(std::nullopt, true);
    inputs.preferences = &preferences;

    AppIconPickerPanelBody hidden(host.container, inputs);  // never shown
    hidden.pickImageFile();
    // Lets a result that is delivered through the event loop arrive before the checks. The picked
    // path must not reach onImage for a hidden panel, yet the folder preference is still written.
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.images.empty());
    EXPECT_TRUE(preferences.contains("tessaryn_last_dir_import"));

    AppIconPickerPanelBody shown(host.container, inputs);
    shown.show();
    shown.pickImageFile();
    QCoreApplication::processEvents();
    // One entry means the visible panel applied the path once and the hidden one never added it.
    // The file itself is never created, as only its path is passed along.
    EXPECT_EQ(host.images, std::vector<std::string>{path});
    SandboxedFilePicker::openPanel() = previous;
}

TEST(AppIconPickerPanel, ClosesWhenTheStudioLeavesItsContext) {
    Host host;
    auto& studio = host.container.notifier(appIconStudioProvider);
    studio.start(AppIconBorder{}, AppIconMaskKind::squircle, "s1");
    AppIconPickerPanelBody panel(host.container, host.inputs(std::nullopt, true));
    panel.show();

    // This repeats the id already set, so the studio and the session still agree and the panel
    // stays open.
    host.container.notifier(testSessionProvider).set("s1");
    EXPECT_EQ(host.closed, 0);
    // The studio moves to "s2" before the session does. The session then catches up and the panel
    // survives; the later jump to "s3" has no matching studio start, and that mismatch closes it.
    studio.start(AppIconBorder{}, AppIconMaskKind::squircle, "s2");  // active on another document
    host.container.notifier(testSessionProvider).set("s2");
    EXPECT_EQ(host.closed, 0);  // the studio is active on the new document
    host.container.notifier(testSessionProvider).set("s3");
    EXPECT_EQ(host.closed, 1);

    // Active to inactive closes too.
    ProviderContainer other;
    Host second;
    second.container.notifier(appIconStudioProvider).start(AppIconBorder{}, AppIconMaskKind::squircle, "s1");
    AppIconPickerPanelBody again(second.container, second.inputs(std::nullopt, true));
    again.show();
    // The session id is still "s1" here, so the default studio state alone causes the close.
    second.container.notifier(appIconStudioProvider).setState(AppIconStudioState{});
    EXPECT_EQ(second.closed, 1);
}

// Asserts that the three pictures could be written and that the busy flag holds; their look is not
// compared with anything. Events are processed before each grab so that pending layout and state
// changes are in the picture.
TEST(AppIconPickerPanel, PictureOfBothTabs) {
    Host host;
    AppIconPickerPanelBody panel(host.container, host.inputs(SolidFill{0xFF2B2B2Bu}, true));
    panel.setStyleSheet("background: #1E1E24;");
    panel.resize(300, 560);
    panel.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel.grab().save(test::outputDir("ui_studio") + "/picker_theme.png"));
    panel.setTab(AppIconPickerTab::photos);
    // Host's submitSearch just records the query, so choosing a topic here starts no search
    // through it.
    panel.chooseTopic(1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel.grab().save(test::outputDir("ui_studio") + "/picker_photos.png"));
    panel.setBusy(true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(panel.grab().save(test::outputDir("ui_studio") + "/picker_photos_busy.png"));
    EXPECT_TRUE(panel.isBusy());
}

}  // namespace
}  // namespace vd
