package plexa.test;

import java.util.ArrayList;
import java.util.List;
import plexa.engine.NativeInvocationHandler;

/** Calls listeners the way SDK threads do. */
public final class ProxyDriver {
  private static volatile Listener held;

  private ProxyDriver() {}

  public static void hold(Listener listener) {
    held = listener;
  }

  public static void drop() {
    held = null;
  }

  /** Calls the held listener from `threads` threads, `calls` times each; joins them. */
  public static void callHeldFromThreads(int threads, int calls) throws InterruptedException {
    Listener listener = held;
    List<Thread> started = new ArrayList<>();
    for (int t = 0; t < threads; t++) {
      final int thread = t;
      Thread worker =
          new Thread(
              () -> {
                for (int i = 0; i < calls; i++) {
                  listener.onAdLoaded("slot" + thread + ":" + i, new StringBuilder("extra" + i));
                }
              },
              "sdk-" + t);
      worker.start();
      started.add(worker);
    }
    for (Thread worker : started) worker.join();
  }

  /** Every method of the held listener once, on a thread of its own; joins it. */
  public static String callEachOnThread() throws InterruptedException {
    Listener listener = held;
    StringBuilder result = new StringBuilder();
    Thread worker =
        new Thread(
            () -> {
              listener.onAdLoaded("60300", null);
              listener.onError("60300", "no fill 无广告");
              listener.onCount(7, true);
              result.append("isReady=").append(listener.isReady());
            },
            "sdk-each");
    worker.start();
    worker.join();
    return result.toString();
  }

  /** Calls onError and reports what the listener threw, or "none". */
  public static String callCatching(Listener listener) {
    try {
      listener.onError("s", "e");
      return "none";
    } catch (RuntimeException e) {
      return e.getClass().getName() + ": " + e.getMessage();
    }
  }

  /** The java.lang.Object methods of a proxy, answered without native code. */
  public static String objectMethods(Object proxy) {
    boolean selfEqual = proxy.equals(proxy);
    boolean otherEqual = proxy.equals(new Object());
    int hash = proxy.hashCode();
    return selfEqual + "," + otherEqual + "," + (hash == System.identityHashCode(proxy)) + ","
        + proxy.toString().startsWith("NativeProxy(plexa.test.Listener)");
  }

  /** A proxy whose native id was never registered: calling it must do nothing. */
  public static String callUnknownId() {
    Listener stray = (Listener) NativeInvocationHandler.newProxy(Listener.class, -42L);
    stray.onError("slot", "error");
    return "isReady=" + stray.isReady();
  }

  public static void callNested(Listener.Nested nested) {
    nested.ping();
  }

  /** Asks the collector to run, for tests that wait for proxy releases. */
  public static void collect() {
    System.gc();
    System.runFinalization();
  }
}
