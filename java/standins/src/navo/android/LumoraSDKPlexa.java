package navo.android;

import android.app.Activity;
import plexa.standins.AdNetwork;
import plexa.standins.AdNetwork.Format;
import plexa.standins.Recorder;

/**
 * Stand-in of the native ad SDK's engine-facing class. Every operation is static; instances serve
 * only as handles. Outcomes arrive later as callback payloads on the callback object named by
 * {@link #initSdk}; nothing is sent before it. A call a test scripted to throw ({@code
 * NetworkControl.failCallsOf}) is recorded, then throws and changes nothing.
 */
public class LumoraSDKPlexa {
  private static final String CLASS = LumoraSDKPlexa.class.getName();

  public LumoraSDKPlexa() {
    Recorder.construction(this);
  }

  public static void initSdk(
      String callbackObjectName, Activity activity, String appId, String pubKey) {
    Recorder.staticCall(
        CLASS, "initSdk", callbackObjectName, activity, appId, Recorder.secret(pubKey));
    AdNetwork.throwIfScripted("initSdk");
    AdNetwork.initSdk(callbackObjectName, activity, appId);
  }

  public static void setAppsFlyerConversionData(String conversionData) {
    Recorder.staticCall(CLASS, "setAppsFlyerConversionData", conversionData);
    AdNetwork.throwIfScripted("setAppsFlyerConversionData");
    AdNetwork.setConversionData(conversionData);
  }

  public static void loadRewardAd(String slotId) {
    Recorder.staticCall(CLASS, "loadRewardAd", slotId);
    AdNetwork.throwIfScripted("loadRewardAd");
    AdNetwork.load(Format.REWARDED, slotId);
  }

  public static void showRewardAd(String slotId) {
    Recorder.staticCall(CLASS, "showRewardAd", slotId);
    AdNetwork.throwIfScripted("showRewardAd");
    AdNetwork.show(Format.REWARDED, slotId);
  }

  public static boolean isRewardAdReady(String slotId) {
    RuntimeException failure = AdNetwork.scriptedFailure("isRewardAdReady");
    if (failure != null) {
      Recorder.staticCall(CLASS, "isRewardAdReady", slotId);
      throw failure;
    }
    return Recorder.staticCallReturning(
        AdNetwork.isReady(Format.REWARDED, slotId), CLASS, "isRewardAdReady", slotId);
  }

  public static void loadInterstitialAd(String slotId) {
    Recorder.staticCall(CLASS, "loadInterstitialAd", slotId);
    AdNetwork.throwIfScripted("loadInterstitialAd");
    AdNetwork.load(Format.INTERSTITIAL, slotId);
  }

  public static void showInterstitialAd(String slotId) {
    Recorder.staticCall(CLASS, "showInterstitialAd", slotId);
    AdNetwork.throwIfScripted("showInterstitialAd");
    AdNetwork.show(Format.INTERSTITIAL, slotId);
  }

  public static boolean isInterstitialAdReady(String slotId) {
    RuntimeException failure = AdNetwork.scriptedFailure("isInterstitialAdReady");
    if (failure != null) {
      Recorder.staticCall(CLASS, "isInterstitialAdReady", slotId);
      throw failure;
    }
    return Recorder.staticCallReturning(
        AdNetwork.isReady(Format.INTERSTITIAL, slotId), CLASS, "isInterstitialAdReady", slotId);
  }
}
