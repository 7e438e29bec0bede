package plexa.test;

/** What the VM knows about threads. */
public final class Threads {
  private Threads() {}

  /** Live threads whose name is `name`. */
  public static int countNamed(String name) {
    int count = 0;
    for (Thread thread : Thread.getAllStackTraces().keySet()) {
      if (thread.isAlive() && thread.getName().equals(name)) count++;
    }
    return count;
  }
}
