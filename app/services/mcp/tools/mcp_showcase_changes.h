// What the decoder changed of the values a client's timeline sent: a value that comes back
// clamped into its range or replaced by another (an fps it does not offer, an unknown aspect),
// as opposed to one it dropped (those are "unread").
#pragma once

#include "framework/values/json.h"

namespace vd {

// [{"path": "settings.fps", "sent": 24, "kept": 30}, ...] in the order the client wrote them:
// every settings value and every track key value (matched by time) that the committed timeline
// holds differently. Numbers that agree to a millionth and colours that differ only in case are
// the same value.
Json showcaseChangedValues(const Json& client, const Json& committed);

}  // namespace vd
