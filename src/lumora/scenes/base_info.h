#pragma once

// The base-info records of the text resource "NullPackConfig": one entry per
// build configuration, and the id of the current build. Mapped from JSON with
// Toolkit::FromJson; each field is filled from the member of the same name.

#include <cstdint>
#include <string>
#include <vector>

#include <lumora/platform/events/api.h>
#include <lumora/toolkit/json_mapper.h>

LUMORA_API_BEGIN

struct BaseInfoData {
  // Id of the build configuration that this entry describes.
  std::int32_t NowId = 0;
  // The traffic id to report analytics under.
  std::string ReporterTid;
  std::string ProductName;
  std::string IconPath;
  std::string ApplicationIdentifier;
};
LUMORA_TOOLKIT_RECORD(BaseInfoData, NowId, ReporterTid, ProductName, IconPath,
                      ApplicationIdentifier)

struct BaseInfoSerialize {
  std::vector<BaseInfoData> BaseInfoList;
  // Id of the current build: selects the entry whose NowId equals it.
  std::int32_t BuildId = 0;
};
LUMORA_TOOLKIT_RECORD(BaseInfoSerialize, BaseInfoList, BuildId)

LUMORA_API_END
