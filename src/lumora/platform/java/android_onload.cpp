// On a device the VM arrives when the plugin's library is loaded. Built only
// in the android configuration: on the desktop the VM comes from Vm::Create,
// and a second JNI_OnLoad would clash with whatever library embeds this one.

#include <jni.h>

#include <lumora/platform/java/vm.h>

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  try {
    plexa::java::Vm::Adopt(vm);
    return JNI_VERSION_1_6;
  } catch (...) {
    return JNI_ERR;  // the loading Java code sees UnsatisfiedLinkError
  }
}
