package plexa.standins;

import java.lang.reflect.Proxy;
import java.nio.charset.StandardCharsets;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.IdentityHashMap;
import java.util.List;
import java.util.Map;

/**
 * Test-only record of what reached the stand-ins: every contract call (constructions, static and
 * instance calls, with their arguments in order) and every report the stand-ins sent back
 * (callback payloads and banner-listener calls). Thread-safe: the SDK thread adds reports while
 * the test's thread reads.
 *
 * <p>Line formats (one line per event, in the order the events happened):
 *
 * <pre>
 *   new navo.android.LumoraSDKPlexa -&gt; navo.android.LumoraSDKPlexa#1     construction
 *   navo.android.LumoraSDKPlexa.loadRewardAd(60300)                       static call
 *   navo.android.LumoraSDKPlexa.isRewardAdReady(60300) -&gt; true           static call with result
 *   navo.kelmut.tresk.lite.AnalyticsBuilder$Builder#1.setTrafficId(1027) -&gt; ...#2  instance call
 *   activity#1.InitAnalyticsSdk(1027)                                     call on the host activity
 * </pre>
 *
 * Reports:
 *
 * <pre>
 *   SendMessage(Main Camera, AndroidRewardAdsCallBack, {"functionName":"onLoad","slotId":"7"})
 *   proxy:navo.android.base.BannerAdListener#1.onAdLoaded(7, plexa.standins.BannerView#1)
 * </pre>
 *
 * Arguments are separated by ", ". Texts appear as they are, except that control characters are
 * written as \n, \r, \t or \\uXXXX so that a call stays on one line; null is "null"; booleans
 * "true"/"false"; integers their digits. Objects get a stable id "label#n", numbered from 1 per
 * label in the order the recorder first saw them since the last reset: the host activity is
 * "activity#n", a proxy "proxy:interface#n", anything else its Java class name. Keys are never
 * recorded: a publisher key or analytics key reads "&lt;redacted:N chars h=xxxxxxxx&gt;" (its
 * length and the first 8 hex digits of its SHA-256), which {@link #redacted} computes for a test.
 */
public final class Recorder {
  private static final Object LOCK = new Object();
  private static final List<String> calls = new ArrayList<>();
  private static final List<String> reports = new ArrayList<>();
  private static final Map<String, Integer> constructions = new HashMap<>();
  private static final IdentityHashMap<Object, String> ids = new IdentityHashMap<>();
  private static final Map<String, Integer> lastIdOfLabel = new HashMap<>();
  // Calls that a stand-in makes of another stand-in (the host activity setting up the analytics
  // SDK) are its inner working, not calls that reached the Java side from outside.
  // A subclass rather than a lambda: the first lambda of a VM costs it about 10 ms of start-up
  // (the invoke machinery is loaded and a class is spun), and this one is made at class load.
  private static final ThreadLocal<int[]> quietDepth = new ThreadLocal<int[]>() {
    @Override
    protected int[] initialValue() {
      return new int[1];
    }
  };
  // A host that reads no record (the desktop player, whose sessions run for any length) starts
  // the VM with -Dplexa.standins.record=false: nothing is recorded, so nothing accumulates.
  private static final boolean RECORDING =
      !"false".equals(System.getProperty("plexa.standins.record"));

  private Recorder() {}

  // ---------------------------------------------------------------- reading (tests)

  /** Number of recorded calls. */
  public static int count() {
    synchronized (LOCK) {
      return calls.size();
    }
  }

  /** The recorded call at {@code index} (0-based), or null when there is none. */
  public static String line(int index) {
    synchronized (LOCK) {
      return index >= 0 && index < calls.size() ? calls.get(index) : null;
    }
  }

  /** All recorded calls, oldest first. */
  public static String[] calls() {
    synchronized (LOCK) {
      return calls.toArray(new String[0]);
    }
  }

  /** All recorded calls, each followed by "\n"; the empty text when there is none. */
  public static String dump() {
    synchronized (LOCK) {
      return join(calls, null);
    }
  }

