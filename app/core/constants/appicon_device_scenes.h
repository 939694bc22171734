// The five built-in device scenes: iPhone, Android, Mac and the two screens of a foldable.
#pragma once

#include "core/constants/appicon_device_scene.h"

namespace vd {

const AppIconDeviceScene& iphoneScene();
const AppIconDeviceScene& androidScene();
const AppIconDeviceScene& macScene();
const AppIconDeviceScene& duoOuterScene();
const AppIconDeviceScene& duoInnerScene();

}  // namespace vd
