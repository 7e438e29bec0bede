package plexa.bench;

import plexa.engine.PlexaPlayer;

/** Targets of the bridge benchmarks. */
public final class Bench {
  private static volatile int sink;

  public Bench() {}

  /** The shape of the ad SDK's calls: a text, an integer, a flag and an object. */
  public static void target(String slotId, int position, boolean flag, Target listener) {
    sink = slotId.length() + position + (flag ? 1 : 0) + listener.hashCode();
  }

  /** Sends `count` messages, as an SDK thread delivering callbacks does. */
  public static void sendMany(int count) {
    for (int i = 0; i < count; i++) {
      PlexaPlayer.SendMessage("BenchReceiver", "OnPayload", "{\"functionName\":\"onFinish\"}");
    }
  }

  /** A parameter type narrower than java.lang.Object, as the SDK's are. */
  public static class Target {
    public Target() {}
  }
}
