// File dialogs that the application's tests answer with "cancelled": nothing waits on a person.
#pragma once

#include "vireldeck_app/app/vireldeck_file_dialogs.h"

namespace vd::test {

struct NoDialogs : VireldeckFileDialogs {
    Task<std::optional<QString>> pickSavePath(QString) override { co_return std::nullopt; }
    Task<std::optional<QString>> pickOpenPath() override { co_return std::nullopt; }
};

}  // namespace vd::test
