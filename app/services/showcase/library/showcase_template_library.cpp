// The 37 camera-move templates in library order. Keys stay inside the reader's ranges so that a
// template's JSON reads back as the same timeline.
#include "services/showcase/library/showcase_template.h"

#include <utility>

namespace vd {
namespace {

using A = ShowcaseAnchor;

// These easings are shared by the keys below; they are ready before any ordinary call builds the
// library, since the list is made on first use and not at start-up.
const ShowcaseEasing kEase = ShowcaseEasing::ease();
const ShowcaseEasing kInOut = ShowcaseEasing::easeInOut();
const ShowcaseEasing kOut = ShowcaseEasing::easeOut();
const ShowcaseEasing kHold = ShowcaseEasing::hold();

// Collects keys for one template in a single chained expression: each method appends one key to
// one track and returns the same object. Nothing is sorted or checked against the duration, so
// calls for a track must be written in rising time and end within it.
struct Motion {
    int64_t durationMs;
    ShowcaseTimeline timeline;

    explicit Motion(int64_t duration) : durationMs(duration) {
        // Every setting except the duration keeps its default value.
        timeline.settings = ShowcaseSettings{}.copyWith({.durationMs = duration});
    }
    // time: anchor, yaw, pitch, roll, distance, panX, panY, focal, easing
    Motion& orbit(int64_t t, A anchor, double yaw, double pitch, double roll, double distance, double panX, double panY,
                  double focal, ShowcaseEasing easing) {
        // The anchor is stored in the key and not in the timeline, so each key must repeat it; the
        // templates below keep one anchor from first key to last.
        timeline.orbit.push_back({t, {anchor, yaw, pitch, roll, distance, panX, panY, focal}, easing});
        return *this;
    }
    Motion& lens(int64_t t, double fStop, double focusOffset, ShowcaseEasing easing = ShowcaseEasing::ease()) {
        // The third lens value stays empty in every template, because this is the only place that
        // adds lens keys.
        timeline.lens.push_back({t, {fStop, focusOffset, std::nullopt}, easing});
        return *this;
    }
    Motion& fold(int64_t t, double angle, ShowcaseEasing easing = ShowcaseEasing::ease()) {
        timeline.fold.push_back({t, {angle}, easing});
        return *this;
    }
    Motion& pose(int64_t t, double yaw, double pitch, double roll, double x, double y, double z,
                 ShowcaseEasing easing) {
        timeline.device.push_back({t, {yaw, pitch, roll, x, y, z}, easing});
        return *this;
    }
    Motion& icon(int64_t t, ShowcaseIconSlot slot, double scale, double glow, double opacity, ShowcaseEasing easing) {
        // The two zeros between scale and glow cannot be set through this builder, so an icon key
        // varies only in slot, scale, glow and opacity.
        timeline.icon.push_back({t, {slot, scale, 0, 0, glow, opacity}, easing});
        return *this;
    }
};

// Each chain ends in a reference to a temporary Motion, which lives until the end of the
// surrounding push_back statement. The timeline may therefore be read here, but no reference to it
// may be kept.
ShowcaseTemplate make(const char* id, const char* name, const Motion& motion,
                      std::optional<std::string> deviceId = std::nullopt, bool foldable = false) {
    // The foldable flag is independent of the fold track: the laptop templates carry fold keys
    // with the flag false and are tied to a device id instead.
    return {id, name, foldable, std::move(deviceId), showcaseMotionOnly(motion.timeline)};
}

// The order of the push_back calls is the library order, so moving a block moves the template.
std::vector<ShowcaseTemplate> buildLibrary() {
    // One id for the nine laptop templates that follow, so they all name the same device.
    const std::string laptop = "macbook_pro";
    std::vector<ShowcaseTemplate> t;
    // The first and last keys match, so the move ends where it began. Distance falls from 0.32 to
    // 0.11 while the focal value rises from 50 to 70, and both enlarge the subject. The focus
    // offset reaches 0 at 2400, ahead of the closest point at 4000, stays there until then and
    // returns to 0.12 with the camera.
    t.push_back(make("dock_push_in", "Dock push-in",
                     Motion(6500)
                         .orbit(0, A::iconDock, 38, -26, 0, 0.32, 0, 0, 50, kEase)
                         .orbit(4000, A::iconDock, 22, -16, 0, 0.11, 0, 0, 70, kInOut)
                         .orbit(6500, A::iconDock, 38, -26, 0, 0.32, 0, 0, 50, kEase)
                         .lens(0, 2.8, 0.12)
                         .lens(2400, 2.8, 0)
                         .lens(4000, 2.8, 0, kInOut)
                         .lens(6500, 2.8, 0.12)));
    // Camera and device turn together: camera yaw gains 10 (24 to 34) while device yaw gains 14
    // (-8 to 6). The roll eases from -8 to -5 and does not reach level.
    t.push_back(make("steep_hero", "Steep hero",
                     Motion(8000)
                         .orbit(0, A::iconDock, 24, -36, -8, 0.3, 0, 0, 50, kInOut)
                         .orbit(8000, A::iconDock, 34, -30, -5, 0.24, 0, 0, 50, kEase)
                         .lens(0, 2.8, 0)
                         .pose(0, -8, 4, 0, 0, 0, 0, kInOut)
                         .pose(8000, 6, 0, 0, 0, 0, 0, kEase)));
    // Yaw swings 58 out in 4100 ms and 58 back in 3400 ms, so the return is the quicker half. The
    // lone fold key gives the lid one angle, 105, with no second key to move towards.
    t.push_back(make("macbook_desk_orbit", "Desk orbit",
                     Motion(7500)
                         .orbit(0, A::deviceCenter, -32, 14, 0, 1.2, 0, -0.08, 38, kEase)
                         .orbit(4100, A::deviceCenter, 26, 20, 0, 1.14, 0, -0.08, 38, kInOut)
                         .orbit(7500, A::deviceCenter, -32, 14, 0, 1.2, 0, -0.08, 38, kInOut)
                         .lens(0, 5.6, 0)
                         .fold(0, 105),
                     laptop));
    // Two equal fold keys keep the lid at 4 until 800, then it opens by 104 in 5200 ms. The camera
    // has no such pause: it moves from 0 and goes on for 2000 ms after the lid has stopped.
    t.push_back(make("macbook_lid_reveal", "Lid reveal",
                     Motion(8000)
                         .orbit(0, A::deviceCenter, -20, 22, 0, 1.1, 0, -0.08, 40, kInOut)
                         .orbit(8000, A::deviceCenter, 10, 16, 0, 1.25, 0, -0.08, 40, kEase)
                         .lens(0, 5.6, 0)
                         .fold(0, 4, kHold)
                         .fold(800, 4, kInOut)
                         .fold(6000, 108),
                     laptop));
    // Camera and lid share the key times 0, 450, 6500 and 7800, so they rest, start and settle
    // together; move a time in one track and the other needs the same change. After 6500 the lid
    // stays at 105 while the camera drifts a little further, from 1.45 to 1.5.
    t.push_back(make("macbook_opening_pullback", "Opening pullback",
                     Motion(7800)
                         .orbit(0, A::deviceCenter, 32, 28, 0, 0.4, 0, 0, 42, kHold)
                         .orbit(450, A::deviceCenter, 32, 28, 0, 0.4, 0, 0, 42, kInOut)
                         .orbit(6500, A::deviceCenter, 12, 17, 0, 1.45, 0, -0.09, 42, kEase)
                         .orbit(7800, A::deviceCenter, 6, 16, 0, 1.5, 0, -0.09, 42, kEase)
                         .lens(0, 5.6, 0)
                         .fold(0, 3, kHold)
                         .fold(450, 3, kInOut)
                         .fold(6500, 105)
                         .fold(7800, 105),
                     laptop));
    // Uses the 450 and 6500 beats of the previous template, but yaw stays 0 so the view remains
    // head-on. The lid's last key is at 6500; after that only the distance changes, by 0.02.
    t.push_back(make("macbook_front_opening", "Front opening pullback",
                     Motion(7800)
                         .orbit(0, A::deviceCenter, 0, 10, 0, 0.45, 0, 0, 42, kHold)
                         .orbit(450, A::deviceCenter, 0, 10, 0, 0.45, 0, 0, 42, kInOut)
                         .orbit(6500, A::deviceCenter, 0, 14, 0, 1.4, 0, -0.08, 42, kInOut)
                         .orbit(7800, A::deviceCenter, 0, 14, 0, 1.42, 0, -0.08, 42, kEase)
                         .lens(0, 5.6, 0)
                         .fold(0, 3, kHold)
                         .fold(450, 3, kInOut)
                         .fold(6500, 104),
                     laptop));
    // Yaw runs evenly from -24 to 24 and so crosses the front halfway, while pitch drops from 43
    // to 36 and the lid stays at 82.
    t.push_back(make("macbook_keyboard_sweep", "Keyboard sweep",
                     Motion(6800)
                         .orbit(0, A::deviceCenter, -24, 43, 0, 0.9, 0, 0, 38, kInOut)
                         .orbit(6800, A::deviceCenter, 24, 36, 0, 0.86, 0, 0, 38, kEase)
                         .lens(0, 4, 0)
                         .fold(0, 82),
                     laptop));
    // The middle yaw is written as 195 and not as -165 so that the numbers run on through 180: 143
    // to 195 is a step of 52, while 143 to -165 would be a drop of 308. The turning point at 3650
    // is exactly half the duration.
    t.push_back(make("macbook_rear_finish", "Lid emblem orbit",
                     Motion(7300)
                         .orbit(0, A::deviceCenter, 143, 18, 0, 1.0, 0, 0, 40, kInOut)
                         .orbit(3650, A::deviceCenter, 195, 20, 0, 0.95, 0, 0, 40, kInOut)
                         .orbit(7300, A::deviceCenter, 143, 18, 0, 1.0, 0, 0, 40, kEase)
                         .lens(0, 5.6, 0)
                         .fold(0, 98),
                     laptop));
    // Yaw goes from -78 to -44 and never changes sign, so the camera stays on one side of the
    // device. The lid is only partly open, at 48.
    t.push_back(make("macbook_side_profile", "Side profile glide",
                     Motion(7000)
                         .orbit(0, A::deviceCenter, -78, 8, 0, 1.05, 0, 0, 45, kInOut)
                         .orbit(7000, A::deviceCenter, -44, 10, 0, 1.0, 0, 0, 45, kEase)
                         .lens(0, 4, 0)
                         .fold(0, 48),
                     laptop));
    // Pitch comes down from 72 to 48 as yaw opens by 10, so the view starts high above the deck
    // and ends at an angle.
    t.push_back(make("macbook_overhead_deck", "Overhead deck",
                     Motion(7200)
                         .orbit(0, A::deviceCenter, 0, 72, 0, 1.1, 0, 0, 38, kInOut)
                         .orbit(7200, A::deviceCenter, 10, 48, 0, 1.05, 0, 0, 38, kEase)
                         .lens(0, 5.6, 0)
                         .fold(0, 108),
                     laptop));
    // Only distance moves: 1.44 to 0.77 by 3700, half the duration, then back. Yaw, pitch and
    // focal value must stay equal in all three keys to keep it a straight push.
    t.push_back(make("macbook_front_screen_push", "Front screen push-in",
                     Motion(7400)
                         .orbit(0, A::deviceCenter, 0, 8, 0, 1.44, 0, 0, 40, kInOut)
                         .orbit(3700, A::deviceCenter, 0, 8, 0, 0.77, 0, 0, 40, kInOut)
                         .orbit(7400, A::deviceCenter, 0, 8, 0, 1.44, 0, 0, 40, kEase)
                         .lens(0, 5.6, 0)
                         .fold(0, 100),
                     laptop));
    // Bound to one device id, like the laptop templates, but without fold keys. Yaw passes through
    // the front, from 56 to -15, a swing of 71, and returns to its first key.
    t.push_back(make("android_profile", "Android profile",
                     Motion(7000)
                         .orbit(0, A::deviceCenter, 56, 8, 0, 0.64, 0, 0, 45, kEase)
                         .orbit(3500, A::deviceCenter, -15, 3, 0, 0.59, 0, 0, 45, kInOut)
                         .orbit(7000, A::deviceCenter, 56, 8, 0, 0.64, 0, 0, 45, kInOut)
                         .lens(0, 5.6, 0),
                     std::string("phone_punch")));
    // Distance grows from 0.08 to 0.34 while the focal value falls from 70 to 50, so both widen
    // the view before the last key returns to the start. The single icon key picks the grid slot
    // with the plain values that icon_pop starts and ends on.
    t.push_back(make("grid_reveal", "Grid reveal",
                     Motion(8000)
                         .orbit(0, A::iconGrid, 8, -6, 0, 0.08, 0, 0, 70, kInOut)
                         .orbit(5000, A::iconGrid, 26, -14, 0, 0.34, 0, 0, 50, kInOut)
                         .orbit(8000, A::iconGrid, 8, -6, 0, 0.08, 0, 0, 70, kEase)
                         .lens(0, 2, 0)
                         .icon(0, ShowcaseIconSlot::grid, 1, 0, 1, kEase)));
    // Two steps of 3000 ms carry yaw from -50 through 0 to 50, with the distance dipping to 0.26
    // in the middle. The way back covers the same 100 in 3500 ms.
    t.push_back(make("hero_orbit", "Hero orbit",
                     Motion(9500)
                         .orbit(0, A::iconDock, -50, -14, 0, 0.3, 0, 0, 50, kEase)
                         .orbit(3000, A::iconDock, 0, -18, 0, 0.26, 0, 0, 50, kEase)
                         .orbit(6000, A::iconDock, 50, -14, 0, 0.3, 0, 0, 50, kInOut)
                         .orbit(9500, A::iconDock, -50, -14, 0, 0.3, 0, 0, 50, kEase)
                         .lens(0, 4, 0)));
    // A small change over a long time: yaw gains 12 and distance loses 0.04 in 9500 ms.
    t.push_back(make("slow_drift", "Slow drift",
                     Motion(9500)
                         .orbit(0, A::iconDock, 18, -12, 0, 0.42, 0, 0, 85, kInOut)
                         .orbit(9500, A::iconDock, 30, -16, 0, 0.38, 0, 0, 85, kEase)
                         .lens(0, 1.8, 0)));
    // The camera hardly moves (yaw by 3, distance by 0.01), which leaves the focus offset to carry
    // the shot: 0.15 to 0 at 3500, then out to 0.1 at the end.
    t.push_back(make("rack_focus", "Rack focus",
                     Motion(8000)
                         .orbit(0, A::iconDock, 20, -14, 0, 0.2, 0, 0, 70, kInOut)
                         .orbit(8000, A::iconDock, 23, -15, 0, 0.19, 0, 0, 70, kEase)
                         .lens(0, 1.8, 0.15, kInOut)
                         .lens(3500, 1.8, 0, kInOut)
                         .lens(8000, 1.8, 0.1)));
    // Scale and glow rise and fall on the same keys: 1 and 0, up to 1.35 and 0.6 at 1800, down
    // through 1.1 and 0.3, then back to the start. The camera makes one slow approach beneath the
    // pulse and has no keys at those times.
    t.push_back(make("icon_pop", "Icon pop",
                     Motion(6500)
                         .orbit(0, A::iconDock, 10, -10, 0, 0.28, 0, 0, 50, kInOut)
                         .orbit(6500, A::iconDock, 16, -12, 0, 0.22, 0, 0, 50, kEase)
                         .lens(0, 2.8, 0)
                         .icon(0, ShowcaseIconSlot::dock, 1, 0, 1, kOut)
                         .icon(1800, ShowcaseIconSlot::dock, 1.35, 0.6, 1, kInOut)
                         .icon(3400, ShowcaseIconSlot::dock, 1.1, 0.3, 1, kInOut)
                         .icon(6500, ShowcaseIconSlot::dock, 1, 0, 1, kEase)));
    // The camera has one key, so all movement comes from the device pose: yaw goes from -25 to 20
    // and back in two halves of 4000 ms, with pitch changing sign on the way.
    t.push_back(make("tilt_turn", "Tilt and turn",
                     Motion(8000)
                         .orbit(0, A::deviceCenter, 0, -4, 0, 0.42, 0, 0, 50, kEase)
                         .lens(0, 4, 0)
                         .pose(0, -25, 10, 0, 0, 0, 0, kInOut)
                         .pose(4000, 20, -6, 0, 0, 0, 0, kInOut)
                         .pose(8000, -25, 10, 0, 0, 0, 0, kEase)));
    // The middle key is the closest point (0.08) and has yaw 0; the two ends mirror each other at
    // -30 and 30.
    t.push_back(make("macro_swing", "Macro swing",
                     Motion(6000)
                         .orbit(0, A::iconDock, -30, -10, 0, 0.09, 0, 0, 90, kInOut)
                         .orbit(3000, A::iconDock, 0, -14, 0, 0.08, 0, 0, 90, kInOut)
                         .orbit(6000, A::iconDock, 30, -10, 0, 0.09, 0, 0, 90, kEase)
                         .lens(0, 2.8, 0)));
    // Yaw alone changes, by 120 in all; the other orbit values are equal in both keys.
    t.push_back(make("low_sweep", "Low sweep",
                     Motion(9500)
                         .orbit(0, A::deviceCenter, -60, -12, 0, 0.5, 0, 0, 35, kInOut)
                         .orbit(9500, A::deviceCenter, 60, -12, 0, 0.5, 0, 0, 35, kEase)
                         .lens(0, 4, 0)));
    // Pitch falls from 60 to 8 while the distance closes from 0.55 to 0.4, so the camera comes
    // down and in at once.
    t.push_back(make("crane_down", "Crane down",
                     Motion(8000)
                         .orbit(0, A::deviceCenter, 10, 60, 0, 0.55, 0, 0, 40, kInOut)
                         .orbit(8000, A::deviceCenter, 14, 8, 0, 0.4, 0, 0, 40, kEase)
                         .lens(0, 4, 0)));
    // Roll eases from -14 to -4, so some tilt remains at the end. Distance rises and the focal
    // value falls, and both widen the view.
    t.push_back(make("dutch_pullback", "Dutch pull-back",
                     Motion(8000)
                         .orbit(0, A::iconDock, 14, -10, -14, 0.12, 0, 0, 60, kInOut)
                         .orbit(8000, A::iconDock, 20, -12, -4, 0.45, 0, 0, 45, kEase)
                         .lens(0, 2.8, 0)));
    // Each stage is slower than the one before: yaw covers 73 in 900 ms, 8 in the next 3100 ms and
    // 4 in the last 2000 ms. The custom curve has a control height of 1.12, above 1, so it passes
    // its end value slightly, peaking near 1.009, before it settles.
    t.push_back(make("whip_settle", "Whip and settle",
                     Motion(6000)
                         .orbit(0, A::iconDock, -55, -14, 0, 0.3, 0, 0, 50, ShowcaseEasing::bezier(0.3, 0, 0.2, 1.12))
                         .orbit(900, A::iconDock, 18, -16, 0, 0.22, 0, 0, 50, kOut)
                         .orbit(4000, A::iconDock, 26, -14, 0, 0.2, 0, 0, 50, kInOut)
                         .orbit(6000, A::iconDock, 30, -12, 0, 0.21, 0, 0, 50, kEase)
                         .lens(0, 2.8, 0)));
    // The device starts and ends at a zero pose; the two keys between lean to opposite sides, yaw
    // 4 then -3 and roll 3 then -2, with the second swing smaller. The camera does not return, so
    // only the pose closes its cycle.
    t.push_back(make("float", "Float",
                     Motion(9000)
                         .orbit(0, A::deviceCenter, 15, -6, 0, 0.4, 0, 0, 50, kInOut)
                         .orbit(9000, A::deviceCenter, 22, -8, 0, 0.38, 0, 0, 50, kEase)
                         .lens(0, 4, 0)
                         .pose(0, 0, 0, 0, 0, 0, 0, kInOut)
                         .pose(3000, 4, 0, 3, 0, 0.006, 0, kInOut)
                         .pose(6000, -3, 0, -2, 0, -0.004, 0, kInOut)
                         .pose(9000, 0, 0, 0, 0, 0, 0, kEase)));
    // The only template flagged foldable; the empty device id is spelled out just to reach that
    // last argument. The fold stays at 0 until 600, then opens to 180 in 4400 ms, and the camera
    // carries on for another 3000 ms.
    t.push_back(make("unfold_reveal", "Unfold reveal",
                     Motion(8000)
                         .orbit(0, A::deviceCenter, 30, 10, 0, 0.45, 0, 0, 50, kInOut)
                         .orbit(8000, A::deviceCenter, -10, 6, 0, 0.4, 0, 0, 50, kEase)
                         .lens(0, 4, 0)
                         .fold(0, 0, kHold)
                         .fold(600, 0, kInOut)
                         .fold(5000, 180),
                     std::nullopt, true));
    // From here to the end of the list every template is anchored to the device screen. This one
    // mirrors yaw around the front, -35 to 35, at constant pitch and distance.
    t.push_back(make("screen_orbit", "Screen orbit",
                     Motion(8000)
                         .orbit(0, A::deviceScreen, -35, -6, 0, 0.32, 0, 0, 50, kInOut)
                         .orbit(8000, A::deviceScreen, 35, -6, 0, 0.32, 0, 0, 50, kEase)
                         .lens(0, 4, 0)));
    // The camera stands still while the device turns from yaw -30 to 0, so the shot ends on its
    // unturned pose.
    t.push_back(make("screen_turn", "Screen turn",
                     Motion(7000)
                         .orbit(0, A::deviceScreen, 0, -4, 0, 0.3, 0, 0, 50, kEase)
                         .lens(0, 4, 0)
                         .pose(0, -30, 0, 0, 0, 0, 0, kInOut)
                         .pose(7000, 0, 0, 0, 0, 0, 0, kEase)));
    // Only the vertical pan changes, from 0.35 to -0.35; the angle and distance stay fixed so that
    // the view slides along the screen.
    t.push_back(make("screen_scroll_down", "Scroll down",
                     Motion(7000)
                         .orbit(0, A::deviceScreen, 8, -8, 0, 0.18, 0, 0.35, 60, kInOut)
                         .orbit(7000, A::deviceScreen, 8, -8, 0, 0.18, 0, -0.35, 60, kEase)
                         .lens(0, 2.8, 0)));
    // Pitch is the only value that changes, from -30 to -4.
    t.push_back(make("screen_rise_up", "Rise up",
                     Motion(7000)
                         .orbit(0, A::deviceScreen, 6, -30, 0, 0.3, 0, 0, 50, kInOut)
                         .orbit(7000, A::deviceScreen, 6, -4, 0, 0.3, 0, 0, 50, kEase)
                         .lens(0, 4, 0)));
    // Distance grows almost fivefold, 0.07 to 0.34, as the focal value falls from 90 to 50, so
    // both widen the view.
    t.push_back(make("screen_macro_pullback", "Macro pull-back",
                     Motion(7500)
                         .orbit(0, A::deviceScreen, 4, -4, 0, 0.07, 0, 0, 90, kInOut)
                         .orbit(7500, A::deviceScreen, 10, -8, 0, 0.34, 0, 0, 50, kEase)
                         .lens(0, 2.8, 0)));
    // Horizontal pan crosses zero, 0.2 to -0.1, while yaw falls from 50 to 20; distance stays at
    // 0.3, so the glide does not become a push.
    t.push_back(make("screen_side_glide", "Side glide",
                     Motion(8000)
                         .orbit(0, A::deviceScreen, 50, -6, 0, 0.3, 0.2, 0, 50, kInOut)
                         .orbit(8000, A::deviceScreen, 20, -6, 0, 0.3, -0.1, 0, 50, kEase)
                         .lens(0, 4, 0)));
    // Camera and device pitch in opposite directions: the camera goes up by 8, from -10 to -2,
    // while the device goes down by 18.
    t.push_back(make("screen_leanback_glide", "Lean-back glide",
                     Motion(8000)
                         .orbit(0, A::deviceScreen, 12, -10, 0, 0.34, 0, 0, 50, kInOut)
                         .orbit(8000, A::deviceScreen, 12, -2, 0, 0.3, 0, 0, 50, kEase)
                         .lens(0, 4, 0)
                         .pose(0, 0, 0, 0, 0, 0, 0, kInOut)
                         .pose(8000, 0, -18, 0, 0, 0, 0, kEase)));
    // Pitch drops from 70 to 20 and the distance closes from 0.42 to 0.3, ending still above the
    // screen.
    t.push_back(make("screen_overhead_crane", "Overhead crane",
                     Motion(8000)
                         .orbit(0, A::deviceScreen, 0, 70, 0, 0.42, 0, 0, 45, kInOut)
                         .orbit(8000, A::deviceScreen, 6, 20, 0, 0.3, 0, 0, 45, kEase)
                         .lens(0, 4, 0)));
    // Roll eases from 12 to 4, the opposite sign to dutch_pullback. The focal value stays at 70,
    // so the widening comes from distance alone.
    t.push_back(make("screen_dutch_close", "Dutch close-up",
                     Motion(6500)
                         .orbit(0, A::deviceScreen, 10, -6, 12, 0.14, 0, 0, 70, kInOut)
                         .orbit(6500, A::deviceScreen, 14, -8, 4, 0.2, 0, 0, 70, kEase)
                         .lens(0, 2.8, 0)));
    // Yaw gains only 8 in 9000 ms, with a slight approach from 0.3 to 0.26.
    t.push_back(make("screen_angled_drift", "Angled drift",
                     Motion(9000)
                         .orbit(0, A::deviceScreen, 28, -14, 0, 0.3, 0, 0, 50, kInOut)
                         .orbit(9000, A::deviceScreen, 36, -10, 0, 0.26, 0, 0, 50, kEase)
                         .lens(0, 2.8, 0)));
    // Yaw runs from 40 down to -40, against the direction of screen_orbit, and averages 10 a
    // second.
    t.push_back(make("screen_angled_turn", "Angled turn",
                     Motion(8000)
                         .orbit(0, A::deviceScreen, 40, -12, 0, 0.3, 0, 0, 50, kInOut)
                         .orbit(8000, A::deviceScreen, -40, -12, 0, 0.3, 0, 0, 50, kEase)
                         .lens(0, 4, 0)));
    // Starts at pitch -40, the lowest in the library, and rises to -24 as the camera backs off a
    // little.
    t.push_back(make("screen_low_hero", "Low hero",
                     Motion(8000)
                         .orbit(0, A::deviceScreen, 16, -40, 0, 0.26, 0, 0, 35, kInOut)
                         .orbit(8000, A::deviceScreen, 8, -24, 0, 0.3, 0, 0, 35, kEase)
                         .lens(0, 4, 0)));
    return t;
}

}  // namespace

// The list is built once, on the first call, and the language makes that safe when several threads
// arrive together. Every caller gets the same vector, so references to its templates stay valid
// while the program runs.
const std::vector<ShowcaseTemplate>& showcaseTemplateLibrary() {
    static const std::vector<ShowcaseTemplate> library = buildLibrary();
    return library;
}

}  // namespace vd
