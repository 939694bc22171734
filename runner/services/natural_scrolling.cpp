/*
 * Decides the scroll direction by asking up to three sources in turn and taking the first definite
 * answer. Each source returns an optional, where nullopt means "ask the next one", so a missing
 * tool, file or X server is not an error. The desktop's name sets the order, and the sources run
 * lazily: one that is not reached starts no process and opens no display. The parsers for
 * gsettings output and kcminputrc text take plain strings, apart from the code that fetches them.
 */
#include "runner/services/natural_scrolling.h"

#include "framework/io/outside_file.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <variant>
#include <vector>

namespace vd {
namespace {

// In milliseconds. The wait blocks the calling thread, so this bounds how long a hanging gsettings
// can hold it.
constexpr int kGsettingsWaitMs = 2000;
// A settings file of the desktop: a few kilobytes, however many devices it names.
constexpr std::int64_t kMaxDesktopSettingsBytes = std::int64_t{1} << 20;

bool isKde(const QString& desktop) {
    return desktop.contains(QLatin1String("KDE"), Qt::CaseInsensitive);
}

bool isGnomeFamily(const QString& desktop) {
    // A substring match, because the variable can list several names: "ubuntu:GNOME" matches
    // through its second part.
    for (const char* name : {"GNOME", "Unity", "Budgie", "Pantheon"})
        if (desktop.contains(QLatin1String(name), Qt::CaseInsensitive)) return true;
    return false;
}

std::optional<bool> booleanText(const QString& text) {
    const QString value = text.trimmed().toLower();
    if (value == QLatin1String("true")) return true;
    if (value == QLatin1String("false")) return false;
    return std::nullopt;
}

// The device's libinput natural-scrolling property, when it has one.
std::optional<bool> deviceNaturalScrolling(Display* display, int device, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // The length 1 counts 32-bit units, so up to four 8-bit items can come back; the first is the
    // one read. A device without the property gives type None, which fails the test below and
    // leaves the answer open.
    const Status status =
        XIGetProperty(display, device, property, 0, 1, False, XA_INTEGER, &type, &format, &items, &after, &data);
    std::optional<bool> value;
    if (status == Success && type == XA_INTEGER && format == 8 && items >= 1 && data) value = data[0] != 0;
    if (data) XFree(data);
    return value;
}

bool hasProperty(Display* display, int device, Atom property) {
    int count = 0;
    Atom* properties = XIListProperties(display, device, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) found = properties[i] == property;
    if (properties) XFree(properties);
    return found;
}

}  // namespace

// Under KDE or the GNOME family the other desktop's settings are not asked at all, since they may
// be left over from another session. Elsewhere the running devices speak first. With
// "ubuntu:GNOME", a gnome source giving nullopt and a libinput source giving false, the answer is
// false.
bool naturalScrollingFrom(const NaturalScrollingSources& sources) {
    std::vector<std::function<std::optional<bool>()>> order;
    if (isKde(sources.desktop))
        order = {sources.kde, sources.libinput};
    else if (isGnomeFamily(sources.desktop))
        order = {sources.gnome, sources.libinput};
    else
        order = {sources.libinput, sources.gnome, sources.kde};
    for (const auto& source : order)
        if (source)
            if (const std::optional<bool> answer = source()) return *answer;
    return true;
}

NaturalScrollingSources desktopNaturalScrollingSources() {
    return {qEnvironmentVariable("XDG_CURRENT_DESKTOP"), gnomeNaturalScrolling, kdeNaturalScrolling,
            libinputNaturalScrolling};
}

bool desktopNaturalScrolling() {
    return naturalScrollingFrom(desktopNaturalScrollingSources());
}

std::optional<bool> gsettingsBoolean(const QString& printed) {
    return booleanText(printed);
}

std::optional<bool> gnomeNaturalScrolling() {
    if (QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty()) return std::nullopt;
    QProcess gsettings;
    gsettings.start(QStringLiteral("gsettings"), {QStringLiteral("get"),
                                                  QStringLiteral("org.gnome.desktop.peripherals.touchpad"),
                                                  QStringLiteral("natural-scroll")});
    // This is also false when the process could not start. After a timeout the process is killed
    // and waited for, so that the QProcess is not destroyed while it still runs.
    if (!gsettings.waitForFinished(kGsettingsWaitMs)) {
        gsettings.kill();
        gsettings.waitForFinished();
        return std::nullopt;
    }
    if (gsettings.exitStatus() != QProcess::NormalExit || gsettings.exitCode() != 0) return std::nullopt;
    return gsettingsBoolean(QString::fromUtf8(gsettings.readAllStandardOutput()));
}

// Walks the text line by line, with two flags telling which kind of group the current line is in.
// The first readable touchpad entry wins wherever it stands; the first readable entry of any
// libinput device is the fallback.
std::optional<bool> kcminputNaturalScrolling(const QString& kcminputrc) {
    std::optional<bool> touchpad;
    std::optional<bool> anyDevice;
    bool inDevice = false;
    bool inTouchpad = false;
    for (const QString& raw : kcminputrc.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Each header resets both flags: "[Libinput][2][7][SynPS/2 Synaptics TouchPad]" sets
            // both, and a following "[Mouse]" clears both, so its entries are passed over.
            inDevice = line.startsWith(QLatin1String("[Libinput]"));
            inTouchpad = inDevice && line.contains(QLatin1String("touchpad"), Qt::CaseInsensitive);
            continue;
        }
        if (!inDevice) continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0 || line.left(equals).trimmed() != QLatin1String("NaturalScroll")) continue;
        const std::optional<bool> value = booleanText(line.mid(equals + 1));
        // An unreadable value does not use up the slot, so a later entry can still answer.
        if (!value) continue;
        if (inTouchpad && !touchpad) touchpad = value;
        if (!anyDevice) anyDevice = value;
    }
    return touchpad ? touchpad : anyDevice;
}

