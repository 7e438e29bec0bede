package plexa.standins;

import java.lang.reflect.Constructor;
import java.util.ArrayList;
import java.util.EnumMap;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Random;
import java.util.Set;
import java.util.TreeSet;
import java.util.concurrent.ScheduledFuture;
import java.util.concurrent.ScheduledThreadPoolExecutor;
import java.util.concurrent.TimeUnit;
import navo.android.base.BannerAdListener;
import plexa.engine.PlexaPlayer;

/**
 * The small ad network behind the stand-in SDK classes of {@code navo.android}. Requests arrive on
 * the caller's thread; every outcome is reported later from the SDK's own thread (one daemon
 * scheduler thread, "lumora-sdk") as a callback payload through the host player's SendMessage,
 * and for banners also through the listener the show call was given.
 *
 * <p>Tests script it through {@link NetworkControl}; the SDK classes call the rest. All state is
 * guarded by one lock, and nothing outside this class is called while it is held.
 */
public final class AdNetwork {
  public static final String REWARD_RECEIVER = "AndroidRewardAdsCallBack";
  public static final String INTERSTITIAL_RECEIVER = "AndroidInterstitialAdsCallBack";
  public static final String BANNER_RECEIVER = "AndroidBannerAdsCallBack";

  static final int DEFAULT_LATENCY_MS = 200;
  static final int DEFAULT_SHOW_DURATION_MS = 100;
  static final String DEFAULT_NO_FILL_ERROR = "no fill";
  static final String DEFAULT_NOT_READY_ERROR = "ad not ready";
  /** The error of a show asked while another full-screen ad is on screen. */
  static final String ALREADY_SHOWING_ERROR = "another ad is showing";
  static final int DEFAULT_SEED = 1;

  private static final String KEY_FUNCTION_NAME = "functionName";
  private static final String KEY_SLOT_ID = "slotId";
  private static final String KEY_ERROR = "error";
  private static final String KEY_IS_REWARD = "isReward";

  /** Where payloads go: the host player on the desktop, a capture in the self-test. */
  interface Sender {
    void send(String objectName, String methodName, String text);
  }

  /** The two full-screen formats and their function names. */
  public enum Format {
    REWARDED(REWARD_RECEIVER, "onLoad", "onLoadError", "onShowError"),
    INTERSTITIAL(INTERSTITIAL_RECEIVER, "onAdLoaded", "onError", "onError");

    final String receiver;
    final String loaded;
    final String loadError;
    final String showError;

    Format(String receiver, String loaded, String loadError, String showError) {
      this.receiver = receiver;
      this.loaded = loaded;
      this.loadError = loadError;
      this.showError = showError;
    }
  }

  /** The SDK methods of the stand-in ad SDK a test may make throw ({@link #failCallsOf}). */
  static final Set<String> SDK_METHODS = Set.of("initSdk", "setAppsFlyerConversionData",
      "loadRewardAd", "showRewardAd", "isRewardAdReady", "loadInterstitialAd",
      "showInterstitialAd", "isInterstitialAdReady", "showAd", "destroyAd", "setPlexa",
      "setPlexaActivity");

  static final String DEFAULT_SCRIPTED_EXCEPTION = "java.lang.IllegalStateException";

  private enum Slot { LOADING, READY }

  /** The next calls of one SDK method throw this exception. */
  private static final class ScriptedThrow {
    final Constructor<? extends RuntimeException> exception;
    int callsLeft;

    ScriptedThrow(Constructor<? extends RuntimeException> exception, int callsLeft) {
      this.exception = exception;
      this.callsLeft = callsLeft;
    }
  }

  /** The outcome of one load request, drawn when the request arrives. */
  private static final class Outcome {
    final boolean filled;
    final String error;

    Outcome(boolean filled, String error) {
      this.filled = filled;
      this.error = error;
    }
  }

  private static final class Banner {
    final String slotId;
    final int position;
    final BannerAdListener listener;
    BannerView view;

