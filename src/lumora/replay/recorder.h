#pragma once

// Records this process's ad session (recording.h): every request the plugin
// makes of the native ad SDK and every payload the SDK delivers to a callback
// method. Off by default; while off, a request costs one check of an empty
// pointer and a delivered message one check of an empty function. Lines are
// gathered and written out once a frame (a timed task of the scene object
// "LumoraRecorder"), when 64 KiB gather, and at Stop; the first write that
// fails is logged as an error at once, and the session goes on without
// recording.
//
// Secrets never reach the file: the publisher key argument of "initSdk" is
// written as "<secret>", and so is every occurrence, in any argument or
// payload, of the value of a secret setting ("lumora.pubKey",
// "appsflyer.devKey", "appsflyer.appId", "talkingdata.appKey").
//
// Main thread only.

#include <filesystem>
#include <stdexcept>

#include <lumora/platform/events/api.h>

LUMORA_API_BEGIN

namespace lumora::replay {

class RecordingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Recorder {
 public:
  // Starts recording into `path` (created or emptied); a recording already
  // running is stopped first. Throws RecordingError when the file cannot be
  // opened.
  static void Start(const std::filesystem::path& path);
  // Writes what is left, ends the recording and closes its file. Throws
  // RecordingError naming the file when any of it could not be written.
  // Does nothing when not recording.
  static void Stop();
  static bool IsRecording();
};

}  // namespace lumora::replay

LUMORA_API_END
