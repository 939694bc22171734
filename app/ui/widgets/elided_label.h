// A one-line label that cuts its text with an ellipsis to the width it is given, instead of
// clipping it mid-glyph; the whole text stays in its tooltip when it is cut.
#pragma once

#include <QLabel>

namespace vd {

class ElidedLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ElidedLabel(QString text = {}, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return _full; }
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void elide();

    QString _full;
};

}  // namespace vd
