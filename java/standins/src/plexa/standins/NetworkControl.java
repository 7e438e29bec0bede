package plexa.standins;

/**
 * Test control of the stand-in ad network: latency, fill and reward, scripted failures, and a
 * wait for the SDK thread to go idle. All methods are static and thread-safe; settings apply to
 * requests that arrive after they are made.
 */
public final class NetworkControl {
  public NetworkControl() {}

  /**
   * Back to the defaults: latency 200 ms, show duration 100 ms, every load fills, every rewarded
   * show rewards, seed 1, error texts "no fill" and "ad not ready"; forgets initSdk, every loaded
   * ad, banner, scripted failure and scripted throw, and cancels the SDK thread's pending work.
   */
  public static void reset() {
    AdNetwork.reset();
  }

  /** Delay between a load request (or banner show) and its outcome. */
  public static void latencyMs(int value) {
    AdNetwork.latencyMs(value);
  }

  /** Delay between the start of a full-screen show and its end ("onFinish", "onAdClosed"). */
  public static void showDurationMs(int value) {
    AdNetwork.showDurationMs(value);
  }

  /** Probability (0 to 1) that a load fills; drawn from the seeded generator per request. */
  public static void fillRate(double value) {
    AdNetwork.fillRate(value);
  }

  /** {@link #fillRate} in whole percent, for callers without a double argument. */
  public static void fillPercent(int value) {
    AdNetwork.fillRate(value / 100.0);
  }

  /** Probability (0 to 1) that a finished rewarded show earns the reward. */
  public static void rewardRate(double value) {
    AdNetwork.rewardRate(value);
  }

  /** {@link #rewardRate} in whole percent. */
  public static void rewardPercent(int value) {
    AdNetwork.rewardRate(value / 100.0);
  }

  /** Every rewarded show rewards (true) or none does (false). */
  public static void setReward(boolean value) {
    AdNetwork.rewardRate(value ? 1.0 : 0.0);
  }

  /** Seeds the generator behind fill and reward draws. */
  public static void seed(int value) {
    AdNetwork.seed(value);
  }

  /** Error text of a load that does not fill (default "no fill"). */
  public static void loadError(String value) {
    AdNetwork.noFillError(value);
  }

  /** Error text of a show of an ad that is not ready (default "ad not ready"). */
  public static void notReadyError(String value) {
    AdNetwork.notReadyError(value);
  }

  /**
   * The next load request (any format, any slot, banners included) fails with {@code error}.
   * Calls queue up: two calls fail the next two loads. A null error goes out as JSON null.
   */
  public static void nextLoadFails(String error) {
    AdNetwork.nextLoadFails(error);
  }

  /** Loads of this slot never complete: no payload, never ready (banners stay loading). */
  public static void neverReady(String slotId) {
    AdNetwork.neverReady(slotId);
  }

  /** Every show of a ready ad of this slot fails with {@code error}; the ad is consumed. */
  public static void failShowOf(String slotId, String error) {
    AdNetwork.failShowOf(slotId, error);
  }

  /**
   * The next {@code calls} calls of the stand-in SDK method named {@code method} ("loadRewardAd",
   * "isRewardAdReady", "showAd", ...) are recorded, then throw {@code exceptionClass} (the name of
   * a RuntimeException with a public String constructor; null: IllegalStateException) with the
   * message "METHOD: scripted failure", and change nothing. 0 calls cancels; a later call for the
   * same method replaces the earlier one. An unknown method or class, or a negative count, is
   * refused with IllegalArgumentException.
   */
  public static void failCallsOf(String method, int calls, String exceptionClass) {
    AdNetwork.failCallsOf(method, calls, exceptionClass);
  }

  /** Drops the slot's ready ad silently (it expired); true when there was one. */
  public static boolean expire(String slotId) {
    return AdNetwork.expire(slotId);
  }

  /** Full-screen shows report a click while showing ("onClick" / "onAdClicked"). */
  public static void clickOnShow(boolean value) {
    AdNetwork.clickOnShow(value);
  }

  /** The user clicks the slot's shown banner; false when no banner of that slot is shown. */
  public static boolean clickBanner(String slotId) {
    return AdNetwork.clickBanner(slotId);
  }

  /** "none", "loading" or "shown". */
  public static String bannerState(String slotId) {
    return AdNetwork.bannerState(slotId);
  }

  /** The position the slot's banner was shown with, 0 when there is none. */
  public static int bannerPosition(String slotId) {
    return AdNetwork.bannerPosition(slotId);
  }

  /**
   * Waits until the SDK thread has no pending work (every scheduled report sent). Loads held by
   * {@link #neverReady} are not pending work. False when the timeout passed first.
   */
  public static boolean awaitIdle(int timeoutMs) {
    return AdNetwork.awaitIdle(timeoutMs);
  }

  /** Number of scheduled reports not yet run. */
  public static int pending() {
    return AdNetwork.pending();
  }

  /** The callback object name of the last initSdk, or null before it. */
  public static String callbackObject() {
    return AdNetwork.callbackObject();
  }

  /** The activity of the last initSdk, or null. */
  public static Object activity() {
    return AdNetwork.activity();
  }

  /** The app id of the last initSdk, or null. */
  public static String appId() {
    return AdNetwork.appId();
  }

  /** The last value given to ComponentHolder.setPlexa. */
  public static boolean plexa() {
    return AdNetwork.plexa();
  }

  /** The last activity given to ComponentHolder.setPlexaActivity, or null. */
  public static Object holderActivity() {
    return AdNetwork.holderActivity();
  }

  /** The last conversion data text, or null. */
  public static String conversionData() {
    return AdNetwork.conversionData();
  }

  /** How many SendMessage calls threw (for example with no native side registered). */
  public static int sendFailures() {
    return AdNetwork.sendFailures();
  }

  /** "class: message" of the last SendMessage failure, or null. */
  public static String lastSendFailure() {
    return AdNetwork.lastSendFailure();
  }
}
