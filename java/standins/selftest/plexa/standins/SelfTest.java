package plexa.standins;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import navo.android.BannerAdH;
import navo.android.LumoraSDKPlexa;
import navo.android.base.BannerAdListener;
import navo.android.base.ComponentHolder;
import navo.kelmut.tresk.lite.AnalyticsBuilder;
import navo.kelmut.tresk.lite.AnalyticsSdk;

/**
 * Checks the stand-ins without a native side: payloads go to a capture instead of the host
 * player. Exits with status 1 and a list of failures when a check fails.
 */
public final class SelfTest {
  private static final List<String> failures = new ArrayList<>();
  private static final List<String> captured = Collections.synchronizedList(new ArrayList<>());
  private static final String KEY = "0123456789abcdef0123456789abcdef";
  // How long to wait for the network to go idle: waits end as soon as it is,
  // so a generous bound only matters on a busy machine.
  private static final int IDLE_MS = 10_000;

  private SelfTest() {}

  public static void main(String[] args) {
    check("nothing before initSdk", SelfTest::nothingBeforeInit);
    check("initialisation sequence is recorded, key redacted", SelfTest::initSequence);
    check("rewarded load, show and reward", SelfTest::rewardedRoad);
    check("show of an ad that is not ready", SelfTest::showNotReady);
    check("one full-screen ad at a time", SelfTest::oneShowAtATime);
    check("scripted load failure and no-fill", SelfTest::loadFailures);
    check("reload of a loaded slot", SelfTest::reloadOfLoaded);
    check("interstitial road", SelfTest::interstitialRoad);
    check("banner listener and payloads", SelfTest::bannerRoad);
    check("payload escaping", SelfTest::escaping);
    check("analytics builder chain and init failure", SelfTest::analytics);
    check("reset cancels pending work", SelfTest::resetCancels);
    check("scripted throws of SDK methods", SelfTest::scriptedThrows);
    if (!failures.isEmpty()) {
      for (String failure : failures) System.err.println("FAILED: " + failure);
      System.exit(1);
    }
    System.out.println("stand-in self-test passed");
  }

  private static void nothingBeforeInit() {
    LumoraSDKPlexa.loadRewardAd("1");
    LumoraSDKPlexa.showRewardAd("1");
    BannerAdH.showAd("1", 1, null);
    expect(NetworkControl.awaitIdle(IDLE_MS), "idle");
    expectEqual(0, captured.size(), "payloads before initSdk");
    expectEqual(false, LumoraSDKPlexa.isRewardAdReady("1"), "ready before initSdk");
  }

  private static void initSequence() {
    NetworkControl.reset();
    Recorder.reset();
    HostActivity activity = new HostActivity();
    new LumoraSDKPlexa();
    new ComponentHolder();
    ComponentHolder.setPlexa(true);
    ComponentHolder.setPlexaActivity(activity);
    LumoraSDKPlexa.initSdk("Main Camera", activity, "3234", KEY);
    expectEqual("new navo.android.LumoraSDKPlexa -> navo.android.LumoraSDKPlexa#1\n"
            + "new navo.android.base.ComponentHolder -> navo.android.base.ComponentHolder#1\n"
            + "navo.android.base.ComponentHolder.setPlexa(true)\n"
            + "navo.android.base.ComponentHolder.setPlexaActivity(activity#1)\n"
            + "navo.android.LumoraSDKPlexa.initSdk(Main Camera, activity#1, 3234, "
            + Recorder.redacted(KEY) + ")\n",
        Recorder.dump(), "dump");
    expect(!Recorder.dump().contains(KEY), "key in clear");
    expect(Recorder.redacted(KEY).startsWith("<redacted:32 chars h="), "redacted form");
    expectEqual(1, Recorder.constructed("navo.android.LumoraSDKPlexa"), "constructions");
    expectEqual(1, Recorder.constructed("plexa.standins.HostActivity"), "activity counted");
    expectEqual("Main Camera", NetworkControl.callbackObject(), "callback object");
    expectEqual(true, NetworkControl.plexa(), "plexa flag");
  }

