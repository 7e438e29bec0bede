package plexa.standins;

/** Writes the JSON object text of a callback payload. */
final class Json {
  private Json() {}

  /**
   * An object of the given key/value pairs, in order. A null value is written as JSON null; pairs
   * whose key is null are left out, so callers can drop optional keys in place.
   */
  static String object(String... keysAndValues) {
    StringBuilder out = new StringBuilder("{");
    boolean first = true;
    for (int i = 0; i + 1 < keysAndValues.length; i += 2) {
      if (keysAndValues[i] == null)
        continue;
      if (!first)
        out.append(',');
      first = false;
      string(out, keysAndValues[i]);
      out.append(':');
      if (keysAndValues[i + 1] == null) {
        out.append("null");
      } else {
        string(out, keysAndValues[i + 1]);
      }
    }
    return out.append('}').toString();
  }

  /**
   * Appends {@code text} as a JSON string. Quotes, backslashes and control characters are
   * escaped; other characters, non-ASCII included, are kept as they are. A surrogate without its
   * partner cannot be written as UTF-8, so it goes out as a \\u escape.
   */
  static void string(StringBuilder out, String text) {
    out.append('"');
    for (int i = 0; i < text.length(); i++) {
      char c = text.charAt(i);
      switch (c) {
        case '"':
          out.append("\\\"");
          break;
        case '\\':
          out.append("\\\\");
          break;
        case '\b':
          out.append("\\b");
          break;
        case '\f':
          out.append("\\f");
          break;
        case '\n':
          out.append("\\n");
          break;
        case '\r':
          out.append("\\r");
          break;
        case '\t':
          out.append("\\t");
          break;
        default:
          if (c < 0x20) {
            unicodeEscape(out, c);
          } else if (Character.isHighSurrogate(c) && i + 1 < text.length()
              && Character.isLowSurrogate(text.charAt(i + 1))) {
            out.append(c).append(text.charAt(++i));
          } else if (Character.isSurrogate(c)) {
            unicodeEscape(out, c);
          } else {
            out.append(c);
          }
      }
    }
    out.append('"');
  }

  private static void unicodeEscape(StringBuilder out, char c) {
    out.append(String.format("\\u%04x", (int) c));
  }
}
