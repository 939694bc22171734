/*
 * Checks the binding of widgets to providers and to plain listenables. watchProvider and
 * watchListenable call back once at registration and again on later changes, until the widget is
 * destroyed, the watched object goes away or unwatchAll is called. The tests destroy the two sides
 * in either order and use call counters and label texts to show which updates arrived.
 */
#include "framework/widgets_binding/widget_binding.h"
#include "framework/notify/value_notifier.h"
#include "framework/providers/providers.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <memory>
#include <string>

namespace vd {
namespace {

struct Palette {
    std::string accent;
    std::string surface;
    bool operator==(const Palette&) const = default;
};

class PaletteNotifier : public Notifier<Palette> {
  public:
    Palette build(Ref&) override { return {"blue", "white"}; }
    void setAccent(std::string accent) { setState({std::move(accent), state().surface}); }
    void setSurface(std::string surface) { setState({state().accent, std::move(surface)}); }
};

const NotifierProvider<PaletteNotifier> paletteProvider;

// A themed control: its text shows the accent, and it counts how often it was restyled.
class AccentLabel : public QLabel {
  public:
    // The callback runs once during construction, so the label has its text right away. It keeps a
    // reference to restyles, so the counter must outlive the label.
    AccentLabel(ProviderContainer& container, int& restyles) {
        watchProvider(*this, container, select(paletteProvider, &Palette::accent),
                      [this, &restyles](const std::string& accent) {
                          ++restyles;
                          setText(QString::fromStdString(accent));
                      });
    }
};

// Run under AddressSanitizer too: a call into a destroyed label would be a use after free.
TEST(WidgetBinding, AWatchingWidgetFollowsItsSelectionAndIsNeverCalledOnceDestroyed) {
    ProviderContainer container;
    int restyles = 0;
    // Held by pointer so that the test can destroy the label while the container lives on.
    auto label = std::make_unique<AccentLabel>(container, restyles);
    EXPECT_EQ(label->text(), "blue");
    EXPECT_EQ(restyles, 1);

    container.notifier(paletteProvider).setAccent("green");
    EXPECT_EQ(label->text(), "green");
    // Restyles stand at 2: one from construction and one for "green". The surface is outside the
    // selection, so the count stays there.
    container.notifier(paletteProvider).setSurface("black");
    EXPECT_EQ(restyles, 2) << "a change outside the selected part must not restyle";

    label.reset();
    // The provider still changes, but the destroyed label's subscription is gone, so the counter
    // stays at 2.
    container.notifier(paletteProvider).setAccent("red");
    EXPECT_EQ(restyles, 2);
}

TEST(WidgetBinding, AWidgetMayOutliveTheContainerAndTheListenableItWatched) {
    int calls = 0;
    // Declared outside the block, so it is destroyed after both the container and the notifier it
    // watches.
    QLabel label;
    {
        ProviderContainer container;
        watchProvider(label, container, paletteProvider, [&](const Palette& palette) {
            ++calls;
            label.setText(QString::fromStdString(palette.surface));
        });
        ValueNotifier<int> zoom(100);
        watchListenable(label, zoom, [&] { label.setToolTip(QString::number(zoom.value())); });
        zoom.setValue(150);
        EXPECT_EQ(label.toolTip(), "150");
        // One subscription for the provider and one for the listenable; the label tracks both
        // kinds together.
        EXPECT_EQ(WidgetSubscriptions::of(label).count(), 2u);
    }
    // The only call is the one made at registration. Tearing down the container must not call the
    // widget again, and the label keeps its last text.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(label.text(), "white");
}

TEST(WidgetBinding, UnwatchAllStopsUpdatesWhileTheWidgetLives) {
    ValueNotifier<int> zoom(100);
    QLabel label;
    watchListenable(label, zoom, [&] { label.setText(QString::number(zoom.value())); });
    EXPECT_EQ(label.text(), "100");
    unwatchAll(label);
    zoom.setValue(200);
    EXPECT_EQ(label.text(), "100");
    // The listener is really removed from the notifier, and not merely ignored when it fires.
    EXPECT_FALSE(zoom.hasListeners());
}

}  // namespace
}  // namespace vd
