// The reactive state container in one include: containers, the provider kinds and families.
#pragma once

#include "framework/providers/async_notifier_provider.h"
#include "framework/providers/family.h"
#include "framework/providers/future_provider.h"
#include "framework/providers/notifier_provider.h"
#include "framework/providers/provider.h"
#include "framework/providers/provider_container.h"
