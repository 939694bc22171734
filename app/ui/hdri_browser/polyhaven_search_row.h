// The search field and the resolution buttons above the listing.
#pragma once

#include "services/polyhaven/model/polyhaven_resolution.h"

#include <QWidget>

#include <map>

class QLineEdit;

namespace vd {

class BrowserChip;
class ProviderContainer;

class PolyHavenSearchRow : public QWidget {
    Q_OBJECT
  public:
    explicit PolyHavenSearchRow(ProviderContainer& container, QWidget* parent = nullptr);
    QLineEdit* field() const { return _field; }
    // Throws std::out_of_range for a resolution the constructor made no chip for; r1k, r2k and r4k
    // have one.
    BrowserChip* resolutionButton(PolyHavenResolution resolution) const { return _buttons.at(resolution); }

  private:
    QLineEdit* _field;
    // Filled once in the constructor. The chips are children of the row, so these pointers own
    // nothing.
    std::map<PolyHavenResolution, BrowserChip*> _buttons;
};

}  // namespace vd
