/*
 * Checks that the modal tracker reports open while an overlay token, an active dialog or an
 * overlay scope is registered.
 */
#include "state/services/modal_dialog_tracker.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(ModalDialogTracker, CountsDialogsAndOverlaysOnceEach) {
    // The tracker's state is static, so revisions are compared with a starting value, not with
    // zero.
    const uint64_t start = ModalDialogTracker::revision();
    EXPECT_FALSE(ModalDialogTracker::isOpen());
    int token = 0;
    ModalDialogTracker::enterOverlay(&token);
    ModalDialogTracker::enterOverlay(&token);
    EXPECT_EQ(ModalDialogTracker::revision(), start + 1) << "the same token counts once";
    EXPECT_TRUE(ModalDialogTracker::isOpen());
    ModalDialogTracker::exitOverlay(&token);
    EXPECT_FALSE(ModalDialogTracker::isOpen());

    int dialog = 0;
    bool active = true;
    // The predicate captures active by reference, so the tracker can notice the change below with
    // no further call to it.
    ModalDialogTracker::didPushDialog(&dialog, [&] { return active; });
    EXPECT_TRUE(ModalDialogTracker::isOpen());
    active = false;
    const uint64_t before = ModalDialogTracker::revision();
    EXPECT_FALSE(ModalDialogTracker::isOpen()) << "a dialog gone without a pop stops counting";
    EXPECT_EQ(ModalDialogTracker::revision(), before);

    {
        ModalOverlayScope panel;
        EXPECT_TRUE(ModalDialogTracker::isOpen());
    }
    EXPECT_FALSE(ModalDialogTracker::isOpen());
}

}  // namespace
}  // namespace vd
