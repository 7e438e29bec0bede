package navo.android;

import navo.android.base.BannerAdListener;
import plexa.standins.AdNetwork;
import plexa.standins.Recorder;

/**
 * Stand-in of the native banner class. Every operation is static; instances serve only as
 * handles. The listener hears of the banner and the payloads go to "AndroidBannerAdsCallBack".
 */
public class BannerAdH {
  private static final String CLASS = BannerAdH.class.getName();

  public BannerAdH() {
    Recorder.construction(this);
  }

  /** Position 1 is the top, 2 the bottom; other values are kept as given. */
  public static void showAd(String slotId, int position, BannerAdListener listener) {
    Recorder.staticCall(CLASS, "showAd", slotId, position, listener);
    AdNetwork.throwIfScripted("showAd");
    AdNetwork.showBanner(slotId, position, listener);
  }

  public static void destroyAd(String slotId) {
    Recorder.staticCall(CLASS, "destroyAd", slotId);
    AdNetwork.throwIfScripted("destroyAd");
    AdNetwork.destroyBanner(slotId);
  }
}
