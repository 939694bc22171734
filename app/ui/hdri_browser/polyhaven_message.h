// A message in the middle of the listing area, optionally with a tappable action under it.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace vd {

class ProviderContainer;

class PolyHavenMessage : public QWidget {
    Q_OBJECT
  public:
    PolyHavenMessage(ProviderContainer& container, const QString& text,
                     std::optional<QString> actionLabel = std::nullopt, std::function<void()> action = {},
                     QWidget* parent = nullptr);
    QString text() const;
    // The action's label, when there is one.
    QLabel* actionLabel() const { return _action; }

  private:
    QLabel* _text;
    QLabel* _action = nullptr;
};

}  // namespace vd
