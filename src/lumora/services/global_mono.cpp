#include <lumora/platform/engine/scene.h>
#include <lumora/services/get_or_add_component.h>
#include <lumora/services/global_mono.h>

std::shared_ptr<GlobalMono> GlobalMono::m_Instance;

std::shared_ptr<GlobalMono> GlobalMono::Instance() {
  if (m_Instance && m_Instance->IsAlive()) return m_Instance;
  auto host = plexa::FindObject(monoObjName);
  if (!host) {
    // Only a host created here is kept across scene loads; one found in the
    // scene is used as it is.
    host = plexa::CreateObject(monoObjName);
    host->DontDestroyOnLoad();
  }
  m_Instance = GetOrAddComponent<GlobalMono>(host);
  return m_Instance;
}
