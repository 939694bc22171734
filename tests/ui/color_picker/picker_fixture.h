// A provider container with a theme and a memory preference store, the shipped fonts, a window
// with an overlay host, and pictures written for a person to look at.
#pragma once

#include "core/config/preference_store_provider.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme_notifier.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "support/test_paths.h"
#include "ui/widgets/overlay_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <memory>

namespace vd::test {

class PickerTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        static const int loaded = loadAppFonts(QDir(assetsDir()).filePath("fonts"));
        (void)loaded;
    }

    void SetUp() override {
        prefs = std::make_shared<MemoryPreferenceStore>();
        container = std::make_unique<ProviderContainer>(
            std::vector<Override>{preferenceStoreProvider.overrideWithValue(prefs)});
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        window->setAutoFillBackground(true);
        host = OverlayHost::install(window.get());
        window->show();
    }

    void TearDown() override {
        window.reset();
        container.reset();
    }

    static QImage snapshot(QWidget& widget, const QString& name) {
        QImage image = widget.grab().toImage();
        image.save(QDir(outputDir("ui_color_picker")).filePath(name + ".png"));
        return image;
    }

    // A press, moves in steps to `to`, and a release, as a pointer drag.
    static void drag(QWidget* widget, QPoint from, QPoint to, int steps = 4) {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i) {
            const QPoint at = from + (to - from) * i / steps;
            QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(widget, &move);
        }
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    }

    std::shared_ptr<MemoryPreferenceStore> prefs;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> window;
    OverlayHost* host = nullptr;
};

}  // namespace vd::test
