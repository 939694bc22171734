// What a text layer value computes on first use and keeps: its fitted lines, wrapped layout,
// layout block and ink reach. All of it is stale once a font registers (the font generation
// moves), since a layout made before its font arrived used a fallback's metrics.
#pragma once

#include "layers/text/fit_lines.h"
#include "layers/text/text_block.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace vd {

struct TextLayoutMemo {
    std::recursive_mutex lock;
    std::uint64_t generation = 0;
    std::optional<std::shared_ptr<const FitLines>> fit;
    std::optional<WrappedTextLayout> wrapped;
    std::shared_ptr<const TextBlock> block;
    std::optional<double> headroom;
    std::optional<double> sideReach;

    // Drops everything made under another font generation; call with lock held.
    void renew(std::uint64_t current) {
        if (generation == current) return;
        generation = current;
        fit.reset();
        wrapped.reset();
        block.reset();
        headroom.reset();
        sideReach.reset();
    }
};

}  // namespace vd
