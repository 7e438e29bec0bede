/*
 * The app's native half of the plugin's iOS seam, in plain C as an
 * Objective-C file would write it, with a stand-in ad network: a load
 * succeeds on the network's own thread, a show is handed to the app's main
 * queue, and the closed ad earns its reward. main() plays the app: it
 * registers the table, starts the game and runs its frames, draining the
 * main queue between them.
 */

#include <pthread.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <lumora/ios/lumora_ios_native.h>

#include "../common/reward_game.h"

typedef struct Network {
  char callbackObject[64]; /* copied: the plugin's texts live for the call */
  bool rewardLoaded;
  char pendingShow[64]; /* the app's main queue, one entry deep */
  pthread_mutex_t mutex;
} Network;

static void CopyText(char* to, size_t size, const char* from) { snprintf(to, size, "%s", from); }

static void SendReward(Network* network, const char* event, const char* unitId, const char* extra) {
  char payload[256];
  snprintf(payload, sizeof payload, "{\"callbackFunc\":\"%s\",\"unitIdKey\":\"%s\"%s}", event,
           unitId, extra);
  if (LumoraIOS_SendMessage(network->callbackObject, "OCRewardAdsCallBack", payload) !=
      LUMORA_IOS_OK) {
    fprintf(stderr, "ios-app: LumoraIOS_SendMessage refused %s\n", payload);
  }
}

/* The network reports a load from a thread of its own. */
typedef struct LoadJob {
  Network* network;
  char unitId[64];
} LoadJob;

static void* LoadOnNetworkThread(void* arg) {
  LoadJob* job = arg;
  pthread_mutex_lock(&job->network->mutex);
  job->network->rewardLoaded = true;
  pthread_mutex_unlock(&job->network->mutex);
  SendReward(job->network, "AdLoadSuccess", job->unitId, "");
  free(job);
  return NULL;
}

/* --- the table: called on the engine's main thread, each returns at once --- */

static void InitSdk(void* context, const char* callbackObjectName, const char* appId,
                    const char* pubKey) {
  Network* network = context;
  (void)appId;
  (void)pubKey; /* a secret: never logged */
  CopyText(network->callbackObject, sizeof network->callbackObject, callbackObjectName);
}

static void SetAppsFlyerConversionData(void* context, const char* conversionData) {
  (void)context;
  (void)conversionData;
}

static void LoadRewardAd(void* context, const char* unitId) {
  LoadJob* job = malloc(sizeof *job);
  pthread_t thread;
  if (job == NULL) return;
  job->network = context;
  CopyText(job->unitId, sizeof job->unitId, unitId);
  if (pthread_create(&thread, NULL, LoadOnNetworkThread, job) != 0) {
    free(job);
    return;
  }
  pthread_detach(thread);
}

static bool IsRewardAdReady(void* context, const char* unitId) {
  Network* network = context;
  bool ready;
  (void)unitId;
  pthread_mutex_lock(&network->mutex);
  ready = network->rewardLoaded;
  pthread_mutex_unlock(&network->mutex);
  return ready;
}

/* A show presents a view: it is handed to the main queue, not done here. */
static void ShowRewardAd(void* context, const char* unitId) {
  Network* network = context;
  pthread_mutex_lock(&network->mutex);
  CopyText(network->pendingShow, sizeof network->pendingShow, unitId);
  pthread_mutex_unlock(&network->mutex);
}

static void LoadInterstitialAd(void* context, const char* unitId) {
  (void)context;
  (void)unitId;
}
static bool IsInterstitialAdReady(void* context, const char* unitId) {
  (void)context;
  (void)unitId;
  return false;
}
static void ShowInterstitialAd(void* context, const char* unitId) {
  (void)context;
  (void)unitId;
}
static void ShowBannerAd(void* context, const char* unitId, int32_t position) {
  (void)context;
  (void)unitId;
  (void)position;
}
static void DestroyBannerAd(void* context, const char* unitId) {
  (void)context;
  (void)unitId;
}

/* The main queue's turn: the ad is presented, watched and closed. */
static void DrainMainQueue(Network* network) {
  char unitId[64];
  pthread_mutex_lock(&network->mutex);
  CopyText(unitId, sizeof unitId, network->pendingShow);
  network->pendingShow[0] = '\0';
  pthread_mutex_unlock(&network->mutex);
  if (unitId[0] == '\0') return;
  SendReward(network, "AdDidOpen", unitId, "");
  SendReward(network, "AdDidClose", unitId, ",\"shouldReward\":\"true\"");
}

int main(void) {
  static Network network = {.mutex = PTHREAD_MUTEX_INITIALIZER};
  LumoraIOSNativeSdk sdk = {
      .version = LUMORA_IOS_NATIVE_SDK_VERSION,
      .context = &network,
      .initSdk = InitSdk,
      .setAppsFlyerConversionData = SetAppsFlyerConversionData,
      .loadRewardAd = LoadRewardAd,
      .isRewardAdReady = IsRewardAdReady,
      .showRewardAd = ShowRewardAd,
      .loadInterstitialAd = LoadInterstitialAd,
      .isInterstitialAdReady = IsInterstitialAdReady,
      .showInterstitialAd = ShowInterstitialAd,
      .showBannerAd = ShowBannerAd,
      .destroyBannerAd = DestroyBannerAd,
  };
  const struct timespec frameTime = {0, 1000000}; /* 1 ms */
  int frame;
  if (LumoraIOS_RegisterNativeSdk(&sdk) != LUMORA_IOS_OK) {
    fprintf(stderr, "ios-app: the native SDK table was refused\n");
    return 1;
  }

  ExampleGame_Start("0123456789abcdef0123456789abcdef");
  for (frame = 0; frame < 5000; ++frame) {
    if (ExampleGame_Frame()) break;
    DrainMainQueue(&network);
    nanosleep(&frameTime, NULL);
  }
  printf("ios-app: %s\n", ExampleGame_Outcome());
  return strncmp(ExampleGame_Outcome(), "rewarded", 8) == 0 ? 0 : 1;
}
