package plexa.engine;

/**
 * The host player class: the engine's own Java side. The native code reads the
 * current activity from {@link #currentActivity} and the native SDKs reach the
 * engine's scene through {@link #SendMessage}.
 */
public final class PlexaPlayer {
  /** The host application's current activity, or null while there is none. */
  public static volatile Object currentActivity;

  /**
   * Queues a message for the engine: on its next frame step, the main thread
   * calls the public method {@code methodName} with {@code text} on the
   * components of the scene object {@code objectName}. Callable from any
   * thread; it only enqueues and never waits for the main thread. A null text
   * arrives as the empty text.
   */
  public static native void SendMessage(String objectName, String methodName, String text);

  public PlexaPlayer() {}
}
