package navo.android;

import android.app.Activity;

/**
 * An SDK that departs from the plugin's contract, placed before the stand-ins on the class path:
 * isRewardAdReady(String) is missing, showInterstitialAd takes an int slot id, every other method
 * is as the contract declares it.
 */
public class LumoraSDKPlexa {
  public LumoraSDKPlexa() {}

  public static void initSdk(
      String callbackObjectName, Activity activity, String appId, String pubKey) {}

  public static void setAppsFlyerConversionData(String conversionData) {}

  public static void loadRewardAd(String slotId) {}

  public static void showRewardAd(String slotId) {}

  public static void loadInterstitialAd(String slotId) {}

  public static void showInterstitialAd(int slotId) {}

  public static boolean isInterstitialAdReady(String slotId) {
    return false;
  }
}
