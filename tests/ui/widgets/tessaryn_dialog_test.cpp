/*
 * Opens confirmation, quit and general dialogs, answers them with simulated clicks and keys, and
 * checks what their callbacks receive. Each show function returns an OverlayRoute, and the fixture
 * casts its content to the dialog shell, through which the tests reach the buttons, title and
 * palette. Most results sit in nested optionals: the outer one tells whether the callback ran, the
 * inner one whether it carried an answer. One test only takes pictures in both themes.
 */
#include "ui/widgets/tessaryn_dialog.h"

#include "ui/widgets/tessaryn_brand_text.h"
#include "ui/widgets/tessaryn_buttons.h"
#include "ui/widgets/tessaryn_quit_prompt.h"

#include "widgets_fixture.h"

#include <QLabel>

namespace vd {
namespace {

class DialogTest : public test::WidgetsTest {
  protected:
    // Gives null when the route's content is not a dialog shell, so a caller that wants a readable
    // failure asserts on the result first.
    static TessarynDialogShell* shellOf(OverlayRoute* route) {
        return dynamic_cast<TessarynDialogShell*>(route->content());
    }
    void pressEscape(OverlayRoute* route) { QTest::keyClick(route, Qt::Key_Escape); }
    // The point is 5 px from the route's top-left corner and must stay outside the card, or the
    // press would not count as one on the barrier.
    void tapBarrier(OverlayRoute* route) { QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(5, 5)); }
};

TEST_F(DialogTest, ConfirmationAnswersByButtonAndGivesNoneOtherwise) {
    enum class Close { confirm, cancel, escape, barrier, closeButton };
    struct Case {
        Close how;
        std::optional<bool> nullable;
    };
    // Only the two action buttons give an answer; Escape, the barrier and the close button all
    // close the dialog with none.
    for (const Case& c : {Case{Close::confirm, true}, Case{Close::cancel, false}, Case{Close::escape, std::nullopt},
                          Case{Close::barrier, std::nullopt}, Case{Close::closeButton, std::nullopt}}) {
        // Empty means the callback has not run, while a set outer value holding nullopt means the
        // dialog closed without an answer. A single optional could not tell these apart.
        std::optional<std::optional<bool>> nullable;
        std::optional<bool> plain;
        OverlayRoute* route = showTessarynConfirmNullable(window.get(), *container, "Stop the export?", "m", "Stop",
                                                          "Cancel", [&](std::optional<bool> r) { nullable = r; });
        TessarynDialogShell* shell = shellOf(route);
        ASSERT_NE(shell, nullptr);
        ASSERT_EQ(shell->actionButtons().size(), 2u);
        switch (c.how) {
            // The action buttons are listed from cancel at index 0 to confirm at index 1.
            case Close::confirm:
                QTest::mouseClick(shell->actionButtons()[1], Qt::LeftButton);
                break;
            case Close::cancel:
                QTest::mouseClick(shell->actionButtons()[0], Qt::LeftButton);
                break;
            case Close::escape:
                pressEscape(route);
                break;
            case Close::barrier:
                tapBarrier(route);
                break;
            case Close::closeButton:
                QTest::mouseClick(shell->closeButton(), Qt::LeftButton);
                break;
        }
        // No wait comes before this check, so the callback has to run while the input is being
        // handled. The assertion also guards the dereference below.
        ASSERT_TRUE(nullable.has_value()) << int(c.how);
        EXPECT_EQ(*nullable, c.nullable) << int(c.how);
        // Lets the event loop run once more, so work queued by the closing dialog is not left for
        // the next one.
        QTest::qWait(1);

        // The plain variant gets no cancel label here but still has two buttons in the same order.
        OverlayRoute* second =
            showTessarynConfirm(window.get(), *container, "t", "m", "OK", [&](bool r) { plain = r; });
        // The barrier and close button cases also use Escape here, as all three stand for closing
        // without an answer.
        if (c.how == Close::confirm)
            QTest::mouseClick(shellOf(second)->actionButtons()[1], Qt::LeftButton);
        else if (c.how == Close::cancel)
            QTest::mouseClick(shellOf(second)->actionButtons()[0], Qt::LeftButton);
        else
            pressEscape(second);
        ASSERT_TRUE(plain.has_value());
        // The plain variant folds "no answer" into false: confirm gives true, cancel gives false,
        // and nullopt becomes false through value_or.
        EXPECT_EQ(*plain, c.nullable.value_or(false));
        QTest::qWait(1);
    }
}

TEST_F(DialogTest, TheQuitPromptIgnoresBarrierAndEscapeButNotItsCloseButton) {
    std::optional<std::optional<QuitChoice>> answer;
    OverlayRoute* route = showTessarynQuitPrompt(window.get(), *container, "Save changes to \"Launch\"?", "Quit",
                                                 [&](std::optional<QuitChoice> c) { answer = c; });
    pressEscape(route);
    tapBarrier(route);
    // The outer optional is still empty, which proves that neither input reached the callback, not
    // even with an empty choice.
    EXPECT_FALSE(answer.has_value());
    TessarynDialogShell* shell = shellOf(route);
    ASSERT_EQ(shell->actionButtons().size(), 3u);
    // Equal shares with 8 px gaps.
    const QRect a = shell->actionButtons()[0]->geometry();
    const QRect b = shell->actionButtons()[1]->geometry();
    const QRect c = shell->actionButtons()[2]->geometry();
    // One pixel of difference is allowed because the row's width need not divide evenly by three.
    EXPECT_LE(std::abs(a.width() - c.width()), 1);
    // QRect::right() is the last column inside the rectangle, hence the extra 1. With a right of
    // 99 and a left of 108, columns 100 to 107 lie between: 108 - 99 - 1 = 8.
    EXPECT_EQ(b.left() - a.right() - 1, 8);
    EXPECT_EQ(c.left() - b.right() - 1, 8);
    EXPECT_EQ(shell->cardRect().width(), 420);
    QTest::mouseClick(shell->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(answer.has_value());
    // The close button reports no choice at all, which differs from the middle button's
    // QuitChoice::cancel below.
    EXPECT_FALSE(answer->has_value());

    for (const auto& [index, choice] :
         {std::pair{0, QuitChoice::discard}, std::pair{1, QuitChoice::cancel}, std::pair{2, QuitChoice::save}}) {
        // Without the reset, the answer of the previous round would satisfy the check even if this
        // prompt never called back.
        answer.reset();
        QTest::qWait(1);
        OverlayRoute* prompt = showTessarynQuitPrompt(window.get(), *container, "m", "t",
                                                      [&](std::optional<QuitChoice> c) { answer = c; });
        QTest::mouseClick(shellOf(prompt)->actionButtons()[std::size_t(index)], Qt::LeftButton);
        // Tests both levels, that the callback ran and that it carried a choice, so the double
        // dereference below is valid.
        ASSERT_TRUE(answer && *answer);
        EXPECT_EQ(**answer, choice);
    }
}

TEST_F(DialogTest, OutsideTextIsShownAsWrittenAndTheThemeRecoloursAnOpenDialog) {
    // Markup with an image reference, passed as title and message, must come out character for
    // character.
    const QString hostile = "<b>x</b><img src=\"/etc/hosts\">";
    OverlayRoute* route = showTessarynConfirm(window.get(), *container, hostile, hostile, "OK", [](bool) {});
    TessarynDialogShell* shell = shellOf(route);
    EXPECT_EQ(shell->titleText()->text(), hostile);  // one line: its shown text is cut with an ellipsis
    const auto messages = shell->findChildren<TessarynBrandText*>();
    // Guards the loop: if no text besides the title existed, its check would never run and the
    // test would pass for nothing.
    bool found = false;
    for (TessarynBrandText* text : messages)
        if (text != shell->titleText()) {
            found = true;
            EXPECT_EQ(text->shownText(), hostile);
        }
    EXPECT_TRUE(found);
    // A QLabel detects rich text by default, so one showing such a string could render the markup.
    EXPECT_TRUE(shell->findChildren<QLabel*>().isEmpty()) << "no rich-text capable label in the dialog";

    // Read while the first theme is active, since the shell's palette is expected to change in
    // place without reopening the dialog.
    const uint32_t darkBackground = shell->palette().background;
    setTheme(AppThemeId::light);
    EXPECT_NE(shell->palette().background, darkBackground);
    EXPECT_EQ(shell->palette().background, palette().background);
    route->pop();
}

TEST_F(DialogTest, ABleedDialogIsItsBodyAloneAndClosesByTheBarrier) {
    std::optional<std::optional<QVariant>> closed;
    TessarynDialogOptions options;
    options.bleed = true;
    // An action is passed on purpose, so that the empty button list below shows that bleed drops
    // it.
    options.actions = {{"Ignored", [] {}, true}};
    OverlayRoute* route = showTessarynDialog(
        window.get(), *container, "t", [](OverlayRoute&) { return new QWidget; }, options,
        [&](std::optional<QVariant> r) { closed = r; });
    TessarynDialogShell* shell = shellOf(route);
    EXPECT_EQ(shell->closeButton(), nullptr);
    EXPECT_EQ(shell->titleText(), nullptr);
    EXPECT_TRUE(shell->actionButtons().empty());
    // The click goes to the shell itself, not to the route as in tapBarrier.
    QTest::mouseClick(shell, Qt::LeftButton, {}, QPoint(4, 4));  // the shadow margin belongs to the barrier
    ASSERT_TRUE(closed.has_value());
    EXPECT_FALSE(closed->has_value());
}

TEST_F(DialogTest, ScreenshotOfAConfirmationAndTheQuitPrompt) {
    auto* page = new QWidget(window.get());
    page->setGeometry(window->rect());
    page->setStyleSheet("background: #3a4a6a;");
    page->show();
    OverlayRoute* route = showTessarynConfirm(window.get(), *container, "Shorten the video?",
                                              "The video is longer than the recording. The last 4.2 seconds of the "
                                              "Tessaryn timeline will be cut.",
                                              "Shorten", [](bool) {});
    // Gives the dialog time to be laid out and painted before the picture is taken.
    QTest::qWait(30);
    snapshot(*window, "dialog_confirm_dark");
    route->pop();
    // The first dialog is popped before the switch, so the quit prompt is built in the light theme
    // from the start.
    setTheme(AppThemeId::light);
    showTessarynQuitPrompt(window.get(), *container, "Do you want to save the changes you made to \"Launch video\"?",
                           "Unsaved changes", [](std::optional<QuitChoice>) {});
    QTest::qWait(30);
    snapshot(*window, "dialog_quit_light");
}

}  // namespace
}  // namespace vd
