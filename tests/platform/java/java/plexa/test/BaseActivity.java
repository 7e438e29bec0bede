package plexa.test;

/** Stands for the platform's activity class in parameter types. */
public class BaseActivity {
  public BaseActivity() {}

  public String describe() {
    return "base";
  }
}
