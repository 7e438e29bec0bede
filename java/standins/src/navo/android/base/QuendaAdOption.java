package navo.android.base;

import plexa.standins.Recorder;

/** Ad options; declared so that the class names resolve. The plugin never uses them. */
public class QuendaAdOption {
  public QuendaAdOption() {
    Recorder.construction(this);
  }

  public static class Builder {
    public Builder() {
      Recorder.construction(this);
    }

    public QuendaAdOption build() {
      return Recorder.instanceCallReturning(new QuendaAdOption(), this, "build");
    }
  }
}
