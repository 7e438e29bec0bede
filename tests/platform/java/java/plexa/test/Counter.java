package plexa.test;

/** Instance methods; the counting ones are synchronized, as tests call them from many threads. */
public class Counter {
  private int value;
  private String name = "counter";

  public Counter() {}

  public synchronized void increment() {
    value++;
  }

  public synchronized int add(int amount) {
    value += amount;
    return value;
  }

  public synchronized int get() {
    return value;
  }

  public void setName(String name) {
    this.name = name;
  }

  public String name() {
    return name;
  }

  public boolean isZero() {
    return value == 0;
  }

  public Counter copy() {
    Counter copy = new Counter();
    copy.value = value;
    copy.name = name;
    return copy;
  }

  public void explode() {
    throw new ArithmeticException("counter exploded at " + value);
  }

  public static String kind() {
    return "Counter";
  }
}
