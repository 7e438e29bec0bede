package plexa.test;

import java.util.ArrayList;
import java.util.List;

/** Static methods of every argument and result kind the bridge passes. */
public final class Calls {
  public static final String NAME = "calls";
  public static Object holder;
  public static final Object EMPTY = null;
  public static int count = 3;

  private static final List<String> received = new ArrayList<>();

  public Calls() {}

  /** Every call recorded so far, then forgotten. */
  public static synchronized String takeReceived() {
    String text = String.join("|", received);
    received.clear();
    return text;
  }

  private static synchronized void record(String text) {
    received.add(text);
  }

  private static String describe(Object value) {
    return value == null ? "null" : value.getClass().getName() + ":" + value;
  }

  // Arguments of every kind, results of none.
  public static void takeText(String text) {
    record("text=" + (text == null ? "null" : "'" + text + "'"));
  }

  public static void takeInt(int value) {
    record("int=" + value);
  }

  public static void takeBool(boolean value) {
    record("boolean=" + value);
  }

  public static void takeObject(Object value) {
    record("Object=" + describe(value));
  }

  public static void takeAll(String text, int number, boolean flag, Object object) {
    record("all=" + text + "," + number + "," + flag + "," + describe(object));
  }

  public static void takeListener(Listener listener) {
    record("Listener=" + (listener == null ? "null" : "proxy"));
  }

  // Results of every kind.
  public static boolean isNull(String text) {
    return text == null;
  }

  public static String echo(String text) {
    return text;
  }

  public static Object echoAsObject(String text) {
    return text;
  }

  public static int length(String text) {
    return text.length();
  }

  public static boolean not(boolean value) {
    return !value;
  }

  public static int add(int a, int b) {
    return a + b;
  }

  public static Object newList(String first) {
    List<String> list = new ArrayList<>();
    list.add(first);
    return list;
  }

  public static Class<?> classOf(String value) {
    return value.getClass();
  }

  public static FakeActivity newActivity() {
    return new FakeActivity();
  }

  public static Counter newCounter() {
    return new Counter();
  }

  public static void setActivity(Object activity) {
    plexa.engine.PlexaPlayer.currentActivity = activity;
  }

  public static void hold(Object value) {
    holder = value;
  }

  public static Object nothing() {
    return null;
  }

  public static long big() {
    return 1L << 40;
  }

  public static Object number() {
    return 5;
  }

  // Overloads.
  public static String pick(Object value) {
    return "Object";
  }

  public static String pick(String value) {
    return "String";
  }

  public static String pick(int value) {
    return "int";
  }

  public static String pick(long value) {
    return "long";
  }

  public static String pick(boolean value) {
    return "boolean";
  }

  public static String pick(CharSequence value) {
    return "CharSequence";
  }

  public static String pickActivity(Object value) {
    return "Object";
  }

  public static String pickActivity(BaseActivity value) {
    return "BaseActivity";
  }

  public static String pickActivity(FakeActivity value) {
    return "FakeActivity";
  }

  // Failures.
  public static void fail(String message) {
    throw new IllegalStateException(message);
  }

  public static boolean failBool(String message) {
    throw new IllegalArgumentException(message);
  }

  public static String failText(String message) {
    throw new UnsupportedOperationException(message);
  }

  public static Object failObject() {
    throw new Custom("custom 失败");
  }

  public static void failWithoutMessage() {
    throw new IllegalStateException();
  }

  /** A nested exception type, named with "$". */
  public static final class Custom extends RuntimeException {
    private static final long serialVersionUID = 1L;

    public Custom(String message) {
      super(message);
    }
  }

  /** A nested class, named with "$". */
  public static final class Inner {
    public Inner() {}

    public String hello(String who) {
      return "hello " + who;
    }
  }

  /** No constructor without arguments. */
  public static final class NeedsArgument {
    public NeedsArgument(int value) {}
  }

  /** Its constructor throws. */
  public static final class Throwing {
    public Throwing() {
      throw new IllegalStateException("constructor failed");
    }
  }
}
