// What the application needs of its top-level window, over QWidget's window states. Events
// arrive once a change has settled: a resize only after the user stopped resizing.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

namespace vd {

class WindowManager : public QObject {
    Q_OBJECT
  public:
    explicit WindowManager(QWidget* window, QObject* parent = nullptr);

    QWidget* window() const { return _window; }
    bool isFullScreen() const;
    bool isMaximized() const;
    bool isMinimized() const;
    // The frame's outer bounds in device-independent pixels.
    QRect bounds() const;

    void maximize();
    void unmaximize();
    void setFullScreen(bool on);
    void restore();
    void showAndFocus();
    void setMinimumSize(int width, int height);
    void setTitle(const QString& title);

    // While on, a close request of the window becomes closeRequested (queued) and the window stays.
    void setPreventClose(bool on);
    bool preventClose() const { return _preventClose; }
    // Closes the window for good, past the close prevention, once the event loop is back.
    void destroyWindow();

    // The pause after the last size change that counts as the end of a resize.
    static constexpr int resizeSettleMs = 300;

  signals:
    void resized();
    void maximized();
    void unmaximized();
    void enteredFullScreen();
    void leftFullScreen();
    void closeRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> _window;
    QTimer _resizeSettle;
    Qt::WindowStates _lastStates;
    bool _preventClose = false;
    bool _destroying = false;
};

}  // namespace vd
