package plexa.test;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import plexa.engine.PlexaPlayer;

/** Sends engine messages from Java threads, as native SDK callbacks do. */
public final class Sender {
  private Sender() {}

  /**
   * Starts `threads` threads that each send `messages` texts "thread:sequence"
   * to `object`.`method`, all released at once; joins them.
   */
  public static void sendFromThreads(String object, String method, int threads, int messages)
      throws InterruptedException {
    CountDownLatch start = new CountDownLatch(1);
    List<Thread> started = new ArrayList<>();
    for (int t = 0; t < threads; t++) {
      final int thread = t;
      Thread worker =
          new Thread(
              () -> {
                try {
                  start.await();
                } catch (InterruptedException e) {
                  return;
                }
                for (int i = 0; i < messages; i++) {
                  PlexaPlayer.SendMessage(object, method, thread + ":" + i);
                }
              },
              "sender-" + t);
      worker.start();
      started.add(worker);
    }
    start.countDown();
    for (Thread worker : started) worker.join();
  }

  public static void send(String object, String method, String text) {
    PlexaPlayer.SendMessage(object, method, text);
  }
}
