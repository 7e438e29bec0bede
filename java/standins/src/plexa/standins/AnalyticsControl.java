package plexa.standins;

import navo.kelmut.tresk.lite.AnalyticsBuilder;

/** Test control and inspection of the stand-in analytics SDK. All methods are static. */
public final class AnalyticsControl {
  public AnalyticsControl() {}

  /** Forgets configuration, events, properties, counts and scripted failures. */
  public static void reset() {
    AnalyticsService.reset();
  }

  /**
   * The next "init" throws IllegalStateException with {@code message}, after it was recorded and
   * before it changes anything. Calls queue up.
   */
  public static void failNextInit(String message) {
    AnalyticsService.failNextInit(message);
  }

  /** The next builder "build" throws IllegalStateException with {@code message}. */
  public static void failNextBuild(String message) {
    AnalyticsService.failNextBuild(message);
  }

  /** Number of successful "init" calls. */
  public static int initCount() {
    return AnalyticsService.initCount();
  }

  public static boolean isInitialised() {
    return AnalyticsService.configuration() != null;
  }

  /**
   * A setting of the current configuration, by the setter's name without "set" ("trafficId",
   * "analyticsUrl", ...). Keys ("appsFlyerKey", "encodeKey", "decodeKey") come back redacted as
   * {@link Recorder#redacted} writes them. Null when not initialised or the setting was not set.
   */
  public static String setting(String name) {
    AnalyticsBuilder configuration = AnalyticsService.configuration();
    if (configuration == null)
      return null;
    String value = configuration.get(name);
    if (value != null && AnalyticsService.SECRET_SETTINGS.contains(name)) {
      return Recorder.redacted(value);
    }
    return value;
  }

  /** The activity of the last successful "init", or null. */
  public static Object initActivity() {
    return AnalyticsService.activity();
  }

  /** The last value given to "setDebugMode" (false at start). */
  public static boolean debugMode() {
    return AnalyticsService.debugMode();
  }

  /** Number of "sendRealActiveEvent" calls. */
  public static int realActiveCount() {
    return AnalyticsService.realActiveCount();
  }

  /** Number of "sendEvent" calls. */
  public static int eventCount() {
    return AnalyticsService.eventCount();
  }

  /** The event at {@code index} as "cat, act, lab, val, extra, eid" (null as "null"), or null. */
  public static String event(int index) {
    String[] event = AnalyticsService.event(index);
    if (event == null)
      return null;
    StringBuilder out = new StringBuilder();
    for (int i = 0; i < event.length; i++) {
      if (i > 0)
        out.append(", ");
      out.append(event[i] == null ? "null" : event[i]);
    }
    return out.toString();
  }

  /** The value of user property {@code name}, or null. */
  public static String property(String name) {
    return AnalyticsService.property(name);
  }

  public static boolean hasProperty(String name) {
    return AnalyticsService.hasProperty(name);
  }
}
