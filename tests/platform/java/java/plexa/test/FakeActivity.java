package plexa.test;

/** A host activity: the C++ side calls its methods through the current-activity field. */
public class FakeActivity extends BaseActivity {
  private final StringBuilder calls = new StringBuilder();

  public FakeActivity() {}

  @Override
  public String describe() {
    return "fake";
  }

  @Override
  public String toString() {
    return "fake";
  }

  public void InitAnalyticsSdk(String productName) {
    calls.append("InitAnalyticsSdk(").append(productName).append(")");
  }

  public String calls() {
    return calls.toString();
  }
}