    Banner(String slotId, int position, BannerAdListener listener) {
      this.slotId = slotId;
      this.position = position;
      this.listener = listener;
    }
  }

  /** A scheduled piece of SDK work; skipped when a reset happened since it was scheduled. */
  private static final class Task implements Runnable {
    final int generation;
    final Runnable body;
    ScheduledFuture<?> future;

    Task(int generation, Runnable body) {
      this.generation = generation;
      this.body = body;
    }

    @Override
    public void run() {
      try {
        boolean current;
        synchronized (LOCK) {
          current = generation == AdNetwork.generation;
        }
        if (current)
          body.run();
      } catch (Throwable ignored) {
        // One failing report must not stop the SDK thread or leave the idle count wrong.
      } finally {
        synchronized (LOCK) {
          tasks.remove(this);
          pending--;
          LOCK.notifyAll();
        }
      }
    }
  }

  private static final Object LOCK = new Object();
  // A class rather than a method reference, which would load the VM's invoke machinery at
  // start-up (see Recorder.quietDepth).
  private static final Sender HOST_PLAYER = new Sender() {
    @Override
    public void send(String objectName, String methodName, String text) {
      PlexaPlayer.SendMessage(objectName, methodName, text);
    }
  };

  // Scheduling.
  private static ScheduledThreadPoolExecutor executor;
  private static final Set<Task> tasks = new HashSet<>();
  private static int pending;
  private static int generation;
  private static Sender sender = HOST_PLAYER;
  private static int sendFailures;
  private static String lastSendFailure;

  // Scripted behaviour (NetworkControl).
  private static int latencyMs;
  private static int showDurationMs;
  private static double fillRate;
  private static double rewardRate;
  private static Random random;
  private static String noFillError;
  private static String notReadyError;
  private static final List<String> scriptedLoadFailures = new ArrayList<>();
  private static final Set<String> neverReady = new HashSet<>();
  private static final Map<String, String> showFailures = new HashMap<>();
  private static boolean clickOnShow;
  // A full-screen ad (rewarded or interstitial) is on screen: from its show until its end is sent.
  private static boolean showing;
  private static final Map<String, ScriptedThrow> scriptedThrows = new HashMap<>();

  // What the SDK was told and holds.
  private static String callbackObject;
  private static Object activity;
  private static String appId;
  private static boolean plexa;
  private static Object holderActivity;
  private static String conversionData;
  private static final Map<Format, Map<String, Slot>> ads = new EnumMap<>(Format.class);
  private static final Map<String, Banner> banners = new HashMap<>();

  static {
    for (Format format : Format.values()) ads.put(format, new HashMap<>());
    synchronized (LOCK) {
      resetLocked();
    }
  }

  private AdNetwork() {}

  // ---------------------------------------------------------------- SDK entry points

  /**
   * The exception a test scripted for this call of the SDK method ({@link #failCallsOf}), or null.
   * Each answer that is not null uses up one of the scripted calls.
   */
  public static RuntimeException scriptedFailure(String method) {
    Constructor<? extends RuntimeException> exception;
    synchronized (LOCK) {
      ScriptedThrow scripted = scriptedThrows.get(method);
      if (scripted == null)
        return null;
      if (--scripted.callsLeft == 0)
        scriptedThrows.remove(method);
      exception = scripted.exception;
    }
    String message = method + ": scripted failure";
    try {
      return exception.newInstance(message);
    } catch (ReflectiveOperationException failure) {
      return new IllegalStateException(message, failure);
    }
  }

  /** Throws what {@link #scriptedFailure} gives, if anything. */
  public static void throwIfScripted(String method) {
    RuntimeException failure = scriptedFailure(method);
    if (failure != null)
      throw failure;
  }

  public static void initSdk(String callbackObjectName, Object currentActivity, String id) {
    synchronized (LOCK) {
      // A null name cannot address a scene object: the SDK stays silent, as before initSdk.
      callbackObject = callbackObjectName;
      activity = currentActivity;
      appId = id;
    }
  }

