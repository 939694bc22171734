// An editor for root-screen tests that is nothing but the project title the root screen hands it,
// where the Showcase screen shows it.
#pragma once

#include "vireldeck_app/app/vireldeck_home.h"

#include <QVBoxLayout>
#include <QWidget>

namespace vd::test {

inline auto titleOnlyEditor() {
    return [](std::function<QWidget*()> makeTitle, QWidget* parent) -> QWidget* {
        auto* editor = new QWidget(parent);
        (new QVBoxLayout(editor))->addWidget(makeTitle(), 0, Qt::AlignTop | Qt::AlignLeft);
        return editor;
    };
}

}  // namespace vd::test
