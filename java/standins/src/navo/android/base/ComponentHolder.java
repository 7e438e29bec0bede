package navo.android.base;

import android.app.Activity;
import plexa.standins.AdNetwork;
import plexa.standins.Recorder;

/** Stand-in of the SDK's component holder: the engine flag and the activity. */
public class ComponentHolder {
  private static final String CLASS = ComponentHolder.class.getName();

  public ComponentHolder() {
    Recorder.construction(this);
  }

  public static void setPlexa(boolean plexa) {
    Recorder.staticCall(CLASS, "setPlexa", plexa);
    AdNetwork.throwIfScripted("setPlexa");
    AdNetwork.setPlexa(plexa);
  }

  public static void setPlexaActivity(Activity activity) {
    Recorder.staticCall(CLASS, "setPlexaActivity", activity);
    AdNetwork.throwIfScripted("setPlexaActivity");
    AdNetwork.setHolderActivity(activity);
  }
}
