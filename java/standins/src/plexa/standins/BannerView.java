package plexa.standins;

/** The view of a shown banner, handed to the listener's onAdLoaded as its Java object. */
public final class BannerView {
  private final String slotId;
  private final int position;

  BannerView(String slotId, int position) {
    this.slotId = slotId;
    this.position = position;
  }

  public String getSlotId() {
    return slotId;
  }

  /** 1 top, 2 bottom, or whatever the show call passed. */
  public int getPosition() {
    return position;
  }

  @Override
  public String toString() {
    return "BannerView(" + slotId + ", " + position + ")";
  }
}