  public static void setPlexa(boolean value) {
    synchronized (LOCK) {
      plexa = value;
    }
  }

  public static void setHolderActivity(Object value) {
    synchronized (LOCK) {
      holderActivity = value;
    }
  }

  public static void setConversionData(String value) {
    synchronized (LOCK) {
      conversionData = value;
    }
  }

  /**
   * Starts a load. Before initSdk nothing happens. A slot already loading keeps its one pending
   * load; a slot already ready keeps its ad and reports the load again at once (no latency, no
   * fill draw, scripted failures left for the next real load).
   */
  public static void load(Format format, String slotId) {
    synchronized (LOCK) {
      if (callbackObject == null)
        return;
      Map<String, Slot> slots = ads.get(format);
      Slot state = slots.get(slotId);
      if (state == Slot.READY) {
        schedule(0, () -> send(format.receiver, payload(format.loaded, slotId, null, null)));
        return;
      }
      if (state == Slot.LOADING)
        return;
      slots.put(slotId, Slot.LOADING);
      if (neverReady.contains(slotId))
        return;
      Outcome outcome = drawLoadOutcome();
      schedule(latencyMs, () -> completeLoad(format, slotId, outcome));
    }
  }

  public static boolean isReady(Format format, String slotId) {
    synchronized (LOCK) {
      return ads.get(format).get(slotId) == Slot.READY;
    }
  }

  /**
   * Shows the ready ad of the slot, consuming it. Rewarded: "onStart", then after the show
   * duration "onFinish" with the reward. Interstitial: "onAdClosed" after the show duration. A
   * slot that is not ready reports a show error ("onShowError" rewarded, "onError" interstitial).
   * One full-screen ad is on screen at a time: a show asked before the one on screen has ended
   * reports the show error "another ad is showing" and keeps its ad ready, so every start has
   * its end and every show request an answer.
   */
  public static void show(Format format, String slotId) {
    synchronized (LOCK) {
      if (callbackObject == null)
        return;
      if (showing) {
        schedule(0,
            () -> send(format.receiver,
                payload(format.showError, slotId, ALREADY_SHOWING_ERROR, null)));
        return;
      }
      Map<String, Slot> slots = ads.get(format);
      if (slots.get(slotId) != Slot.READY) {
        String error = notReadyError;
        schedule(0, () -> send(format.receiver, payload(format.showError, slotId, error, null)));
        return;
      }
      slots.remove(slotId);
      if (showFailures.containsKey(slotId)) {
        String error = showFailures.get(slotId);
        schedule(0, () -> send(format.receiver, payload(format.showError, slotId, error, null)));
        return;
      }
      showing = true;
      if (format == Format.REWARDED) {
        String reward = random.nextDouble() < rewardRate ? "true" : "false";
        schedule(0, () -> send(format.receiver, payload("onStart", slotId, null, null)));
        if (clickOnShow) {
          schedule(0, () -> send(format.receiver, payload("onClick", slotId, null, null)));
        }
        schedule(showDurationMs, () -> endShow(format, payload("onFinish", slotId, null, reward)));
      } else {
        if (clickOnShow) {
          schedule(0, () -> send(format.receiver, payload("onAdClicked", slotId, null, null)));
        }
        schedule(showDurationMs, () -> endShow(format, payload("onAdClosed", slotId, null, null)));
      }
    }
  }

  /**
   * Shows a banner: after the latency the listener hears onAdLoaded (or onError) and the payload
   * "onAdLoaded" (or "onError") follows. A second show of the same slot replaces the first banner
   * silently; the new listener takes over.
   */
  public static void showBanner(String slotId, int position, BannerAdListener listener) {
    synchronized (LOCK) {
      if (callbackObject == null)
        return;
      Banner banner = new Banner(slotId, position, listener);
      banners.put(slotId, banner);
      if (neverReady.contains(slotId))
        return;
      Outcome outcome = drawLoadOutcome();
      schedule(latencyMs, () -> completeBanner(banner, outcome));
    }
  }

