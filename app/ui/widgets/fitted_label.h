// A label whose text is fitted to the box the layout gives it (see fitted_text.h) and shows whole
// in a tooltip when even the smallest size must cut it.
#pragma once

#include "ui/widgets/fitted_text.h"

#include <QColor>
#include <QWidget>

namespace vd {

class ProviderContainer;
class TessarynTooltip;

class FittedLabel : public QWidget {
    Q_OBJECT
  public:
    FittedLabel(ProviderContainer& container, QString text, QFont font, TextFit fit, Qt::Alignment alignment,
                QWidget* parent = nullptr);

    void setText(QString text);
    void setColor(const QColor& color);
    const QString& fullText() const { return _text; }
    const FittedText& shown() const { return _fitted; }
    bool isCut() const { return _fitted.cut; }

    // As tall as the fit's lines at the label's own size, and as wide as the text on one line.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void refit();

    ProviderContainer& _container;
    QString _text;
    QFont _font;
    TextFit _fit;
    Qt::Alignment _alignment;
    QColor _color;
    FittedText _fitted;
    TessarynTooltip* _tooltip = nullptr;
};

}  // namespace vd
