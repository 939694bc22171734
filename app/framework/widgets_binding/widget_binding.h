// How a widget watches providers and listenables: apply runs at once with the current value
// and again after each change, until the widget is destroyed (or unwatchAll), so a themed
// control repaints when the palette changes and is never called once gone.
//
//     watchProvider(*this, container, tessarynPaletteProvider,
//                   [this](const TessarynPalette& palette) { setPalette(toQPalette(palette)); });
//     watchProvider(*this, container, select(studioProvider, &StudioState::zoom),
//                   [this](double zoom) { _zoomLabel->setText(zoomText(zoom)); });
#pragma once

#include "framework/notify/listenable.h"
#include "framework/providers/provider_container.h"
#include "framework/widgets_binding/widget_subscriptions.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace vd {

// provider may be a provider or a select(); apply takes the (selected) value.
template <typename P, typename Apply>
void watchProvider(QWidget& widget, ProviderContainer& container, const P& provider, Apply apply) {
    auto guarded = [target = QPointer<QWidget>(&widget), apply = std::move(apply)](const auto& value) mutable {
        if (target) apply(value);
    };
    WidgetSubscriptions::of(widget).keep(
        container.listen(provider, std::move(guarded), ListenOptions{.fireImmediately = true}));
}

// apply runs at once and after each change of listenable.
void watchListenable(QWidget& widget, Listenable& listenable, std::function<void()> apply);

// Stops every watch of the widget.
void unwatchAll(QWidget& widget);

}  // namespace vd
