// A text in which every occurrence of the brand word is set in the brand typeface. The text is
// always plain: spans are laid out with text formats, never markup, so outside text (file
// names, agent or server messages) shows exactly as given.
#pragma once

#include "core/theme/text_style.h"

#include <QTextLayout>
#include <QWidget>

namespace vd {

class TessarynBrandText : public QWidget {
    Q_OBJECT
  public:
    explicit TessarynBrandText(QString text = {}, ThemeTextStyle style = {}, QWidget* parent = nullptr);

    void setText(QString text);
    void setTextStyle(ThemeTextStyle style);
    void setAlignment(Qt::Alignment alignment);
    void setMaxLines(int maxLines);  // 0: unlimited; the last line ends with an ellipsis when cut
    void setLineHeight(double factor);
    // Off: the whole text in the given style, for plain messages.
    void setBrandSpans(bool on);

    const QString& text() const { return _text; }
    // The text as drawn, after cutting to the maximum number of lines.
    QString shownText() const;
    int lineCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Line {
        QString text;
        int start = 0;
        double width = 0;
    };
    std::vector<Line> layoutLines(double width) const;
    QFont baseFont() const;
    QList<QTextLayout::FormatRange> ranges() const;
    double lineHeight() const;

    QString _text;
    ThemeTextStyle _style;
    Qt::Alignment _alignment = Qt::AlignLeft;
    int _maxLines = 0;
    double _lineHeight = 0;  // 0: the font's own
    bool _brandSpans = true;
};

}  // namespace vd
