package lumora.example;

import plexa.standins.HostActivity;
import plexa.standins.NetworkControl;

/**
 * Stands in for a game's Android activity: the Java side comes first, loads the plugin's library
 * (whose JNI_OnLoad adopts this VM), then the game's own native library, and runs the game's frame
 * loop on its main thread, as a device's render loop does. The ad SDK answers from threads of its
 * own; the plugin queues those answers and the game hears them during a frame, on this thread.
 *
 * <p>Exits 0 when the game reports the reward, 1 with a message otherwise.
 */
public final class GameActivity {
  private static final long TIMEOUT_NANOS = 30_000_000_000L;

  static {
    System.loadLibrary("lumora");
    System.loadLibrary("lumora_android_game");
  }

  /** Starts the game: publisher key, ad SDK initialisation, the first rewarded video load. */
  private static native void nativeStart(String publisherKey);

  /** One frame of the game; returns true once the game is done. */
  private static native boolean nativeFrame();

  /** What the game saw, one line. */
  private static native String nativeOutcome();

  private GameActivity() {}

  public static void main(String[] args) throws InterruptedException {
    String key = System.getenv().getOrDefault("LUMORA_PUB_KEY", "0123456789abcdef0123456789abcdef");
    HostActivity.install();
    NetworkControl.latencyMs(50);
    NetworkControl.showDurationMs(50);
    NetworkControl.fillPercent(100);
    NetworkControl.setReward(true);
    nativeStart(key);
    long deadline = System.nanoTime() + TIMEOUT_NANOS;
    while (!nativeFrame()) {
      if (System.nanoTime() > deadline) {
        System.err.println("android-app: no reward within 30 s: " + nativeOutcome());
        System.exit(1);
      }
      Thread.sleep(16);
    }
    String outcome = nativeOutcome();
    System.out.println("android-app: " + outcome);
    System.exit(outcome.startsWith("rewarded") ? 0 : 1);
  }
}
