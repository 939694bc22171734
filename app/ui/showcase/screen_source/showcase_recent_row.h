// A strip of thumbnails under the heading "Recent" offering files used on a screen or as the own
// icon before; clicking one hands its path back. Files no longer on disk are not offered.
#pragma once

#include "core/theme/tessaryn_palette.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vd {

class ProviderContainer;

struct ShowcaseRecentRowOptions {
    std::vector<std::string> paths{};
    std::function<void(const std::string&)> onPick{};
    bool square = false;
    std::function<bool(const std::string&)> isVideo{};
};

class ShowcaseRecentRow : public QWidget {
    Q_OBJECT
  public:
    ShowcaseRecentRow(ProviderContainer& providers, ShowcaseRecentRowOptions options, QWidget* parent = nullptr);

    static QString itemKey(const std::string& path) {
        return QStringLiteral("showcase-recent-") + QString::fromStdString(path);
    }
    // The kept paths, in order (empty: the row shows nothing).
    const std::vector<std::string>& shownPaths() const { return _kept; }
    QSizeF boxSize() const { return _options.square ? QSizeF(40, 40) : QSizeF(64, 40); }
    double boxRadius() const { return _options.square ? 9 : 6; }

  private:
    ShowcaseRecentRowOptions _options;
    std::vector<std::string> _kept;
};

}  // namespace vd
