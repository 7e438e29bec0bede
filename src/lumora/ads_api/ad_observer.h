#pragma once

// What the game asks of the ad APIs and what the APIs hear back, for tools
// that watch an ad session (the ad inspector). Each request of LMRewardsAds,
// LMInterstitialAds and LMBannerAds, and each of their API callbacks, reports
// one AdObservation here before it goes on, so observers see everything in
// the order the game does. Reporting logs nothing and calls nothing else;
// with no observer added it is one test of an empty list. Main thread only,
// as the APIs are.

#include <cstdint>
#include <exception>
#include <string_view>

#include <lumora/platform/events/api.h>
#include <lumora/platform/events/handler_list.h>

LUMORA_API_BEGIN

namespace lumora {

enum class AdFormat { Rewarded, Interstitial, Banner };

enum class AdActivity {
  // Requests of the game.
  LoadRequest,
  ShowRequest,
  ReadyQuery,
  DestroyRequest,
  // A request whose platform call threw; the failure goes on to the game.
  RequestFailed,
  // Events, as the API callbacks receive them.
  Loaded,
  LoadFailed,
  Shown,
  ShowFailed,
  Closed,
  Clicked,
};

struct AdObservation {
  AdFormat format = AdFormat::Rewarded;
  AdActivity activity = AdActivity::LoadRequest;
  std::string_view unitId;
  std::string_view errMsg = {};                  // LoadFailed, ShowFailed
  bool flag = false;                             // Closed: the reward flag; ReadyQuery: the answer
  std::int32_t postion = 0;                      // a banner's ShowRequest: the position handed on
  AdActivity request = AdActivity::LoadRequest;  // RequestFailed: which request
};

class AdObservers {
 public:
  using Observer = plexa::Handler<void(const AdObservation&)>;

  static void Add(const Observer& observer) { List().Add(observer); }
  static void Remove(const Observer& observer) { List().Remove(observer); }
  static bool Empty() { return List().Empty(); }

  static void Report(const AdObservation& observation) {
    List().Raise(observation);  // an empty list is one load
  }

 private:
  static plexa::HandlerList<void(const AdObservation&)>& List() {
    static plexa::HandlerList<void(const AdObservation&)> list;
    return list;
  }
};

// One request of an API, from its first line: reports the request (a ready
// query reports when its answer is known, through Answer), and reports
// RequestFailed when the platform call throws out of the request.
class ObservedRequest {
 public:
  ObservedRequest(AdFormat format, AdActivity request, std::string_view unitId,
                  std::int32_t postion = 0)
      : format_(format), request_(request), unitId_(unitId) {
    if (request != AdActivity::ReadyQuery) {
      unwinding_ = std::uncaught_exceptions();
      AdObservers::Report({format, request, unitId, {}, false, postion, request});
    }
  }
  ObservedRequest(const ObservedRequest&) = delete;
  ObservedRequest& operator=(const ObservedRequest&) = delete;

  ~ObservedRequest() {
    // A ready query failed when it did not answer (no question of the
    // unwinding stack, which costs the hot query two calls into the runtime).
    if (request_ == AdActivity::ReadyQuery ? answered_ : std::uncaught_exceptions() <= unwinding_)
      return;
    // The game gets the platform's failure; an observer's own must not
    // replace it while the stack unwinds.
    try {
      AdObservers::Report({format_, AdActivity::RequestFailed, unitId_, {}, false, 0, request_});
    } catch (...) {
    }
  }

  bool Answer(bool ready) {
    AdObservers::Report({format_, AdActivity::ReadyQuery, unitId_, {}, ready, 0, request_});
    answered_ = true;
    return ready;
  }

 private:
  AdFormat format_;
  AdActivity request_;
  std::string_view unitId_;
  int unwinding_ = 0;
  bool answered_ = false;
};

}  // namespace lumora

LUMORA_API_END
