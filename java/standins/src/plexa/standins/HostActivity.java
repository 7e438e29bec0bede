package plexa.standins;

import android.app.Activity;
import java.util.HashMap;
import java.util.Locale;
import java.util.Map;
import navo.kelmut.tresk.lite.AnalyticsBuilder;
import navo.kelmut.tresk.lite.AnalyticsSdk;
import plexa.engine.PlexaPlayer;

/**
 * The desktop stand-in of the game's Android activity. Its one contract method, {@link
 * #InitAnalyticsSdk}, initialises the stand-in analytics SDK for a traffic id; the other settings
 * are the activity's own and come, for each name, from the first of: {@link #setSetting}, the
 * Java system property "lumora.analytics.NAME", the environment variable
 * "LUMORA_ANALYTICS_UPPER_SNAKE_NAME", else the empty text. Names: "analyticsUrl", "appsFlyerKey",
 * "installChannel", "buglyAppId", "appId", "encodeKey", "decodeKey" (environment:
 * LUMORA_ANALYTICS_ANALYTICS_URL, LUMORA_ANALYTICS_APPS_FLYER_KEY, ...).
 */
public class HostActivity extends Activity {
  private static final Map<String, String> settings = new HashMap<>();

  public HostActivity() {
    Recorder.countConstruction(this);
  }

  /** Creates an activity and makes it the host player's current activity. */
  public static void install() {
    PlexaPlayer.currentActivity = new HostActivity();
  }

  /** Sets one of the activity's own analytics settings (null removes the override). */
  public static void setSetting(String name, String value) {
    synchronized (settings) {
      if (value == null) {
        settings.remove(name);
      } else {
        settings.put(name, value);
      }
    }
  }

  public static void clearSettings() {
    synchronized (settings) {
      settings.clear();
    }
  }

  /**
   * Initialises the analytics SDK for {@code trafficId}: the builder chain with the activity's
   * settings, then the SDK's static init with this activity. A failure of the SDK reaches the
   * caller. The calls made here are the activity's inner working and are not recorded; {@link
   * AnalyticsControl} shows their result.
   */
  public void InitAnalyticsSdk(String trafficId) {
    Recorder.instanceCall(this, "InitAnalyticsSdk", trafficId);
    Recorder.quietly(() -> {
      AnalyticsBuilder configuration = new AnalyticsBuilder.Builder()
                                           .setAnalyticsUrl(setting("analyticsUrl"))
                                           .setAppsFlyerKey(setting("appsFlyerKey"))
                                           .setTrafficId(trafficId)
                                           .setInstallChannel(setting("installChannel"))
                                           .setBuglyAppId(setting("buglyAppId"))
                                           .setAppId(setting("appId"))
                                           .setEncodeKey(setting("encodeKey"))
                                           .setDecodeKey(setting("decodeKey"))
                                           .build();
      AnalyticsSdk.init(this, configuration);
    });
  }

  private static String setting(String name) {
    synchronized (settings) {
      String value = settings.get(name);
      if (value != null)
        return value;
    }
    String value = System.getProperty("lumora.analytics." + name);
    if (value != null)
      return value;
    value = System.getenv("LUMORA_ANALYTICS_" + upperSnake(name));
    return value != null ? value : "";
  }

  private static String upperSnake(String camel) {
    return camel.replaceAll("([a-z0-9])([A-Z])", "$1_$2").toUpperCase(Locale.ROOT);
  }
}
