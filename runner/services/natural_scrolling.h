// Whether the desktop scrolls content with the fingers ("natural" scrolling) on this Linux
// session: GNOME keeps it in its touchpad settings, KDE Plasma in kcminputrc, and libinput shows
// the setting each pointer device runs with as an X input property. Which source speaks first
// follows the running desktop; with none answering, content follows the fingers.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace vd {

struct NaturalScrollingSources {
    QString desktop;  // XDG_CURRENT_DESKTOP, e.g. "ubuntu:GNOME" or "KDE"
    std::function<std::optional<bool>()> gnome;
    std::function<std::optional<bool>()> kde;
    std::function<std::optional<bool>()> libinput;
};

// The first source that answers, in the order the desktop gives; true when none does.
bool naturalScrollingFrom(const NaturalScrollingSources& sources);
// The sources of this session.
NaturalScrollingSources desktopNaturalScrollingSources();
bool desktopNaturalScrolling();

// GNOME: `gsettings get org.gnome.desktop.peripherals.touchpad natural-scroll`.
std::optional<bool> gnomeNaturalScrolling();
// "true" or "false" as gsettings prints them.
std::optional<bool> gsettingsBoolean(const QString& printed);

// KDE Plasma: the NaturalScroll entry of a touchpad's group in kcminputrc (any libinput device's
// when no touchpad has one); the file in $XDG_CONFIG_HOME, else ~/.config, read only when it is
// a regular file of at most 1 MiB (a pipe there would hold the start).
std::optional<bool> kdeNaturalScrolling();
std::optional<bool> kcminputNaturalScrolling(const QString& kcminputrc);

// libinput through the X input properties of the display: a touchpad's, else any pointer's.
std::optional<bool> libinputNaturalScrolling();

}  // namespace vd
