// Edits the app's name in the AppIcon brief: one step "App name" of the Showcase history when the
// field is submitted or loses focus. Outside changes (an undo) show in the field unless the user
// is typing in it.
#pragma once

#include <QLineEdit>

namespace vd {

class ProviderContainer;

class ShowcaseAppNameField : public QLineEdit {
    Q_OBJECT
  public:
    explicit ShowcaseAppNameField(ProviderContainer& providers, QWidget* parent = nullptr);

    // Stores the trimmed text as the app name; an unchanged name records nothing.
    void commit();

  protected:
    void focusOutEvent(QFocusEvent* event) override;

  private:
    ProviderContainer& _providers;
};

}  // namespace vd
