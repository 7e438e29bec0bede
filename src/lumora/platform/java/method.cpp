/*
 * Turns a class, a name and a JNI signature into a method ID, either for one handle or as a check
 * over a list. ResolveAll sends each entry through ResolveMethod, drops the ID and gathers the
 * failures into one Error.
 */
#include <string>

#include <lumora/platform/java/method.h>

namespace plexa::java {
namespace {

std::string Describe(std::string_view owner, bool isStatic, std::string_view name,
                     const char* signature) {
  return std::string(isStatic ? "static " : "") + std::string(owner) + "." + std::string(name) +
         signature;
}

}  // namespace

jmethodID detail::ResolveMethod(const Class& owner, bool isStatic, std::string_view name,
                                const char* signature) {
  if (!owner) {
    throw Error("method " + Describe("?", isStatic, name, signature) +
                " looked up in a null class");
  }
  JNIEnv* env = Env();
  // JNI reads up to a zero byte, which a string_view need not have.
  const std::string nulTerminated(name);
  jmethodID id = isStatic ? env->GetStaticMethodID(owner.Get(), nulTerminated.c_str(), signature)
                          : env->GetMethodID(owner.Get(), nulTerminated.c_str(), signature);
  if (id != nullptr) return id;
  try {
    ThrowPending(env);
  } catch (const JavaException& e) {
    // Other failures, such as a static initialiser that threw during the lookup, keep their own
    // class and message.
    if (e.ClassName() != "java.lang.NoSuchMethodError") throw;
  }
  throw JavaException("java.lang.NoSuchMethodError",
                      "no method " + Describe(owner.Name(), isStatic, name, signature));
}

void ResolveAll(std::span<const DeclaredMethod> methods, std::string_view what) {
  std::string missing;
  std::size_t count = 0;
  for (const DeclaredMethod& method : methods) {
    // Only a JavaException counts as missing; a plain Error, such as Env's when there is no VM,
    // ends the loop at once.
    try {
      detail::ResolveMethod(Class::ForName(method.owner), method.isStatic, method.name,
                            method.signature);
    } catch (const JavaException&) {
      // Two misses read "static a.B.f()V, a.B.g()I".
      missing += (count++ == 0 ? "" : ", ") +
                 Describe(method.owner, method.isStatic, method.name, method.signature);
    }
  }
  if (count > 0) {
    throw Error(std::string(what) + " lacks " + std::to_string(count) + " of " +
                std::to_string(methods.size()) +
                " methods, or declares them otherwise: " + missing);
  }
}

}  // namespace plexa::java
