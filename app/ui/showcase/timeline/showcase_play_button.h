// The transport's play button: a glyph and "Play" while paused, "Pause" while playing, drawn in
// the theme's colours in every state (its hover fill is the toolbar buttons' own), under a tooltip
// with its label and the Space shortcut.
#pragma once

#include "ui/widgets/box_painting.h"
#include "ui/widgets/fade.h"
#include "ui/widgets/tessaryn_pressable.h"

#include <QString>

namespace vd {

class TessarynTooltip;

class ShowcasePlayButton : public TessarynPressable {
    Q_OBJECT
  public:
    ShowcasePlayButton(ProviderContainer& container, std::function<void()> onPressed, QWidget* parent = nullptr);

    void setPlaying(bool playing);
    bool playing() const { return _playing; }
    QString label() const;
    // The look as shown now (it fades between states).
    BoxDecoration shownBackground() const { return _background.shown(); }
    uint32_t shownInk() const { return _ink.shown(); }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void stateChanged() override;

  private:
    BoxDecoration backgroundOf() const;
    uint32_t inkOf() const;

    bool _playing = false;
    TessarynTooltip* _tooltip;
    Fade<BoxDecoration> _background;
    Fade<uint32_t> _ink;
};

}  // namespace vd
