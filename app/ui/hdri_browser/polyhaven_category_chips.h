// The most used categories of the whole listing as a sideways row of chips, each reading the
// category and its count; tapping one narrows the listing to it, tapping it again widens it.
#pragma once

#include <QWidget>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vd {

class BrowserChip;
class ProviderContainer;

class PolyHavenCategoryChips : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMaxChips = 14;

    PolyHavenCategoryChips(ProviderContainer& container, const std::vector<std::pair<std::string, int>>& categories,
                           const std::optional<std::string>& selected, QWidget* parent = nullptr);
    const std::vector<BrowserChip*>& chips() const { return _chips; }

  private:
    std::vector<BrowserChip*> _chips;
};

}  // namespace vd
