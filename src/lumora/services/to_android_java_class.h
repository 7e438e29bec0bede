#pragma once

// ToAndroidJavaClass: calls a named method of the host application's current
// activity. The activity is read anew from the host player class on every
// call; without one, nothing is called. The method's signature comes from the
// arguments' types and the result type, as for any call by run-time name
// (plexa::java::Object::Call): CallJavaFunction("InitAnalyticsSdk", trafficId)
// calls InitAnalyticsSdk(Ljava/lang/String;)V.

#include <memory>
#include <string>

#include <lumora/platform/events/api.h>
#include <lumora/platform/java/method.h>
#include <lumora/platform/java/object.h>

LUMORA_API_BEGIN

class ToAndroidJavaClass {
 public:
  static std::shared_ptr<ToAndroidJavaClass> Instance();

  // Calls `funcName` on the current activity with `parms`; the empty value
  // of T when there is no activity.
  template <class T = void, class... A>
  T CallJavaFunction(const std::string& funcName, const A&... parms) {
    const plexa::java::Object activity = CurrentActivity();
    if (!activity) return T();
    return activity.Call<T>(funcName, parms...);
  }

 private:
  plexa::java::Object CurrentActivity();

  plexa::java::Class m_PlayerClass;
  static std::shared_ptr<ToAndroidJavaClass> m_Instance;
};

LUMORA_API_END
