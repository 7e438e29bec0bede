#pragma once

// A long session on one rewarded slot, for the inspector's page: `cycles` ad
// cycles 4 s apart, each a load (every fourth failing, "no fill" or
// "timeout", and retried a second later), its loaded answer, a readiness
// query, a show, its start, now and then a click, and the close (a third of
// them without the reward). Every entry is kept on the timeline. The
// benchmark of the page and the browser test's page of 20,000 cycles share it.

#include <cstddef>
#include <string_view>

#include <lumora/ads_api/ad_observer.h>
#include <lumora/inspector/model.h>

namespace bench {

inline lumora::inspector::Model AdCycles(int cycles) {
  using lumora::AdActivity;
  lumora::inspector::Model model;
  model.SetTimelineCapacity(static_cast<std::size_t>(cycles) * 10);
  const auto add = [&](AdActivity activity, long long at, std::string_view text = {},
                       bool flag = false) {
    model.Record({lumora::AdFormat::Rewarded, activity, "60300", text, flag},
                 lumora::inspector::Millis(at));
  };
  for (int i = 0; i < cycles; ++i) {
    long long t = 4000LL * i;
    add(AdActivity::LoadRequest, t);
    if (i % 4 == 0) {
      add(AdActivity::LoadFailed, t + 150, i % 8 == 0 ? "no fill" : "timeout");
      t += 1000;
      add(AdActivity::LoadRequest, t);
    }
    add(AdActivity::Loaded, t + 180 + i % 200);
    add(AdActivity::ReadyQuery, t + 500, {}, true);
    add(AdActivity::ShowRequest, t + 510);
    add(AdActivity::Shown, t + 530);
    if (i % 10 == 0) add(AdActivity::Clicked, t + 900);
    add(AdActivity::Closed, t + 2500, i % 3 == 0 ? "not rewarded" : "rewarded", i % 3 != 0);
  }
  return model;
}

// The session's length: its last cycle's end.
inline lumora::inspector::Millis AdCyclesLength(int cycles) {
  return lumora::inspector::Millis(4000LL * cycles);
}

}  // namespace bench
