#pragma once

// ToAndroidJavaClass: calls a named method of the host application's current
// activity. The activity is read anew from the host player class on every
// call; without one, nothing is called.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include <lumora/platform/events/api.h>
#include <lumora/platform/java/arg.h>
#include <lumora/platform/java/object.h>

LUMORA_API_BEGIN

class ToAndroidJavaClass {
 public:
  static std::shared_ptr<ToAndroidJavaClass> Instance();

  // Calls `funcName` on the current activity with `parms`; the result is dropped.
  void CallJavaFunction(const std::string& funcName, std::span<const plexa::java::Arg> parms);

  // The same for a method with a result; the empty value of T when there is no activity.
  template <class T>
  T CallJavaFunction(const std::string& funcName, std::span<const plexa::java::Arg> parms) {
    const plexa::java::Object activity = CurrentActivity();
    if (!activity) return T{};
    return activity.CallWith<T>(funcName, parms);
  }

 private:
  plexa::java::Object CurrentActivity();

  plexa::java::Class m_PlayerClass;
  static std::shared_ptr<ToAndroidJavaClass> m_Instance;
};

LUMORA_API_END
