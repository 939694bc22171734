// The compare view's before-images as the editor takes them: the page a session shows gets its
// own once, and a step that changes the canvas size takes it again.
#include "commands/history/command.h"
#include "commands/history/command_context.h"
#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "engine/image/compare_before_image_cache/compare_before_image_cache.h"
#include "state/documents/document/editor_document_notifier.h"
#include "state/sessions/document_session_manager.h"
#include "support/keep_for_look.h"
#include "vireldeck_app/app/document_resource_installs.h"
#include "vireldeck_app/app/vireldeck_editor.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace vd {
namespace {

// Doubles the canvas's width.
class WidenCanvas : public Command {
  public:
    void execute(const CommandContext& context) override { resize(context, 2); }
    void undo(const CommandContext& context) override { resize(context, 0.5); }
    std::string label() const override { return "Widen"; }
    std::string analyticsName() const override { return "WidenCanvas"; }
    int64_t retainedBytes() const override { return 0; }

  private:
    static void resize(const CommandContext& context, double factor) {
        EditorDocumentState next = context.document->state();
        next.canvasSize.setWidth(next.canvasSize.width() * factor);
        context.document->setState(std::move(next));
    }
};

bool waitForImage(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 30000) QTest::qWait(10);
    return done();
}

TEST(CompareBeforeImages, TheShownPageIsCapturedAndACanvasSizeStepCapturesItAgain) {
    installDocumentResources();
    std::vector<Override> overrides = documentSessionSeamOverrides();
    overrides.push_back(preferenceStoreProvider.overrideWithValue(std::make_shared<MemoryPreferenceStore>()));
    ProviderContainer container(std::move(overrides));
    VireldeckEditor editor(container, [](const std::string&) {});
    DocumentSessionManager& sessions = container.notifier(documentSessionManagerProvider);

    EditorDocumentState page;
    page.name = "Before";
    page.canvasSize = QSizeF(120, 80);
    page.isBackgroundTransparent = false;
    page.backgroundFill = SolidFill{0xFF3366CCu};
    sessions.openSession(page, std::nullopt, false);
    const DocumentSession* active = container.read(documentSessionManagerProvider).activeOrNull();
    ASSERT_NE(active, nullptr);
    const std::string sessionId = active->id;
    const std::string key = CompareBeforeImageCache::keyFor(sessionId, active->activePageId);
    CompareBeforeImageCache& images = CompareBeforeImageCache::instance();
    ASSERT_TRUE(waitForImage([&] { return images.image(key) != nullptr; })) << "no before-image for " << key;
    const CompareBeforeImageCache::ImagePtr shown = images.image(key);
    EXPECT_EQ(shown->size(), QSize(120, 80));
    EXPECT_EQ(shown->pixelColor(60, 40).rgba(), 0xFF3366CCu);
    test::keepForLook(*shown, QStringLiteral("compare_before_image"));

    sessions.historyManager()->execute(std::make_shared<WidenCanvas>(), editor.commandContext());
    ASSERT_TRUE(waitForImage([&] { return images.image(key) != shown; })) << "the canvas change took no new image";
    EXPECT_EQ(images.image(key)->size(), QSize(240, 80));
    images.release(sessionId);
}

}  // namespace
}  // namespace vd
