// A root screen in a window of its own, over a fake project, with the window's destruction
// recorded instead of performed.
#pragma once

#include "core/config/preference_store_provider.h"
#include "core/theme/app_fonts.h"
#include "fake_project.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "support/test_paths.h"
#include "title_only_editor.h"
#include "ui/widgets/tessaryn_dialog.h"
#include "ui/widgets/tessaryn_notice_controller.h"
#include "ui/widgets/tessaryn_pressable.h"
#include "ui/window/window_manager.h"
#include "vireldeck_app/app/app_exit_gate.h"
#include "vireldeck_app/app/vireldeck_home.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QVBoxLayout>

namespace vd::test {

class HomeTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        static const int loaded = loadAppFonts(QDir(assetsDir()).filePath("fonts"));
        (void)loaded;
    }

    void SetUp() override {
        AppExitGate::resetForTesting();
        destroyed = 0;
        VireldeckHome::destroyWindow() = [this](WindowManager&) { ++destroyed; };
        container = std::make_unique<ProviderContainer>(
            std::vector<Override>{preferenceStoreProvider.overrideWithValue(std::shared_ptr<PreferenceStore>(prefs))});
        top = std::make_unique<QWidget>();
        top->resize(1000, 700);
        window = std::make_unique<WindowManager>(top.get());
        auto* layout = new QVBoxLayout(top.get());
        layout->setContentsMargins(0, 0, 0, 0);
        hooks.makeEditor = titleOnlyEditor();
        hooks.settleStores = [this]() -> Task<void> {
            ++flushed;
            co_return;
        };
        hooks.disposeRenderer = [this]() -> Task<void> {
            ++disposed;
            co_return;
        };
    }

    void build() {
        home = new VireldeckHome(*container, *window, project, hooks, top.get());
        top->layout()->addWidget(home);
        top->show();
    }

    void TearDown() override {
        for (const auto& notice : TessarynNoticeController::instance().notices())
            TessarynNoticeController::instance().close(notice.id);
        top.reset();
        window.reset();
        container.reset();
        VireldeckHome::destroyWindow() = [](WindowManager& w) { w.destroyWindow(); };
        AppExitGate::resetForTesting();
    }

    static bool waitFor(const std::function<bool()>& done, int ms = 3000) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms) QTest::qWait(10);
        return done();
    }

    // The open dialog shell, if any.
    TessarynDialogShell* prompt() const {
        const auto shells = top->findChildren<TessarynDialogShell*>();
        for (auto* shell : shells)
            if (shell->isVisible()) return shell;
        return nullptr;
    }

    // Presses one of the prompt's actions: "Don't Save", "Cancel", "Save", in that order.
    bool answer(VireldeckUnsavedChoice choice) {
        TessarynDialogShell* shell = prompt();
        if (!shell || shell->actionButtons().size() != 3) return false;
        const int index = choice == VireldeckUnsavedChoice::discard  ? 0
                          : choice == VireldeckUnsavedChoice::cancel ? 1
                                                                     : 2;
        QTest::mouseClick(shell->actionButtons()[size_t(index)], Qt::LeftButton);
        return true;
    }

    std::shared_ptr<MemoryPreferenceStore> prefs = std::make_shared<MemoryPreferenceStore>();
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> top;
    std::unique_ptr<WindowManager> window;
    FakeProject project;
    VireldeckEditorHooks hooks;
    VireldeckHome* home = nullptr;
    int destroyed = 0;
    int flushed = 0;
    int disposed = 0;
};

}  // namespace vd::test
