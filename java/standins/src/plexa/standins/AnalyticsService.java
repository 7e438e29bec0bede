package plexa.standins;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import navo.kelmut.tresk.lite.AnalyticsBuilder;

/**
 * The inner working of the stand-in analytics SDK ({@code navo.kelmut.tresk.lite}): it keeps the
 * configuration of the last successful init, the debug switch, the events and the user
 * properties it was given. It sends nothing anywhere and logs nothing. Tests read it through
 * {@link AnalyticsControl}.
 */
public final class AnalyticsService {
  /** Settings whose values are keys: never shown, only their redacted form. */
  static final Set<String> SECRET_SETTINGS = Set.of("appsFlyerKey", "encodeKey", "decodeKey");

  private static final Object LOCK = new Object();
  private static final List<String> initFailures = new ArrayList<>();
  private static final List<String> buildFailures = new ArrayList<>();
  private static int initCount;
  private static AnalyticsBuilder configuration;
  private static Object activity;
  private static boolean debugMode;
  private static int realActiveCount;
  private static final List<String[]> events = new ArrayList<>();
  private static final Map<String, String> properties = new HashMap<>();

  private AnalyticsService() {}

  public static void init(Object currentActivity, AnalyticsBuilder config) {
    synchronized (LOCK) {
      if (!initFailures.isEmpty())
        throw new IllegalStateException(initFailures.remove(0));
      if (config == null)
        throw new IllegalArgumentException("analytics configuration is null");
      configuration = config;
      activity = currentActivity;
      initCount++;
    }
  }

  /** The failure a test scripted for the next "build", or null. */
  public static RuntimeException scriptedBuildFailure() {
    synchronized (LOCK) {
      return buildFailures.isEmpty() ? null : new IllegalStateException(buildFailures.remove(0));
    }
  }

  public static void sendEvent(
      String category, String action, String label, String value, String extra, String eventId) {
    synchronized (LOCK) {
      events.add(new String[] {category, action, label, value, extra, eventId});
    }
  }

  public static void setDebugMode(boolean debug) {
    synchronized (LOCK) {
      debugMode = debug;
    }
  }

  public static void sendRealActiveEvent() {
    synchronized (LOCK) {
      realActiveCount++;
    }
  }

  public static void setProperty(String name, String value) {
    synchronized (LOCK) {
      properties.put(name, value);
    }
  }

  // ---------------------------------------------------------------- control (AnalyticsControl)

  static void reset() {
    synchronized (LOCK) {
      initFailures.clear();
      buildFailures.clear();
      initCount = 0;
      configuration = null;
      activity = null;
      debugMode = false;
      realActiveCount = 0;
      events.clear();
      properties.clear();
    }
  }

  static void failNextInit(String message) {
    synchronized (LOCK) {
      initFailures.add(message);
    }
  }

  static void failNextBuild(String message) {
    synchronized (LOCK) {
      buildFailures.add(message);
    }
  }

  static int initCount() {
    synchronized (LOCK) {
      return initCount;
    }
  }

  static AnalyticsBuilder configuration() {
    synchronized (LOCK) {
      return configuration;
    }
  }

  static Object activity() {
    synchronized (LOCK) {
      return activity;
    }
  }

  static boolean debugMode() {
    synchronized (LOCK) {
      return debugMode;
    }
  }

  static int realActiveCount() {
    synchronized (LOCK) {
      return realActiveCount;
    }
  }

  static int eventCount() {
    synchronized (LOCK) {
      return events.size();
    }
  }

  static String[] event(int index) {
    synchronized (LOCK) {
      return index >= 0 && index < events.size() ? events.get(index).clone() : null;
    }
  }

  static boolean hasProperty(String name) {
    synchronized (LOCK) {
      return properties.containsKey(name);
    }
  }

  static String property(String name) {
    synchronized (LOCK) {
      return properties.get(name);
    }
  }
}
