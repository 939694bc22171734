// A closed box showing the chosen option; a click opens a menu of the options below it.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "ui/widgets/tessaryn_menu.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace vd {

struct TessarynDropdownOption {
    QString value;
    QString label;
    std::optional<char32_t> icon;
    std::optional<double> aspectGlyph;  // an aspect-ratio glyph as the leading mark
    bool enabled = true;
    std::optional<QString> detail;
};

class TessarynDropdown : public QWidget {
    Q_OBJECT
  public:
    TessarynDropdown(ProviderContainer& container, QString value, std::vector<TessarynDropdownOption> options,
                     std::function<void(const QString&)> onChanged, std::optional<int> width = std::nullopt,
                     QWidget* parent = nullptr);
    void setValue(QString value);
    // The option shown: the first whose value matches, else the first.
    const TessarynDropdownOption* shownOption() const;
    // The menu entries a click opens with.
    std::vector<TessarynMenuEntry> menuEntries() const;
    TessarynMenuController* openMenu();
    QSize sizeHint() const override;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    ProviderContainer& _container;
    QString _value;
    std::vector<TessarynDropdownOption> _options;
    std::function<void(const QString&)> _onChanged;
    std::optional<int> _width;
    TessarynPalette _palette;
};

}  // namespace vd