  private static void rewardedRoad() {
    init();
    LumoraSDKPlexa.loadRewardAd("60300");
    expectEqual(false, LumoraSDKPlexa.isRewardAdReady("60300"), "ready while loading");
    expect(NetworkControl.awaitIdle(IDLE_MS), "idle after load");
    expectEqual(true, LumoraSDKPlexa.isRewardAdReady("60300"), "ready after load");
    LumoraSDKPlexa.showRewardAd("60300");
    expectEqual(false, LumoraSDKPlexa.isRewardAdReady("60300"), "show consumes the ad");
    expect(NetworkControl.awaitIdle(IDLE_MS), "idle after show");
    expectEqual(
        List.of(
            "Main Camera|AndroidRewardAdsCallBack|{\"functionName\":\"onLoad\",\"slotId\":\"60300\"}",
            "Main Camera|AndroidRewardAdsCallBack|{\"functionName\":\"onStart\",\"slotId\":\"60300\"}",
            "Main Camera|AndroidRewardAdsCallBack|"
                + "{\"functionName\":\"onFinish\",\"slotId\":\"60300\",\"isReward\":\"true\"}"),
        captured, "payloads");
    expectEqual("navo.android.LumoraSDKPlexa.isRewardAdReady(60300) -> true\n",
        Recorder.dumpOf("navo.android.LumoraSDKPlexa.isRewardAdReady(60300) -> true"),
        "ready recorded with result");
    captured.clear();
    NetworkControl.setReward(false);
    LumoraSDKPlexa.loadRewardAd("7");
    NetworkControl.awaitIdle(IDLE_MS);
    LumoraSDKPlexa.showRewardAd("7");
    NetworkControl.awaitIdle(IDLE_MS);
    expect(last().endsWith("\"isReward\":\"false\"}"), "no reward: " + last());
  }

  private static void showNotReady() {
    init();
    LumoraSDKPlexa.showRewardAd("9");
    LumoraSDKPlexa.showInterstitialAd("9");
    NetworkControl.awaitIdle(IDLE_MS);
    expectEqual(
        List.of("Main Camera|AndroidRewardAdsCallBack|"
                + "{\"functionName\":\"onShowError\",\"slotId\":\"9\",\"error\":\"ad not ready\"}",
            "Main Camera|AndroidInterstitialAdsCallBack|"
                + "{\"functionName\":\"onError\",\"slotId\":\"9\",\"error\":\"ad not ready\"}"),
        captured, "show errors");
  }

  private static void oneShowAtATime() {
    init();
    LumoraSDKPlexa.loadRewardAd("1");
    LumoraSDKPlexa.loadRewardAd("2");
    LumoraSDKPlexa.loadInterstitialAd("3");
    NetworkControl.awaitIdle(IDLE_MS);
    captured.clear();
    NetworkControl.showDurationMs(300);
    LumoraSDKPlexa.showRewardAd("1");
    LumoraSDKPlexa.showRewardAd("2");
    LumoraSDKPlexa.showInterstitialAd("3");
    expectEqual(true, LumoraSDKPlexa.isRewardAdReady("2"), "a refused show keeps its ad");
    expectEqual(true, LumoraSDKPlexa.isInterstitialAdReady("3"), "and so does an interstitial");
    NetworkControl.awaitIdle(IDLE_MS);
    LumoraSDKPlexa.showRewardAd("2");
    NetworkControl.awaitIdle(IDLE_MS);
    String reward = "Main Camera|AndroidRewardAdsCallBack|";
    String inter = "Main Camera|AndroidInterstitialAdsCallBack|";
    expectEqual(List.of(reward + "{\"functionName\":\"onStart\",\"slotId\":\"1\"}",
                    reward + "{\"functionName\":\"onShowError\",\"slotId\":\"2\","
                        + "\"error\":\"another ad is showing\"}",
                    inter + "{\"functionName\":\"onError\",\"slotId\":\"3\","
                        + "\"error\":\"another ad is showing\"}",
                    reward + "{\"functionName\":\"onFinish\",\"slotId\":\"1\",\"isReward\":\"true\"}",
                    reward + "{\"functionName\":\"onStart\",\"slotId\":\"2\"}",
                    reward + "{\"functionName\":\"onFinish\",\"slotId\":\"2\",\"isReward\":\"true\"}"),
        captured, "payloads");
  }

