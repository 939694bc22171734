// The question asked before unsaved work would be lost: on quit, new and open.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vd {

class ProviderContainer;

enum class VireldeckUnsavedChoice { save, discard, cancel };

// "Don't Save", "Cancel", "Save"; a prompt closed without an answer is cancel.
void askVireldeckUnsaved(QWidget* context, ProviderContainer& container, const QString& title,
                         std::function<void(VireldeckUnsavedChoice)> onChoice);

}  // namespace vd