  /** The recorded calls that start with {@code prefix}, each followed by "\n". */
  public static String dumpOf(String prefix) {
    synchronized (LOCK) {
      return join(calls, prefix);
    }
  }

  /** How many instances of {@code className} (Java name, "$" for nested) were constructed. */
  public static int constructed(String className) {
    synchronized (LOCK) {
      return constructions.getOrDefault(className, 0);
    }
  }

  /** Number of reports sent (payloads and listener calls). */
  public static int reportCount() {
    synchronized (LOCK) {
      return reports.size();
    }
  }

  /** The report at {@code index} (0-based), or null when there is none. */
  public static String report(int index) {
    synchronized (LOCK) {
      return index >= 0 && index < reports.size() ? reports.get(index) : null;
    }
  }

  /** All reports, oldest first. */
  public static String[] reports() {
    synchronized (LOCK) {
      return reports.toArray(new String[0]);
    }
  }

  /** All reports, each followed by "\n". */
  public static String reportDump() {
    synchronized (LOCK) {
      return join(reports, null);
    }
  }

  /** Waits until at least {@code n} reports exist; false when the timeout passed first. */
  public static boolean awaitReports(int n, int timeoutMs) {
    long deadline = System.nanoTime() + timeoutMs * 1_000_000L;
    synchronized (LOCK) {
      while (reports.size() < n) {
        long left = (deadline - System.nanoTime()) / 1_000_000L;
        if (left <= 0)
          return false;
        try {
          LOCK.wait(left);
        } catch (InterruptedException e) {
          Thread.currentThread().interrupt();
          return false;
        }
      }
      return true;
    }
  }

  /** Forgets every call, report, construction count and object id. */
  public static void reset() {
    synchronized (LOCK) {
      calls.clear();
      reports.clear();
      constructions.clear();
      ids.clear();
      lastIdOfLabel.clear();
      LOCK.notifyAll();
    }
  }

  /** How the recorder writes the key {@code value}: "<redacted:N chars h=xxxxxxxx>". */
  public static String redacted(String value) {
    if (value == null)
      return "null";
    return "<redacted:" + value.codePointCount(0, value.length()) + " chars h=" + shortHash(value)
        + ">";
  }

  // ---------------------------------------------------------------- recording (stand-ins)

  /** Wraps a key so that it is recorded redacted; null stays null. */
  public static Object secret(String value) {
    return value == null ? null : new Secret(value);
  }

  /** Records the construction of a contract object: a line and a count. */
  public static void construction(Object created) {
    if (quiet())
      return;
    synchronized (LOCK) {
      String name = created.getClass().getName();
      constructions.merge(name, 1, Integer::sum);
      calls.add("new " + name + " -> " + render(created));
    }
  }

  /** Counts the construction of a host object (the activity) without a line. */
  public static void countConstruction(Object created) {
    if (quiet())
      return;
    synchronized (LOCK) {
      constructions.merge(created.getClass().getName(), 1, Integer::sum);
    }
  }

  /** Records a static call without result. */
  public static void staticCall(String className, String method, Object... args) {
    if (quiet())
      return;
    synchronized (LOCK) {
      calls.add(className + "." + method + renderArguments(args));
    }
  }

  /** Records a static call and returns its {@code result} unchanged. */
  public static <T> T staticCallReturning(
      T result, String className, String method, Object... args) {
    if (quiet())
      return result;
    synchronized (LOCK) {
      calls.add(className + "." + method + renderArguments(args) + " -> " + render(result));
    }
    return result;
  }

  /** Records an instance call without result. */
  public static void instanceCall(Object receiver, String method, Object... args) {
    if (quiet())
      return;
    synchronized (LOCK) {
      calls.add(render(receiver) + "." + method + renderArguments(args));
    }
  }

  /** Records an instance call and returns its {@code result} unchanged. */
  public static <T> T instanceCallReturning(
      T result, Object receiver, String method, Object... args) {
    if (quiet())
      return result;
    synchronized (LOCK) {
      calls.add(render(receiver) + "." + method + renderArguments(args) + " -> " + render(result));
    }
    return result;
  }