  private static void loadFailures() {
    init();
    NetworkControl.nextLoadFails("timeout");
    LumoraSDKPlexa.loadRewardAd("1");
    NetworkControl.awaitIdle(IDLE_MS);
    expectEqual("Main Camera|AndroidRewardAdsCallBack|"
            + "{\"functionName\":\"onLoadError\",\"slotId\":\"1\",\"error\":\"timeout\"}",
        last(), "scripted failure");
    NetworkControl.fillRate(0);
    LumoraSDKPlexa.loadInterstitialAd("2");
    NetworkControl.awaitIdle(IDLE_MS);
    expectEqual("Main Camera|AndroidInterstitialAdsCallBack|"
            + "{\"functionName\":\"onError\",\"slotId\":\"2\",\"error\":\"no fill\"}",
        last(), "no fill");
    expectEqual(false, LumoraSDKPlexa.isInterstitialAdReady("2"), "not ready after failure");
    NetworkControl.fillRate(1);
    NetworkControl.neverReady("3");
    LumoraSDKPlexa.loadRewardAd("3");
    expect(NetworkControl.awaitIdle(IDLE_MS), "never-ready load is not pending work");
    expectEqual(2, captured.size(), "never-ready load sends nothing");
  }

  private static void reloadOfLoaded() {
    init();
    LumoraSDKPlexa.loadRewardAd("5");
    LumoraSDKPlexa.loadRewardAd("5");
    NetworkControl.awaitIdle(IDLE_MS);
    expectEqual(1, captured.size(), "a pending load is joined");
    NetworkControl.nextLoadFails("kept for later");
    LumoraSDKPlexa.loadRewardAd("5");
    NetworkControl.awaitIdle(IDLE_MS);
    expectEqual(2, captured.size(), "a loaded slot reports again");
    expect(last().contains("\"onLoad\""), "reported as loaded: " + last());
    expectEqual(true, LumoraSDKPlexa.isRewardAdReady("5"), "still ready");
  }

  private static void interstitialRoad() {
    init();
    LumoraSDKPlexa.loadInterstitialAd("60300");
    NetworkControl.awaitIdle(IDLE_MS);
    LumoraSDKPlexa.showInterstitialAd("60300");
    NetworkControl.awaitIdle(IDLE_MS);
    expectEqual(List.of("Main Camera|AndroidInterstitialAdsCallBack|"
                        + "{\"functionName\":\"onAdLoaded\",\"slotId\":\"60300\"}",
                    "Main Camera|AndroidInterstitialAdsCallBack|"
                        + "{\"functionName\":\"onAdClosed\",\"slotId\":\"60300\"}"),
        captured, "interstitial payloads");
  }

  private static void bannerRoad() {
    init();
    List<String> heard = new ArrayList<>();
    BannerAdListener listener = new BannerAdListener() {
      @Override
      public void onAdLoaded(String slotId, Object javaObject) {
        heard.add("loaded " + slotId + " " + (javaObject instanceof BannerView));
      }

      @Override
      public void onError(String slotId, String error) {
        heard.add("error " + slotId + " " + error);
      }

      @Override
      public void onAdClosed(String slotId) {
        heard.add("closed " + slotId);
      }

      @Override
      public void onAdClicked(String slotId) {
        heard.add("clicked " + slotId);
      }
    };
    BannerAdH.showAd("60300", 2, listener);
    NetworkControl.awaitIdle(IDLE_MS);
    expectEqual("shown", NetworkControl.bannerState("60300"), "banner shown");
    expectEqual(2, NetworkControl.bannerPosition("60300"), "position");
    expect(NetworkControl.clickBanner("60300"), "click");
    BannerAdH.destroyAd("60300");
    BannerAdH.destroyAd("none");
    NetworkControl.awaitIdle(IDLE_MS);
    expectEqual(
        List.of("loaded 60300 true", "clicked 60300", "closed 60300"), heard, "listener calls");
    expectEqual(
        List.of(
            "Main Camera|AndroidBannerAdsCallBack|{\"functionName\":\"onAdLoaded\",\"slotId\":\"60300\"}",
            "Main Camera|AndroidBannerAdsCallBack|{\"functionName\":\"onAdClicked\",\"slotId\":\"60300\"}",
            "Main Camera|AndroidBannerAdsCallBack|{\"functionName\":\"onAdClosed\",\"slotId\":\"60300\"}"),
        captured, "banner payloads");
    String listenerId = Recorder.describe(listener);
    expectEqual(listenerId + ".onAdLoaded(60300, plexa.standins.BannerView#1)", Recorder.report(0),
        "listener report line");
  }

