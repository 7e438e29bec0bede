/*
 * Gathers the bridge's headers so that a caller passing a Proxy to a method handle also has the
 * complete type, which method.h only forward-declares.
 */
#pragma once

// The Java bridge in one include.

#include <lumora/platform/events/api.h>
#include <lumora/platform/java/env.h>
#include <lumora/platform/java/exception.h>
#include <lumora/platform/java/field.h>
#include <lumora/platform/java/method.h>
#include <lumora/platform/java/object.h>
#include <lumora/platform/java/proxy.h>
#include <lumora/platform/java/ref.h>
#include <lumora/platform/java/signature.h>
#include <lumora/platform/java/text.h>
#include <lumora/platform/java/vm.h>

LUMORA_API_BEGIN

LUMORA_API_END
