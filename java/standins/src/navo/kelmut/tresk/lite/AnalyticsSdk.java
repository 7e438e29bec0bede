package navo.kelmut.tresk.lite;

import android.app.Activity;
import plexa.standins.AnalyticsService;
import plexa.standins.Recorder;

/**
 * Stand-in of the native analytics SDK's main class. Every operation is static; instances serve
 * only as handles. After {@link #init} the SDK keeps its configuration itself.
 */
public class AnalyticsSdk {
  private static final String CLASS = AnalyticsSdk.class.getName();

  public AnalyticsSdk() {
    Recorder.construction(this);
  }

  /**
   * Initialises the SDK with the activity and a configuration that {@link
   * AnalyticsBuilder.Builder#build()} made. Throws IllegalStateException when the test scripted a
   * failure, IllegalArgumentException for a null configuration; the old configuration then stays.
   */
  public static void init(Activity activity, AnalyticsBuilder configuration) {
    Recorder.staticCall(CLASS, "init", activity, configuration);
    AnalyticsService.init(activity, configuration);
  }

  public static void sendEvent(
      String category, String action, String label, String value, String extra, String eventId) {
    Recorder.staticCall(CLASS, "sendEvent", category, action, label, value, extra, eventId);
    AnalyticsService.sendEvent(category, action, label, value, extra, eventId);
  }

  public static void setDebugMode(boolean debug) {
    Recorder.staticCall(CLASS, "setDebugMode", debug);
    AnalyticsService.setDebugMode(debug);
  }

  public static void sendRealActiveEvent() {
    Recorder.staticCall(CLASS, "sendRealActiveEvent");
    AnalyticsService.sendRealActiveEvent();
  }

  public static void setProperty(String name, String value) {
    Recorder.staticCall(CLASS, "setProperty", name, value);
    AnalyticsService.setProperty(name, value);
  }
}
