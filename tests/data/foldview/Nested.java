package demo;

public class Nested {
  private int total;

  public void add(int n) {
    if (n > 0) {
      total += n;
    }
  }

  public int total() {
    return total;
  }
}
