#pragma once

// The Java bridge in one include.

#include "platform/java/arg.h"
#include "platform/java/env.h"
#include "platform/java/exception.h"
#include "platform/java/field.h"
#include "platform/java/method.h"
#include "platform/java/object.h"
#include "platform/java/proxy.h"
#include "platform/java/ref.h"
#include "platform/java/text.h"
#include "platform/java/vm.h"
