package navo.android.base;

/** Declared so that the class name resolves; the plugin never uses it. */
public interface InterAdLoadListener {}