  private static void escaping() {
    init();
    NetworkControl.nextLoadFails("say \"no\"\\ \n\t\u0001 广告 \ud83d\ude00 \ud83d");
    LumoraSDKPlexa.loadRewardAd("s");
    NetworkControl.awaitIdle(IDLE_MS);
    expectEqual(
        "Main Camera|AndroidRewardAdsCallBack|{\"functionName\":\"onLoadError\",\"slotId\":\"s\","
            + "\"error\":\"say \\\"no\\\"\\\\ \\n\\t\\u0001 广告 \ud83d\ude00 \\ud83d\"}",
        last(), "escaped payload");
    NetworkControl.nextLoadFails(null);
    LumoraSDKPlexa.loadRewardAd(null);
    NetworkControl.awaitIdle(IDLE_MS);
    expectEqual("Main Camera|AndroidRewardAdsCallBack|"
            + "{\"functionName\":\"onLoadError\",\"slotId\":null,\"error\":null}",
        last(), "nulls");
    LumoraSDKPlexa.loadRewardAd("a\nb");
    expect(Recorder.dump().contains("loadRewardAd(a\\nb)"), "one line per call");
  }

  private static void analytics() {
    AnalyticsControl.reset();
    Recorder.reset();
    HostActivity.setSetting("appsFlyerKey", "AbCdEfGhIjKlMnOpQrStUv");
    HostActivity.setSetting("analyticsUrl", "http://localhost/analytics");
    HostActivity activity = new HostActivity();
    activity.InitAnalyticsSdk("1027");
    expectEqual("activity#1.InitAnalyticsSdk(1027)\n", Recorder.dump(), "inner calls unrecorded");
    expectEqual(1, AnalyticsControl.initCount(), "init count");
    expectEqual("1027", AnalyticsControl.setting("trafficId"), "traffic id");
    expectEqual(Recorder.redacted("AbCdEfGhIjKlMnOpQrStUv"),
        AnalyticsControl.setting("appsFlyerKey"), "key redacted");
    expectEqual("", AnalyticsControl.setting("appId"), "unset setting is empty");

    Recorder.reset();
    AnalyticsBuilder.Builder first = new AnalyticsBuilder.Builder();
    AnalyticsBuilder.Builder second = first.setTrafficId("1");
    first.setAppId("lost");
    AnalyticsBuilder config = second.setEncodeKey("secretsecret123456").build();
    expectEqual(null, config.get("appId"), "setting on an older builder is not in the chain");
    String b = "navo.kelmut.tresk.lite.AnalyticsBuilder$Builder#";
    expectEqual("new navo.kelmut.tresk.lite.AnalyticsBuilder$Builder -> " + b + "1\n" + b
            + "1.setTrafficId(1) -> " + b + "2\n" + b + "1.setAppId(lost) -> " + b + "3\n" + b
            + "2.setEncodeKey(" + Recorder.redacted("secretsecret123456") + ") -> " + b + "4\n" + b
            + "4.build() -> navo.kelmut.tresk.lite.AnalyticsBuilder#1\n",
        Recorder.dump(), "chain recorded");
    expectEqual(1, Recorder.constructed("navo.kelmut.tresk.lite.AnalyticsBuilder$Builder"), "one");

    AnalyticsControl.failNextInit("init refused");
    try {
      AnalyticsSdk.init(activity, config);
      failures.add("scripted init failure did not throw");
    } catch (IllegalStateException expected) {
      expectEqual("init refused", expected.getMessage(), "failure message");
    }
    expectEqual("1027", AnalyticsControl.setting("trafficId"), "old configuration kept");
    AnalyticsSdk.init(activity, config);
    expectEqual("1", AnalyticsControl.setting("trafficId"), "new configuration");
    AnalyticsSdk.sendEvent("Game", "Ad_Real_Show", "", "", "", null);
    expectEqual("Game, Ad_Real_Show, , , , null", AnalyticsControl.event(0), "event");
    HostActivity.clearSettings();
  }

