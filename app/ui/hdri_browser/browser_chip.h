// A small rounded text button that can be drawn selected: the resolution buttons and the
// category chips of the browser.
#pragma once

#include "ui/widgets/tessaryn_pressable.h"

namespace vd {

class BrowserChip : public TessarynPressable {
    Q_OBJECT
  public:
    BrowserChip(ProviderContainer& container, QString label, int height, std::function<void()> onPressed,
                QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    const QString& label() const { return _label; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString _label;
    bool _selected = false;
};

}  // namespace vd
