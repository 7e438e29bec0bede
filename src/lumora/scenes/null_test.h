#pragma once

// NullTest: the config check of the config test scene. When it starts it
// reads the build's base-info record from the text resource "NullPackConfig",
// hands the traffic id of the entry whose NowId equals BuildId to the event
// tracking manager, has the manager initialise analytics, and creates the
// attribution host. It writes "Null Test Main", "InitReporter" and
// "InitAppsFlyer" to the engine log, whatever the resource holds; a resource
// the folder refuses to read counts as none, with one warning.

#include <string>

#include <lumora/platform/engine/component.h>
#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

struct BaseInfoSerialize;

class NullTest : public plexa::Component {
 public:
  static constexpr const char* kResourceName = "NullPackConfig";

  // The traffic id of the first entry whose NowId equals BuildId; empty when
  // no entry matches (or the record has no list).
  static std::string TrafficIdOf(const BaseInfoSerialize& info);

 protected:
  void Start() override;
};

LUMORA_API_END
