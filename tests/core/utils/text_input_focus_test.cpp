#include "core/utils/text_input_focus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace vd {
namespace {

TEST(TextInputFocus, OnlyAnEditableTextFieldCounts) {
    EXPECT_FALSE(isTextInputFocused());  // nothing has focus yet

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* search = new QLineEdit(&window);
    auto* spin = new QSpinBox(&window);
    auto* button = new QPushButton("Go", &window);
    for (QWidget* w : {static_cast<QWidget*>(search), static_cast<QWidget*>(spin), static_cast<QWidget*>(button)})
        layout->addWidget(w);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    search->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(isTextInputFocused());

    spin->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(isTextInputFocused());

    button->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(isTextInputFocused());
}

}  // namespace
}  // namespace vd
