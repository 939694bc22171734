// What the stock browser shows and drives: a search holder seen as photos of the stock client.
// Hosts whose holder keeps photos of another type hand the browser conversions both ways.
#pragma once

#include "framework/providers/provider_container.h"
#include "framework/widgets_binding/widget_binding.h"
#include "services/stock/stock_photo.h"
#include "state/library/stock_search_notifier.h"

#include <QWidget>

#include <functional>
#include <string>

namespace vd {

using StockBrowserView = StockSearchState<StockProvider, StockPhoto>;

struct StockBrowserSource {
    std::function<StockBrowserView()> read;
    // Calls show with the view at once and after each change, while widget lives.
    std::function<void(QWidget& widget, std::function<void(const StockBrowserView&)> show)> watch;
    std::function<void(std::string query)> submit;
    std::function<void()> loadMore;
    std::function<void()> clear;
    std::function<void(StockProvider)> setProvider;
};

// toView turns the holder's state into the browser's view; toProvider turns a library into the
// holder's provider value.
template <typename Holder, typename ToView, typename ToProvider>
StockBrowserSource stockBrowserSource(ProviderContainer& container, const NotifierProvider<Holder>& search,
                                      ToView toView, ToProvider toProvider) {
    ProviderContainer* c = &container;
    const NotifierProvider<Holder>* s = &search;
    StockBrowserSource source;
    source.read = [c, s, toView] { return toView(c->read(*s)); };
    source.watch = [c, s, toView](QWidget& widget, std::function<void(const StockBrowserView&)> show) {
        watchProvider(widget, *c, *s, [toView, show](const auto& state) { show(toView(state)); });
    };
    source.submit = [c, s](std::string query) { static_cast<void>(c->notifier(*s).submit(std::move(query))); };
    source.loadMore = [c, s] { static_cast<void>(c->notifier(*s).loadMore()); };
    source.clear = [c, s] { c->notifier(*s).clear(); };
    source.setProvider = [c, s, toProvider](StockProvider provider) { c->notifier(*s).setProvider(toProvider(provider)); };
    return source;
}

}  // namespace vd
