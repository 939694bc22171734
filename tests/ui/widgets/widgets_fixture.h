// Shared by the control tests: a provider container whose theme can be switched, the shipped
// fonts, a window with an overlay host, and pictures left for a person to look at.
#pragma once

#include "core/config/preference_store_provider.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme_notifier.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "state/services/feature_use_recorder.h"
#include "support/test_paths.h"
#include "ui/widgets/overlay_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vd::test {

// A busy, colourful page, so that frosted surfaces show what they blur.
class PatternBackdrop : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, width(), height());
        gradient.setColorAt(0, QColor(0xff, 0x7a, 0x59));
        gradient.setColorAt(0.5, QColor(0x7a, 0x5c, 0xff));
        gradient.setColorAt(1, QColor(0x1f, 0xc8, 0xa0));
        painter.fillRect(rect(), gradient);
        painter.setPen(QPen(QColor(255, 255, 255, 90), 5));
        for (int x = -height(); x < width(); x += 36) painter.drawLine(x, 0, x + height(), height());
    }
};

class WidgetsTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        static const int loaded = loadAppFonts(QDir(assetsDir()).filePath("fonts"));
        (void)loaded;
    }

    void SetUp() override {
        // Feature uses are kept here instead of reaching analytics.
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            preferenceStoreProvider.overrideWithValue(std::make_shared<MemoryPreferenceStore>()),
            featureUseRecorderProvider.overrideWithValue(
                FeatureUseRecorder([this](const std::string& feature) { featuresUsed.push_back(feature); }))});
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->setAutoFillBackground(true);
        host = OverlayHost::install(window.get());
        window->show();
    }

    void TearDown() override {
        window.reset();
        container.reset();
    }

    void setTheme(AppThemeId id) { container->notifier(appThemeProvider).setTheme(id); }
    const TessarynPalette& palette() { return container->read(tessarynPaletteProvider); }

    // Writes the widget's picture (with the overlay entries over it) for review and returns it.
    static QImage snapshot(QWidget& widget, const QString& name) {
        QImage image = widget.grab().toImage();
        image.save(QDir(outputDir("ui_widgets")).filePath(name + ".png"));
        return image;
    }

    // Runs the event loop until done() or the time is up.
    static bool waitFor(const std::function<bool()>& done, int ms = 3000) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms) QTest::qWait(10);
        return done();
    }

    static void hover(QWidget& widget) {
        QEnterEvent enter(QPointF(2, 2), widget.mapTo(widget.window(), QPointF(2, 2)),
                          widget.mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(&widget, &enter);
    }
    static void unhover(QWidget& widget) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&widget, &leave);
    }

    std::vector<std::string> featuresUsed;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> window;
    OverlayHost* host = nullptr;
};

}  // namespace vd::test
