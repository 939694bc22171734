// A button whose tap opens a popup menu against it, with a fresh list of entries each time.
#pragma once

#include "ui/widgets/tessaryn_menu.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace vd {

class TessarynMenuButton : public QWidget {
    Q_OBJECT
  public:
    TessarynMenuButton(ProviderContainer& container, QWidget* face,
                       std::function<std::vector<TessarynMenuEntry>()> entries, TessarynMenuAnchor anchor,
                       const std::optional<QString>& tooltip = std::nullopt, QWidget* parent = nullptr);
    // Opens a new menu (a press while one is open has already closed it through its barrier).
    TessarynMenuController* open();

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    ProviderContainer& _container;
    std::function<std::vector<TessarynMenuEntry>()> _entries;
    TessarynMenuAnchor _anchor;
    TessarynPalette _palette;
    bool _hovered = false;
};

}  // namespace vd
