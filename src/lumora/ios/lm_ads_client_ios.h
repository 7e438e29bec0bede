#pragma once

// LMAdsClient_iOS: a generic receiver that only logs. Nothing in the plugin
// attaches it; a game that wants it places it on a scene object.

#include <string>
#include <string_view>

#include <lumora/platform/engine/component.h>

class LMAdsClient_iOS : public plexa::Component {
 public:
  // Logs "回调" and does nothing with the payload.
  void OCCallbackHandler(const std::string& data);

  bool ReceiveMessage(std::string_view method, const std::string& text) override;
};
