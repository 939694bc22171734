// The popover under the Export button: the export settings, a one-line summary of the video that
// would be written, and the two buttons that start a video or a frame export through the host.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace vd {

class ProviderContainer;

// "6.0 s · 30 fps · 1080 x 1920".
QString showcaseExportSummary(int64_t durationMs, int fps, QSize size);

class ShowcaseExportPanel : public QWidget {
    Q_OBJECT
  public:
    static constexpr int panelWidth = 320;

    ShowcaseExportPanel(ProviderContainer& providers, std::function<void()> onExportVideo,
                        std::function<void()> onSaveFrame, QWidget* parent = nullptr);

    QString summary() const;
    QString frameLine() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void rebuild();
    void showPlayhead(int64_t playheadMs);

    ProviderContainer& _providers;
    std::function<void()> _onExportVideo;
    std::function<void()> _onSaveFrame;
    QWidget* _content = nullptr;
    QLabel* _summary = nullptr;
    QLabel* _frame = nullptr;
};

}  // namespace vd
