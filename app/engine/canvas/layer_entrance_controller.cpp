/*
 * Plays one set of entrances at a time: arm collects the entries and starts a ticker, onFrame
 * moves the elapsed time on, and finish drops both ticker and entries. An empty entry list means
 * that nothing is running. State is changed before the listeners are notified, so they read the
 * new values.
 */
#include "engine/canvas/layer_entrance_controller.h"

#include <QCoreApplication>


namespace vd {

LayerEntranceController::LayerEntranceController(FrameTickerFactory tickers) : _tickers(std::move(tickers)) {}

LayerEntranceController& LayerEntranceController::instance() {
    static LayerEntranceController* controller = new LayerEntranceController();  // lives as long as the process
    return *controller;
}

bool LayerEntranceController::arm(const std::vector<std::vector<LayerPtr>>& pages, QSizeF canvasSize) {
    finish();
    std::vector<LayerEntranceEntry> entries;
    // The delays of every page start from 0 again, so the pages animate side by side, not one
    // after another.
    for (const auto& layers : pages) {
        auto page = buildLayerEntranceTimeline(layers, canvasSize);
        entries.insert(entries.end(), page.begin(), page.end());
    }
    if (entries.empty()) return false;
    _entries = std::move(entries);
    _elapsed = std::chrono::microseconds(0);
    _total = layerEntranceTotal(_entries);
    // Without a running application there are no frames to tick.
    if (QCoreApplication::instance() && _tickers) {
        _ticker = _tickers();
        _ticker->start([this](std::int64_t elapsedUs) { onFrame(elapsedUs); });
    }
    notifyListeners();
    return true;
}

void LayerEntranceController::onFrame(std::int64_t elapsedUs) {
    _elapsed = std::chrono::microseconds(elapsedUs);
    // A frame exactly at the total already finishes. finish then drops the ticker from inside its
    // own tick, which TimerTicker allows by copying the callback and deleting its timer later.
    if (_elapsed < _total)
        notifyListeners();
    else
        finish();
}

void LayerEntranceController::finish() {
    if (_ticker) {
        _ticker->stop();
        _ticker.reset();
    }
    if (_entries.empty()) return;
    _entries.clear();
    _elapsed = std::chrono::microseconds(0);
    notifyListeners();
}

void LayerEntranceController::remove(const std::string& layerId) {
    std::vector<LayerEntranceEntry> kept;
    for (const LayerEntranceEntry& entry : _entries)
        if (entry.layerId != layerId) kept.push_back(entry);
    if (kept.size() == _entries.size()) return;
    if (kept.empty()) return finish();
    _entries = std::move(kept);
    notifyListeners();
}

}  // namespace vd
