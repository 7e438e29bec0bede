package navo.kelmut.tresk.lite;

import android.app.Activity;

/**
 * An analytics SDK that departs from the plugin's contract, placed before the stand-ins on the
 * class path: sendEvent takes five texts, setDebugMode is missing, every other method is as the
 * contract declares it.
 */
public class AnalyticsSdk {
  public AnalyticsSdk() {}

  public static void init(Activity activity, AnalyticsBuilder configuration) {}

  public static void sendEvent(
      String category, String action, String label, String value, String extra) {}

  public static void sendRealActiveEvent() {}

  public static void setProperty(String name, String value) {}
}