  /** Removes the slot's banner (shown or still loading) and reports "onAdClosed"; else nothing. */
  public static void destroyBanner(String slotId) {
    synchronized (LOCK) {
      if (callbackObject == null)
        return;
      Banner banner = banners.remove(slotId);
      if (banner == null)
        return;
      schedule(0, () -> {
        if (banner.listener != null) {
          Recorder.listenerCall(banner.listener, "onAdClosed", slotId);
          callListener(() -> banner.listener.onAdClosed(slotId));
        }
        send(BANNER_RECEIVER, payload("onAdClosed", slotId, null, null));
      });
    }
  }

  // ---------------------------------------------------------------- control (NetworkControl)

  static void reset() {
    synchronized (LOCK) {
      resetLocked();
    }
  }

  private static void resetLocked() {
    generation++;
    for (Task task : tasks) {
      if (task.future != null && task.future.cancel(false))
        pending--;
    }
    tasks.clear();
    LOCK.notifyAll();
    sender = HOST_PLAYER;
    sendFailures = 0;
    lastSendFailure = null;
    latencyMs = DEFAULT_LATENCY_MS;
    showDurationMs = DEFAULT_SHOW_DURATION_MS;
    fillRate = 1.0;
    rewardRate = 1.0;
    random = new Random(DEFAULT_SEED);
    noFillError = DEFAULT_NO_FILL_ERROR;
    notReadyError = DEFAULT_NOT_READY_ERROR;
    scriptedLoadFailures.clear();
    neverReady.clear();
    showFailures.clear();
    clickOnShow = false;
    showing = false;
    scriptedThrows.clear();
    callbackObject = null;
    activity = null;
    appId = null;
    plexa = false;
    holderActivity = null;
    conversionData = null;
    for (Map<String, Slot> slots : ads.values()) slots.clear();
    banners.clear();
  }

  static void latencyMs(int value) {
    synchronized (LOCK) {
      latencyMs = Math.max(0, value);
    }
  }

  static void showDurationMs(int value) {
    synchronized (LOCK) {
      showDurationMs = Math.max(0, value);
    }
  }

  static void fillRate(double value) {
    synchronized (LOCK) {
      fillRate = value;
    }
  }

  static void rewardRate(double value) {
    synchronized (LOCK) {
      rewardRate = value;
    }
  }

  static void seed(int value) {
    synchronized (LOCK) {
      random = new Random(value);
    }
  }

  static void noFillError(String value) {
    synchronized (LOCK) {
      noFillError = value;
    }
  }

  static void notReadyError(String value) {
    synchronized (LOCK) {
      notReadyError = value;
    }
  }

  static void nextLoadFails(String error) {
    synchronized (LOCK) {
      scriptedLoadFailures.add(error);
    }
  }

  static void neverReady(String slotId) {
    synchronized (LOCK) {
      neverReady.add(slotId);
    }
  }

  static void failShowOf(String slotId, String error) {
    synchronized (LOCK) {
      showFailures.put(slotId, error);
    }
  }