std::optional<bool> kdeNaturalScrolling() {
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative folder is no folder of the desktop's: the base directory rules say to ignore it.
    if (folder.isEmpty() || QDir::isRelativePath(folder)) folder = QDir::homePath() + QStringLiteral("/.config");
    // Whatever stands under the name (a pipe, a device, a huge file) is judged before it is read.
    const OutsideFileOpen opened =
        openOutsideFile((folder + QStringLiteral("/kcminputrc")).toStdString(), kMaxDesktopSettingsBytes);
    const auto* file = std::get_if<OutsideFile>(&opened);
    // A file that is absent or refused gives no answer, and neither does a read that throws below.
    if (!file) return std::nullopt;
    try {
        return kcminputNaturalScrolling(QString::fromStdString(file->readAll()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<bool> libinputNaturalScrolling() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return std::nullopt;
    // A connection of its own, closed by the unique_ptr on each return path. Everything that uses
    // the display must finish before that.
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display) return std::nullopt;
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (!XQueryExtension(display.get(), "XInputExtension", &opcode, &event, &error)) return std::nullopt;
    int major = 2;
    int minor = 0;
    if (XIQueryVersion(display.get(), &major, &minor) != Success) return std::nullopt;
    // True asks for the atom only if it already exists. None means nothing on this server has
    // named the property, so no device can carry it.
    const Atom natural = XInternAtom(display.get(), "libinput Natural Scrolling Enabled", True);
    if (natural == None) return std::nullopt;
    // This may be None; then no device is recognised as a touchpad and the first pointer with a
    // value answers.
    const Atom tapping = XInternAtom(display.get(), "libinput Tapping Enabled", True);

    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display.get(), XIAllDevices, &count);
    std::optional<bool> touchpad;
    std::optional<bool> anyPointer;
    for (int i = 0; i < count; ++i) {
        // XIAllDevices also lists master devices and keyboards; the property is looked for on the
        // slave pointers.
        if (devices[i].use != XISlavePointer) continue;
        const std::optional<bool> value = deviceNaturalScrolling(display.get(), devices[i].deviceid, natural);
        if (!value) continue;
        // libinput gives tapping only to touchpads.
        if (!touchpad && tapping != None && hasProperty(display.get(), devices[i].deviceid, tapping)) touchpad = value;
        if (!anyPointer) anyPointer = value;
    }
    if (devices) XIFreeDeviceInfo(devices);
    return touchpad ? touchpad : anyPointer;
}

}  // namespace vd
