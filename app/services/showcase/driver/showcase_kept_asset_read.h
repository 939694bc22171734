// The bytes of a model or environment file the asset store answered. The store checked the file,
// yet it lies in the data folder, where anything may stand by the time it is read: it is read on
// a worker, opened without blocking (a pipe or a device is refused, never waited on), and only at
// the size the store checked it at and within the cap of its kind, before a byte is read.
#pragma once

#include "framework/async/task.h"
#include "services/showcase/asset_store/showcase_asset_result.h"

#include <QByteArray>

#include <cstdint>

namespace vd {

// A device, backdrop or prop model. The model check before the GPU loader lets a model draw a
// million vertices with every attribute and four million indices, some 90 MiB, besides its
// pictures; the largest shipped model holds under 2 MiB and a download at most 8 MiB.
inline constexpr std::int64_t kShowcaseMaxModelFileBytes = std::int64_t{128} << 20;
// An environment's lighting cube: a shipped one holds 2 MiB.
inline constexpr std::int64_t kShowcaseMaxEnvironmentFileBytes = std::int64_t{64} << 20;

// Throws std::runtime_error naming the file and why it was not read.
Task<QByteArray> showcaseReadKeptAsset(ShowcaseAssetResult result);

}  // namespace vd
