#include "support/window_probe.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <memory>
#include <sstream>

namespace vd::test {
namespace {

struct FreeXcb {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using XcbPtr = std::unique_ptr<T, FreeXcb>;

struct ProbeAtoms {
    xcb_atom_t pid = XCB_ATOM_NONE;
    xcb_atom_t protocols = XCB_ATOM_NONE;
    xcb_atom_t ping = XCB_ATOM_NONE;
};

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    const XcbPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// False once the process has ended, a zombie included: its window will never come.
bool processAlive(std::int64_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= line.size()) return false;
    const char state = line[nameEnd + 2];
    return state != 'Z' && state != 'X';
}

bool propertyHolds(const xcb_get_property_reply_t* reply, std::uint32_t value) {
    if (!reply || reply->format != 32) return false;
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / 4;
    return std::find(values, values + count, value) != values + count;
}

// The largest mapped child of the root that belongs to `pid` and takes _NET_WM_PING, or 0. Without a
// window manager the root's children are the programs' own top-level windows.
xcb_window_t findPingableWindow(xcb_connection_t* connection, xcb_window_t root, const ProbeAtoms& atoms,
                                std::int64_t pid) {
    const XcbPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree) return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    struct Asked {
        xcb_get_property_cookie_t pid;
        xcb_get_property_cookie_t protocols;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
    };
    // Every request first, then every reply: one round trip for the whole tree.
    std::vector<Asked> asked;
    asked.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        asked.push_back({xcb_get_property(connection, 0, children[i], atoms.pid, XCB_ATOM_CARDINAL, 0, 1),
                         xcb_get_property(connection, 0, children[i], atoms.protocols, XCB_ATOM_ATOM, 0, 64),
                         xcb_get_window_attributes(connection, children[i]),
                         xcb_get_geometry(connection, children[i])});
    xcb_window_t best = 0;
    long bestArea = -1;
    for (int i = 0; i < count; ++i) {
        const XcbPtr<xcb_get_property_reply_t> owner(xcb_get_property_reply(connection, asked[i].pid, nullptr));
        const XcbPtr<xcb_get_property_reply_t> protocols(
            xcb_get_property_reply(connection, asked[i].protocols, nullptr));
        const XcbPtr<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, asked[i].attributes, nullptr));
        const XcbPtr<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, asked[i].geometry, nullptr));
        const bool pingable = propertyHolds(owner.get(), static_cast<std::uint32_t>(pid)) &&
                              propertyHolds(protocols.get(), atoms.ping) && attributes &&
                              attributes->map_state == XCB_MAP_STATE_VIEWABLE && geometry;
        const long area = geometry ? long{geometry->width} * geometry->height : 0;
        if (pingable && area > bestArea) {
            best = children[i];
            bestArea = area;
        }
    }
    return best;
}

