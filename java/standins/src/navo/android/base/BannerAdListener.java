package navo.android.base;

/** What the SDK tells the owner of a banner. Calls may arrive on the SDK's own thread. */
public interface BannerAdListener {
  void onAdLoaded(String slotId, Object javaObject);

  void onError(String slotId, String error);

  void onAdClosed(String slotId);

  void onAdClicked(String slotId);
}
