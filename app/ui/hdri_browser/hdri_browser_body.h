// The body of the HDRI browser: the search row, then the listing by its state (loading, failed,
// loaded: category chips, the last install's error, the grid of matching HDRIs, the credit).
// One install runs at a time; the others wait faded until it ends.
#pragma once

#include "framework/async/task.h"
#include "services/polyhaven/model/polyhaven_asset.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QScrollArea;

namespace vd {

class PolyHavenSearchRow;
class ProviderContainer;

// What the browser hands back after an install.
struct InstalledHdri {
    PolyHavenAsset asset;
};

class HdriBrowserBody : public QWidget {
    Q_OBJECT
  public:
    HdriBrowserBody(ProviderContainer& container, std::function<void(const InstalledHdri&)> onInstalled,
                    QWidget* parent = nullptr);

    PolyHavenSearchRow* searchRow() const { return _searchRow; }
    // The listing area's current content.
    QWidget* listing() const { return _listing; }
    const std::optional<std::string>& installingId() const { return _installingId; }
    const std::optional<QString>& errorText() const { return _error; }

    // Installs asset at the filter's resolution; nothing while another install runs.
    void install(const PolyHavenAsset& asset);

  private:
    Task<void> runInstall(PolyHavenAsset asset);
    void rebuild();
    QWidget* buildListPart(const std::vector<PolyHavenAsset>& assets);

    ProviderContainer& _container;
    std::function<void(const InstalledHdri&)> _onInstalled;
    PolyHavenSearchRow* _searchRow;
    QScrollArea* _scroll;
    QWidget* _listing = nullptr;
    std::optional<std::string> _installingId;
    std::optional<QString> _error;
};

}  // namespace vd
