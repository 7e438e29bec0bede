#pragma once

// Texts cross the bridge as UTF-8 on the C++ side and UTF-16 on the Java
// side. The conversion is our own rather than the JNI "modified UTF-8"
// functions, which mangle characters outside the Basic Multilingual Plane and
// embedded NUL bytes. Malformed input becomes U+FFFD, never a failure.

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace plexa::java {

void AppendUtf16(std::string_view utf8, std::u16string& out);
void AppendUtf8(std::u16string_view utf16, std::string& out);

// A new local java.lang.String. Throws JavaException when the VM is out of
// memory.
jstring NewJavaString(JNIEnv* env, std::string_view utf8);
// The text of a java.lang.String; nullopt for null.
std::optional<std::string> ReadJavaString(JNIEnv* env, jstring text);

}  // namespace plexa::java

LUMORA_API_END