  /**
   * The next {@code calls} calls of the SDK method throw {@code exceptionClass} (a RuntimeException
   * with a String constructor; null: IllegalStateException). 0 cancels. Anything else that does
   * not name a stand-in SDK method or such a class is refused with IllegalArgumentException.
   */
  static void failCallsOf(String method, int calls, String exceptionClass) {
    if (!SDK_METHODS.contains(method)) {
      throw new IllegalArgumentException("no stand-in SDK method \"" + method + "\" (one of "
          + String.join(", ", new TreeSet<>(SDK_METHODS)) + ")");
    }
    if (calls < 0)
      throw new IllegalArgumentException("a number of calls cannot be negative: " + calls);
    String name = exceptionClass == null ? DEFAULT_SCRIPTED_EXCEPTION : exceptionClass;
    Constructor<? extends RuntimeException> exception;
    try {
      Class<?> type = Class.forName(name, false, AdNetwork.class.getClassLoader());
      if (!RuntimeException.class.isAssignableFrom(type)) {
        throw new IllegalArgumentException(
            "\"" + name + "\" is not an unchecked exception (a RuntimeException)");
      }
      exception = type.asSubclass(RuntimeException.class).getConstructor(String.class);
    } catch (ClassNotFoundException failure) {
      throw new IllegalArgumentException("no exception class \"" + name + "\"", failure);
    } catch (NoSuchMethodException failure) {
      throw new IllegalArgumentException(
          "\"" + name + "\" has no public constructor taking a message", failure);
    }
    synchronized (LOCK) {
      if (calls == 0) {
        scriptedThrows.remove(method);
      } else {
        scriptedThrows.put(method, new ScriptedThrow(exception, calls));
      }
    }
  }

  static boolean expire(String slotId) {
    synchronized (LOCK) {
      boolean dropped = false;
      for (Map<String, Slot> slots : ads.values()) {
        if (slots.get(slotId) == Slot.READY) {
          slots.remove(slotId);
          dropped = true;
        }
      }
      return dropped;
    }
  }

  static void clickOnShow(boolean value) {
    synchronized (LOCK) {
      clickOnShow = value;
    }
  }

  static boolean clickBanner(String slotId) {
    synchronized (LOCK) {
      Banner banner = banners.get(slotId);
      if (banner == null || banner.view == null)
        return false;
      schedule(0, () -> {
        if (banner.listener != null) {
          Recorder.listenerCall(banner.listener, "onAdClicked", slotId);
          callListener(() -> banner.listener.onAdClicked(slotId));
        }
        send(BANNER_RECEIVER, payload("onAdClicked", slotId, null, null));
      });
      return true;
    }
  }

  static String bannerState(String slotId) {
    synchronized (LOCK) {
      Banner banner = banners.get(slotId);
      if (banner == null)
        return "none";
      return banner.view == null ? "loading" : "shown";
    }
  }

  static int bannerPosition(String slotId) {
    synchronized (LOCK) {
      Banner banner = banners.get(slotId);
      return banner == null ? 0 : banner.position;
    }
  }

  static boolean awaitIdle(int timeoutMs) {
    long deadline = System.nanoTime() + timeoutMs * 1_000_000L;
    synchronized (LOCK) {
      while (pending > 0) {
        long left = (deadline - System.nanoTime()) / 1_000_000L;
        if (left <= 0)
          return false;
        try {
          LOCK.wait(left);
        } catch (InterruptedException e) {
          Thread.currentThread().interrupt();
          return false;
        }
      }
      return true;
    }
  }

  static int pending() {
    synchronized (LOCK) {
      return pending;
    }
  }

  static String callbackObject() {
    synchronized (LOCK) {
      return callbackObject;
    }
  }

  static Object activity() {
    synchronized (LOCK) {
      return activity;
    }
  }

  static String appId() {
    synchronized (LOCK) {
      return appId;
    }
  }

  static boolean plexa() {
    synchronized (LOCK) {
      return plexa;
    }
  }

  static Object holderActivity() {
    synchronized (LOCK) {
      return holderActivity;
    }
  }

  static String conversionData() {
    synchronized (LOCK) {
      return conversionData;
    }
  }

  static int sendFailures() {
    synchronized (LOCK) {
      return sendFailures;
    }
  }

  static String lastSendFailure() {
    synchronized (LOCK) {
      return lastSendFailure;
    }
  }

  /** Replaces the host player as receiver of payloads (the self-test has no native side). */
  static void useSender(Sender replacement) {
    synchronized (LOCK) {
      sender = replacement == null ? HOST_PLAYER : replacement;
    }
  }

  // ---------------------------------------------------------------- inner working

