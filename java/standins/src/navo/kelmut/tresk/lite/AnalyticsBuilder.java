package navo.kelmut.tresk.lite;

import java.util.Collections;
import java.util.LinkedHashMap;
import java.util.Map;
import plexa.standins.AnalyticsService;
import plexa.standins.Recorder;

/**
 * The analytics SDK's configuration, made by {@link Builder#build()}. Immutable; its settings are
 * named after the builder's setters without "set" ("analyticsUrl", "appsFlyerKey", "trafficId",
 * "installChannel", "buglyAppId", "appId", "encodeKey", "decodeKey").
 */
public final class AnalyticsBuilder {
  private final Map<String, String> settings;

  private AnalyticsBuilder(Map<String, String> settings) {
    this.settings = Collections.unmodifiableMap(new LinkedHashMap<>(settings));
  }

  /** The value of setting {@code name}, or null when the builder never set it. */
  public String get(String name) {
    return settings.get(name);
  }

  /** Whether the builder set {@code name} (possibly to null). */
  public boolean has(String name) {
    return settings.containsKey(name);
  }

  /**
   * Builds the configuration. Every setter returns a new builder holding the settings so far, so
   * a chain must go on with the object each call returned: settings made on an older builder are
   * not in the newer one.
   */
  public static final class Builder {
    private final Map<String, String> settings;

    public Builder() {
      settings = new LinkedHashMap<>();
      Recorder.construction(this);
    }

    private Builder(Map<String, String> settings) {
      this.settings = settings;
    }

    public Builder setAnalyticsUrl(String url) {
      return with("setAnalyticsUrl", "analyticsUrl", url, url);
    }

    public Builder setAppsFlyerKey(String key) {
      return with("setAppsFlyerKey", "appsFlyerKey", key, Recorder.secret(key));
    }

    public Builder setTrafficId(String trafficId) {
      return with("setTrafficId", "trafficId", trafficId, trafficId);
    }

    public Builder setInstallChannel(String channel) {
      return with("setInstallChannel", "installChannel", channel, channel);
    }

    public Builder setBuglyAppId(String buglyId) {
      return with("setBuglyAppId", "buglyAppId", buglyId, buglyId);
    }

    public Builder setAppId(String appId) {
      return with("setAppId", "appId", appId, appId);
    }

    public Builder setEncodeKey(String key) {
      return with("setEncodeKey", "encodeKey", key, Recorder.secret(key));
    }

    public Builder setDecodeKey(String key) {
      return with("setDecodeKey", "decodeKey", key, Recorder.secret(key));
    }

    /** The configuration of the settings made on this builder's chain. */
    public AnalyticsBuilder build() {
      RuntimeException failure = AnalyticsService.scriptedBuildFailure();
      if (failure != null) {
        Recorder.instanceCall(this, "build");
        throw failure;
      }
      return Recorder.instanceCallReturning(new AnalyticsBuilder(settings), this, "build");
    }

    private Builder with(String method, String name, String value, Object recorded) {
      Map<String, String> next = new LinkedHashMap<>(settings);
      next.put(name, value);
      return Recorder.instanceCallReturning(new Builder(next), this, method, recorded);
    }
  }
}
