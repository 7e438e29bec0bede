package plexa.test;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/**
 * Tells whether objects that passed through native calls are still strongly
 * reachable once nothing but a forgotten JNI local reference could hold them:
 * local references are garbage-collection roots until their frame is popped.
 * The test of local-reference leaks asks this instead of the VM's own
 * -Xcheck:jni capacity warning, which JDK 17.0.17 and later no longer give.
 */
public final class Tracker {
  private static final List<WeakReference<Object>> TRACKED = new ArrayList<>();

  private Tracker() {}

  /** A new object, tracked. */
  public static synchronized Object make() {
    Object made = new Object();
    TRACKED.add(new WeakReference<>(made));
    return made;
  }

  /** Tracks what a native caller passed. */
  public static synchronized void take(String text, Object object) {
    TRACKED.add(new WeakReference<>(text));
    TRACKED.add(new WeakReference<>(object));
  }

  /** How many tracked objects survive full collections; the tracking then starts over. */
  public static synchronized int aliveAndReset() {
    int alive = 0;
    for (int round = 0; round < 3; ++round) {
      System.gc();
      alive = 0;
      for (WeakReference<Object> reference : TRACKED) {
        if (reference.get() != null) ++alive;
      }
      if (alive == 0) break;
    }
    TRACKED.clear();
    return alive;
  }
}
