package android.app;

/**
 * Stub of the device's activity class, as the platform's stub jars have it: only the type, so that
 * the stand-ins declare what a device SDK declares. Desktop only; a device brings its own.
 */
public class Activity {
  public Activity() {}
}