  private static void resetCancels() {
    init();
    NetworkControl.latencyMs(60_000);
    LumoraSDKPlexa.loadRewardAd("slow");
    expectEqual(1, NetworkControl.pending(), "pending load");
    NetworkControl.reset();
    expectEqual(0, NetworkControl.pending(), "reset cancels");
    expect(NetworkControl.awaitIdle(IDLE_MS), "idle after reset");
  }

  private static void scriptedThrows() {
    init();
    LumoraSDKPlexa.loadRewardAd("60300");
    NetworkControl.awaitIdle(IDLE_MS);
    NetworkControl.failCallsOf("isRewardAdReady", 2, "java.lang.SecurityException");
    NetworkControl.failCallsOf("loadInterstitialAd", 1, null);
    Recorder.reset();
    for (int i = 0; i < 2; i++) {
      try {
        LumoraSDKPlexa.isRewardAdReady("60300");
        failures.add("scripted isRewardAdReady did not throw");
      } catch (SecurityException expected) {
        expectEqual("isRewardAdReady: scripted failure", expected.getMessage(), "message");
      }
    }
    expectEqual(true, LumoraSDKPlexa.isRewardAdReady("60300"), "third call answers");
    try {
      LumoraSDKPlexa.loadInterstitialAd("7");
      failures.add("scripted loadInterstitialAd did not throw");
    } catch (IllegalStateException expected) {
      expectEqual("loadInterstitialAd: scripted failure", expected.getMessage(), "default class");
    }
    NetworkControl.awaitIdle(IDLE_MS);
    expectEqual(1, captured.size(), "a throwing load loads nothing");
    expectEqual("navo.android.LumoraSDKPlexa.isRewardAdReady(60300)\n"
            + "navo.android.LumoraSDKPlexa.isRewardAdReady(60300)\n"
            + "navo.android.LumoraSDKPlexa.isRewardAdReady(60300) -> true\n"
            + "navo.android.LumoraSDKPlexa.loadInterstitialAd(7)\n",
        Recorder.dump(), "throwing calls are recorded without a result");
    NetworkControl.failCallsOf("showAd", 3, null);
    NetworkControl.failCallsOf("showAd", 0, null);
    BannerAdH.showAd("1", 1, null);
    NetworkControl.reset();
    NetworkControl.failCallsOf("destroyAd", 1, null);
    NetworkControl.reset();
    BannerAdH.destroyAd("1");
    for (String[] bad : new String[][] {{"isReady", "java.lang.IllegalStateException"},
             {"showAd", "java.lang.Nope"}, {"showAd", "java.io.IOException"},
             {"showAd", "java.lang.Exception"}}) {
      try {
        NetworkControl.failCallsOf(bad[0], 1, bad[1]);
        failures.add("accepted " + bad[0] + " " + bad[1]);
      } catch (IllegalArgumentException expected) {
        // refused
      }
    }
  }

  // ---------------------------------------------------------------- helpers

  private static void init() {
    NetworkControl.reset();
    Recorder.reset();
    captured.clear();
    AdNetwork.useSender((object, method, text) -> captured.add(object + "|" + method + "|" + text));
    // Long enough that a check right after a request sees it still pending,
    // however busy the machine.
    NetworkControl.latencyMs(100);
    NetworkControl.showDurationMs(5);
    LumoraSDKPlexa.initSdk("Main Camera", new HostActivity(), "3234", KEY);
  }

  private static String last() {
    return captured.isEmpty() ? "<none>" : captured.get(captured.size() - 1);
  }

  private static void check(String name, Runnable body) {
    int before = failures.size();
    try {
      body.run();
    } catch (Throwable t) {
      failures.add("threw " + t);
    }
    for (int i = before; i < failures.size(); i++) failures.set(i, name + ": " + failures.get(i));
  }

  private static void expect(boolean condition, String what) {
    if (!condition)
      failures.add(what);
  }

  private static void expectEqual(Object expected, Object actual, String what) {
    if (expected == null ? actual != null : !expected.equals(actual)) {
      failures.add(what + ": expected <" + expected + "> but was <" + actual + ">");
    }
  }
}
