// The progress pill over the viewport: hidden while no export runs, otherwise a spinner, what is
// being rendered, a cancel button and, for a video being rendered, a thin progress bar.
#pragma once

#include "core/theme/linear_gradient_style.h"
#include "services/export/state/showcase_export_notifier.h"

#include <QColor>
#include <QWidget>

class QLabel;

namespace vd {

class ProviderContainer;
class TessarynToolbarIconButton;

// The bar under the pill: a rounded track and the left part of the full-width gradient.
class ShowcaseExportBar : public QWidget {
    Q_OBJECT
  public:
    explicit ShowcaseExportBar(QWidget* parent = nullptr);
    // Answers whether anything drawn changed (a non-number fraction always counts as a change).
    bool setLook(double fraction, QColor track, LinearGradientStyle fill);
    double fraction() const { return _fraction; }

    static void paintBar(QPainter& painter, QSizeF size, double fraction, const QColor& track,
                         const LinearGradientStyle& fill);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double _fraction = 0;
    QColor _track;
    LinearGradientStyle _fill;
};

class ShowcaseExportPill : public QWidget {
    Q_OBJECT
  public:
    explicit ShowcaseExportPill(ProviderContainer& providers, QWidget* parent = nullptr);

    static QString messageFor(const ShowcaseExportState& state);

    QString message() const;
    TessarynToolbarIconButton* cancelButton() const { return _cancel; }
    ShowcaseExportBar* bar() const { return _bar; }

    // What the cancel button does when it is enabled.
    void cancel();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void apply(const ShowcaseExportState& state);
    void place();

    ProviderContainer& _providers;
    QWidget* _toolbar = nullptr;
    QLabel* _label = nullptr;
    TessarynToolbarIconButton* _cancel = nullptr;
    ShowcaseExportBar* _bar = nullptr;
};

}  // namespace vd
