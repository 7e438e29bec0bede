package navo.android;

import plexa.standins.Recorder;

/** Declared so that the class name resolves; the plugin drives ads through LumoraSDKPlexa. */
public class LumoraSDK {
  public LumoraSDK() {
    Recorder.construction(this);
  }
}
