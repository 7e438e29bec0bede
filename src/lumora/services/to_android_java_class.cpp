#include <lumora/platform/java/field.h>
#include <lumora/services/host_player.h>
#include <lumora/services/to_android_java_class.h>

std::shared_ptr<ToAndroidJavaClass> ToAndroidJavaClass::m_Instance;

std::shared_ptr<ToAndroidJavaClass> ToAndroidJavaClass::Instance() {
  if (!m_Instance) m_Instance = std::shared_ptr<ToAndroidJavaClass>(new ToAndroidJavaClass());
  return m_Instance;
}

plexa::java::Object ToAndroidJavaClass::CurrentActivity() {
  if (!m_PlayerClass) m_PlayerClass = plexa::java::Class::ForName(lumora::HostPlayer::kClassName);
  // The activity is read anew on every call; the method called on it is
  // named at run time and so resolved on every call too.
  return plexa::java::StaticField(m_PlayerClass, lumora::HostPlayer::kActivityField).Get();
}