double millisecondsBetween(WindowProbe::Clock::time_point from, WindowProbe::Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

WindowProbe::~WindowProbe() {
    stop();
}

bool WindowProbe::start(std::int64_t pid, int capMs) {
    if (running()) {
        fail("the probe already runs; stop() it first");
        return false;
    }
    {
        MutexLock lock(_mutex);
        _records.clear();
        _error.clear();
        _stoppedAt = {};
    }
    if (!connect(pid, capMs)) {
        disconnect();
        return false;
    }
    {
        MutexLock lock(_mutex);
        _startedAt = Clock::now();
    }
    _stopping = false;
    _thread = std::thread([this] { run(); });
    return true;
}

bool WindowProbe::connect(std::int64_t pid, int capMs) {
    int screenNumber = 0;
    _connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(_connection)) {
        const char* display = std::getenv("DISPLAY");
        fail(std::string("cannot reach the X display \"") + (display ? display : "") + "\"");
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(_connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
    _root = screens.data->root;
    const ProbeAtoms atoms{internAtom(_connection, "_NET_WM_PID"), internAtom(_connection, "WM_PROTOCOLS"),
                           internAtom(_connection, "_NET_WM_PING")};
    _protocolsAtom = atoms.protocols;
    _pingAtom = atoms.ping;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(capMs);
    while (!(_window = findPingableWindow(_connection, _root, atoms, pid))) {
        if (!processAlive(pid)) {
            fail("process " + std::to_string(pid) + " ended before it showed a window");
            return false;
        }
        if (Clock::now() >= deadline) {
            fail("no mapped top-level window of process " + std::to_string(pid) + " takes _NET_WM_PING after " +
                 std::to_string(capMs) + " ms");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    _tag = xcb_generate_id(_connection);
    // Qt sends its answer to the root with StructureNotify|SubstructureRedirect: a client that
    // selects StructureNotify there receives it, as a window manager would.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(_connection, _root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(_connection);
    return true;
}

void WindowProbe::disconnect() {
    if (_connection) xcb_disconnect(_connection);
    _connection = nullptr;
}

void WindowProbe::stop() {
    if (!_thread.joinable()) return;
    _stopping = true;
    _thread.join();
    disconnect();
    MutexLock lock(_mutex);
    _stoppedAt = Clock::now();
}

void WindowProbe::run() {
    pollfd socket{xcb_get_file_descriptor(_connection), POLLIN, 0};
    Clock::time_point nextPing = Clock::now();
    while (!_stopping) {
        const Clock::time_point now = Clock::now();
        if (now >= nextPing) {
            sendPing();
            // A probe that fell behind on a busy machine keeps its pace rather than sending a burst.
            nextPing = std::max(nextPing + kInterval, now + kInterval / 2);
        }
        readAnswers();
        if (xcb_connection_has_error(_connection)) {
            fail("lost the connection to the X display");
            return;
        }
        const auto untilPing = std::chrono::ceil<std::chrono::milliseconds>(nextPing - Clock::now()).count();
        poll(&socket, 1, static_cast<int>(std::clamp<long long>(untilPing, 0, kInterval.count())));
    }
}

void WindowProbe::sendPing() {
    std::uint32_t serial = 0;
    {
        MutexLock lock(_mutex);
        _records.push_back({Clock::now(), {}, false});
        serial = static_cast<std::uint32_t>(_records.size());
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = _window;
    event.type = _protocolsAtom;
    event.data.data32[0] = _pingAtom;
    // The ping's own timestamp: the answer echoes it, naming the ping it answers.
    event.data.data32[1] = serial;
    event.data.data32[2] = _window;
    event.data.data32[3] = _tag;
    xcb_send_event(_connection, 0, _window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(_connection);
}

void WindowProbe::readAnswers() {
    while (xcb_generic_event_t* received = xcb_poll_for_event(_connection)) {
        const XcbPtr<xcb_generic_event_t> event(received);
        const Clock::time_point answeredAt = Clock::now();
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) continue;
        const auto* answer = reinterpret_cast<const xcb_client_message_event_t*>(received);
        const std::uint32_t* data = answer->data.data32;
        if (answer->format != 32 || answer->type != _protocolsAtom || data[0] != _pingAtom || data[2] != _window ||
            data[3] != _tag)
            continue;
        MutexLock lock(_mutex);
        if (data[1] == 0 || data[1] > _records.size()) continue;
        Record& record = _records[data[1] - 1];
        if (record.answered) continue;
        record.answered = true;
        record.answeredAt = answeredAt;
    }
}

void WindowProbe::fail(std::string message) {
    MutexLock lock(_mutex);
    _error = std::move(message);
}

std::string WindowProbe::error() const {
    MutexLock lock(_mutex);
    return _error;
}

int WindowProbe::sentCount() const {
    MutexLock lock(_mutex);
    return static_cast<int>(_records.size());
}

int WindowProbe::answeredCount() const {
    MutexLock lock(_mutex);
    return static_cast<int>(
        std::count_if(_records.begin(), _records.end(), [](const Record& r) { return r.answered; }));
}

std::vector<WindowProbe::Wait> WindowProbe::waitsSince(Mark from) const {
    const Clock::time_point now = _stoppedAt == Clock::time_point{} ? Clock::now() : _stoppedAt;
    std::vector<Wait> waits;
    for (const Record& record : _records) {
        const Clock::time_point end = record.answered ? record.answeredAt : now;
        if (end <= from) continue;
        const Clock::time_point begin = std::max(record.sentAt, from);
        waits.push_back(
            {begin,
             end,
             {millisecondsBetween(_startedAt, record.sentAt), millisecondsBetween(begin, end), record.answered}});
    }
    return waits;
}

double WindowProbe::worstSinceMs(Mark from) const {
    MutexLock lock(_mutex);
    double worst = 0;
    for (const Wait& wait : waitsSince(from)) worst = std::max(worst, wait.ping.waitMs);
    return worst;
}

std::vector<WindowProbe::Ping> WindowProbe::slowest(std::size_t count, Mark from) const {
    MutexLock lock(_mutex);
    return slowestOf(waitsSince(from), count);
}

std::vector<WindowProbe::Ping> WindowProbe::slowestOf(std::vector<Wait> waits, std::size_t count) {
    std::stable_sort(waits.begin(), waits.end(),
                     [](const Wait& a, const Wait& b) { return a.ping.waitMs > b.ping.waitMs; });
    std::vector<Wait> listed;
    for (const Wait& wait : waits) {
        if (listed.size() == count) break;
        const bool sameFreeze = std::any_of(listed.begin(), listed.end(), [&wait](const Wait& other) {
            return wait.begin < other.end && other.begin < wait.end;
        });
        if (!sameFreeze) listed.push_back(wait);
    }
    std::vector<Ping> pings;
    for (const Wait& wait : listed) pings.push_back(wait.ping);
    return pings;
}

std::string WindowProbe::summary(Mark from) const {
    MutexLock lock(_mutex);
    const std::vector<Wait> waits = waitsSince(from);
    const auto answered = std::count_if(waits.begin(), waits.end(), [](const Wait& w) { return w.ping.answered; });
    std::ostringstream line;
    line << std::fixed << std::setprecision(1) << waits.size() << " pings, " << answered << " answered";
    const char* separator = "; slowest: ";
    for (const Ping& ping : slowestOf(waits, 3)) {
        line << separator << ping.waitMs << " ms (sent at " << ping.sentAtMs / 1000 << " s"
             << (ping.answered ? ")" : ", unanswered)");
        separator = ", ";
    }
    return line.str();
}

}  // namespace vd::test
