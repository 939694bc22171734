// The 256 x 1 table of a layer's four tone curves, per key (a layer id, or "smart-filter:" and
// a layer id), rebuilt when the curves change. Live painting requests without waiting and reads
// the current table, which may still be the one of older curves; while a build runs only the
// newest curves asked for are remembered, so a slider drag costs at most one build after it.
// UI thread.
#pragma once

#include "framework/async/task.h"
#include "framework/notify/change_notifier.h"
#include "layers/adjustments/tone_curve.h"
#include "engine/image/decode/srgb_decode.h"

#include <map>
#include <set>
#include <string>

namespace vd {

class ToneCurveLutCache : public ChangeNotifier {
  public:
    using Builder = std::function<Task<ImagePtr>(ToneCurves curves)>;

    static ToneCurveLutCache& instance();
    // builder: the combined table made on a worker, unless given (tests give their own).
    explicit ToneCurveLutCache(Builder builder = {});

    // The key's current table, or null.
    ImagePtr current(const std::string& key) const;
    // A layer's own table (keyed by its id), as the compositor's graders read it: none, or
    // possibly one of older curves while a build runs.
    ImagePtr get(const std::string& layerId) const { return current(layerId); }
    void request(const std::string& key, const ToneCurves& curves);
    // A table for exactly these curves, built now unless the key holds it.
    Task<ImagePtr> ensure(std::string key, ToneCurves curves);
    void remove(const std::string& key);
    void clear();

    // The table as an image: pixel i is (r(m), g(m), b(m), 255) with m = master(i).
    static QImage combinedImage(const ToneCurves& curves);

  private:
    struct Entry {
        ImagePtr image;
        ToneCurves curves;
    };
    Task<void> build(std::string key, ToneCurves curves);

    Builder _builder;
    std::map<std::string, Entry> _entries;
    std::set<std::string> _building;
    std::map<std::string, ToneCurves> _pending;
};

}  // namespace vd