  // Caller holds LOCK.
  private static Outcome drawLoadOutcome() {
    if (!scriptedLoadFailures.isEmpty())
      return new Outcome(false, scriptedLoadFailures.remove(0));
    if (random.nextDouble() < fillRate)
      return new Outcome(true, null);
    return new Outcome(false, noFillError);
  }

  private static void completeLoad(Format format, String slotId, Outcome outcome) {
    synchronized (LOCK) {
      Map<String, Slot> slots = ads.get(format);
      // neverReady may have been set while the load was under way.
      if (slots.get(slotId) != Slot.LOADING || neverReady.contains(slotId))
        return;
      if (outcome.filled) {
        slots.put(slotId, Slot.READY);
      } else {
        slots.remove(slotId);
      }
    }
    if (outcome.filled) {
      send(format.receiver, payload(format.loaded, slotId, null, null));
    } else {
      send(format.receiver, payload(format.loadError, slotId, outcome.error, null));
    }
  }

  /** The end of the ad on screen: the screen is free again before the game hears of it. */
  private static void endShow(Format format, String payload) {
    synchronized (LOCK) {
      showing = false;
    }
    send(format.receiver, payload);
  }

  private static void completeBanner(Banner banner, Outcome outcome) {
    BannerView view = null;
    synchronized (LOCK) {
      if (banners.get(banner.slotId) != banner || neverReady.contains(banner.slotId))
        return;
      if (outcome.filled) {
        view = new BannerView(banner.slotId, banner.position);
        banner.view = view;
      } else {
        banners.remove(banner.slotId);
      }
    }
    String slotId = banner.slotId;
    if (outcome.filled) {
      BannerView shown = view;
      if (banner.listener != null) {
        Recorder.listenerCall(banner.listener, "onAdLoaded", slotId, shown);
        callListener(() -> banner.listener.onAdLoaded(slotId, shown));
      }
      send(BANNER_RECEIVER, payload("onAdLoaded", slotId, null, null));
    } else {
      if (banner.listener != null) {
        Recorder.listenerCall(banner.listener, "onError", slotId, outcome.error);
        callListener(() -> banner.listener.onError(slotId, outcome.error));
      }
      send(BANNER_RECEIVER, payload("onError", slotId, outcome.error, null));
    }
  }

  // A listener that throws must not keep the payload from going out.
  private static void callListener(Runnable call) {
    try {
      call.run();
    } catch (Throwable ignored) {
      // The listener's failure is its own; the network goes on.
    }
  }

  // Caller holds LOCK. Tasks with equal delays run in the order they were scheduled.
  private static void schedule(long delayMs, Runnable body) {
    if (executor == null) {
      executor = new ScheduledThreadPoolExecutor(1, runnable -> {
        Thread thread = new Thread(runnable, "lumora-sdk");
        thread.setDaemon(true);
        return thread;
      });
      executor.setRemoveOnCancelPolicy(true);
    }
    Task task = new Task(generation, body);
    pending++;
    tasks.add(task);
    task.future = executor.schedule(task, delayMs, TimeUnit.MILLISECONDS);
  }

  private static String payload(String functionName, String slotId, String error, String reward) {
    boolean hasError = error != null || functionName.endsWith("Error");
    return Json.object(KEY_FUNCTION_NAME, functionName, KEY_SLOT_ID, slotId,
        hasError ? KEY_ERROR : null, error, reward != null ? KEY_IS_REWARD : null, reward);
  }

  private static void send(String receiver, String text) {
    String objectName;
    Sender target;
    synchronized (LOCK) {
      objectName = callbackObject;
      target = sender;
    }
    // Nothing is sent before initSdk (or after a reset).
    if (objectName == null)
      return;
    Recorder.sent(objectName, receiver, text);
    try {
      target.send(objectName, receiver, text);
    } catch (Throwable failure) {
      synchronized (LOCK) {
        sendFailures++;
        lastSendFailure = failure.getClass().getName() + ": " + failure.getMessage();
      }
    }
  }
}
