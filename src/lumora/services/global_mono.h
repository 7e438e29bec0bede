#pragma once

// GlobalMono: a component without behaviour on the scene object "GlobalMono",
// created on first use and kept across scene loads. Objects that are not
// components run their timed tasks on it.

#include <memory>

#include <lumora/platform/engine/component.h>
#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

class GlobalMono : public plexa::Component {
 public:
  static constexpr const char* monoObjName = "GlobalMono";

  // The live GlobalMono component, found or created; never empty.
  static std::shared_ptr<GlobalMono> Instance();

 private:
  static std::shared_ptr<GlobalMono> m_Instance;
};

LUMORA_API_END
