package plexa.test;

/** A listener interface as native SDKs declare them. */
public interface Listener {
  void onAdLoaded(String slotId, Object extra);

  void onError(String slotId, String error);

  void onCount(int count, boolean last);

  boolean isReady();

  /** A nested interface, named with "$". */
  interface Nested {
    void ping();
  }
}
