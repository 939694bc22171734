/*
 * Fills a strip with chips for the first categories it is given and puts it in a sideways
 * scroller. A tap only toggles the category in hdriBrowserFilterProvider; the browser body watches
 * that filter and builds a new row with the selection drawn.
 */
#include "ui/hdri_browser/polyhaven_category_chips.h"

#include "state/environments/environment_providers.h"
#include "ui/hdri_browser/browser_chip.h"
#include "ui/widgets/tessaryn_horizontal_scroll.h"

#include <QHBoxLayout>

namespace vd {

PolyHavenCategoryChips::PolyHavenCategoryChips(ProviderContainer& container,
                                               const std::vector<std::pair<std::string, int>>& categories,
                                               const std::optional<std::string>& selected, QWidget* parent)
    : QWidget(parent) {
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Keeps the given order and cuts the end: of 20 categories the first 14 get a chip, so the
    // most used must come first.
    const size_t count = std::min<size_t>(categories.size(), kMaxChips);
    for (size_t i = 0; i < count; ++i) {
        // A copy, because the tap handler outlives the vector it comes from.
        const std::string category = categories[i].first;
        auto* chip = new BrowserChip(
            container, QString("%1  %2").arg(QString::fromStdString(category)).arg(categories[i].second), 26,
            [&container, category] { container.notifier(hdriBrowserFilterProvider).toggleCategory(category); }, strip);
        chip->setSelected(selected == category);
        _chips.push_back(chip);
        row->addWidget(chip);
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new TessarynHorizontalScroll(container, strip, this));
    setFixedHeight(26);
}

}  // namespace vd