  /** Runs {@code body} without recording the contract calls it makes on this thread. */
  public static void quietly(Runnable body) {
    int[] depth = quietDepth.get();
    depth[0]++;
    try {
      body.run();
    } finally {
      depth[0]--;
    }
  }

  /** Records a payload that a stand-in sends to the host player. */
  static void sent(String objectName, String methodName, String text) {
    if (!RECORDING)
      return;
    synchronized (LOCK) {
      reports.add("SendMessage" + renderArguments(new Object[] {objectName, methodName, text}));
      LOCK.notifyAll();
    }
  }

  /** Records a call that a stand-in makes of a listener it was given. */
  static void listenerCall(Object listener, String method, Object... args) {
    if (!RECORDING)
      return;
    synchronized (LOCK) {
      reports.add(render(listener) + "." + method + renderArguments(args));
      LOCK.notifyAll();
    }
  }

  /** The recorder's text of {@code value} (ids as the recorder assigns them). */
  static String describe(Object value) {
    synchronized (LOCK) {
      return render(value);
    }
  }

  // ---------------------------------------------------------------- rendering

  /** A key as an argument: written redacted. */
  private static final class Secret {
    final String value;

    Secret(String value) {
      this.value = value;
    }
  }

  private static boolean quiet() {
    return !RECORDING || quietDepth.get()[0] > 0;
  }

  private static String join(List<String> lines, String prefix) {
    StringBuilder out = new StringBuilder();
    for (String line : lines) {
      if (prefix == null || line.startsWith(prefix))
        out.append(line).append('\n');
    }
    return out.toString();
  }

  // Callers hold LOCK.
  private static String renderArguments(Object[] args) {
    StringBuilder out = new StringBuilder("(");
    if (args != null) {
      for (int i = 0; i < args.length; i++) {
        if (i > 0)
          out.append(", ");
        out.append(render(args[i]));
      }
    }
    return out.append(')').toString();
  }

  // Callers hold LOCK.
  private static String render(Object value) {
    if (value == null)
      return "null";
    if (value instanceof Secret)
      return redacted(((Secret) value).value);
    if (value instanceof String)
      return oneLine((String) value);
    if (value instanceof Boolean || value instanceof Integer || value instanceof Long) {
      return value.toString();
    }
    String id = ids.get(value);
    if (id == null) {
      String label = labelOf(value);
      int n = lastIdOfLabel.merge(label, 1, Integer::sum);
      id = label + "#" + n;
      ids.put(value, id);
    }
    return id;
  }

  private static String labelOf(Object value) {
    if (value instanceof HostActivity)
      return "activity";
    if (Proxy.isProxyClass(value.getClass())) {
      Class<?>[] interfaces = value.getClass().getInterfaces();
      return "proxy:" + (interfaces.length > 0 ? interfaces[0].getName() : "?");
    }
    return value.getClass().getName();
  }

  private static String oneLine(String text) {
    StringBuilder out = null;
    for (int i = 0; i < text.length(); i++) {
      char c = text.charAt(i);
      if (c >= 0x20) {
        if (out != null)
          out.append(c);
        continue;
      }
      if (out == null)
        out = new StringBuilder(text.length() + 8).append(text, 0, i);
      switch (c) {
        case '\n':
          out.append("\\n");
          break;
        case '\r':
          out.append("\\r");
          break;
        case '\t':
          out.append("\\t");
          break;
        default:
          out.append(String.format("\\u%04x", (int) c));
      }
    }
    return out == null ? text : out.toString();
  }

  private static String shortHash(String value) {
    try {
      byte[] digest =
          MessageDigest.getInstance("SHA-256").digest(value.getBytes(StandardCharsets.UTF_8));
      StringBuilder hex = new StringBuilder(8);
      for (int i = 0; i < 4; i++) hex.append(String.format("%02x", digest[i] & 0xff));
      return hex.toString();
    } catch (NoSuchAlgorithmException e) {
      // Every Java runtime has SHA-256; without it the length alone still hides the key.
      return "????????";
    }
  }
}
