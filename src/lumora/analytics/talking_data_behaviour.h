#pragma once

// TalkingDataBehaviour: opens a TalkingData analytics session as soon as the
// component comes into being (when it is attached, before any start step) and
// closes it when the application quits. A scene of the game carries it.
//
// Setting (plexa::Settings), supplied by the game:
//   "talkingdata.appKey"  the TalkingData app key (32 upper-case hex digits)
// The value is passed to the client unchanged and never logged. When it is not
// set (or set to the empty text), no session is started, one warning names
// the setting, and the component does not stop a session it never started.

#include <string_view>

#include <lumora/platform/engine/component.h>
#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

class TalkingDataBehaviour : public plexa::Component {
 public:
  static constexpr std::string_view appKeySetting = "talkingdata.appKey";
  // The channel id given to TalkingData.
  static constexpr const char* kChannelId = "GP";
  static constexpr const char* kMissingAppKeyLog =
      "TalkingDataBehaviour: setting \"talkingdata.appKey\" is not set; no session is started";

 protected:
  void Awake() override;
  void OnApplicationQuit() override;

 private:
  bool sessionStarted_ = false;
};

LUMORA_API_END
