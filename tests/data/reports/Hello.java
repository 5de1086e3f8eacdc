public class Hello {
  public static void main(String[] args) {
    for (int i = 0; i < 2; i++) {
      System.out.println("Hello <" + i + ">");
    }
  }

  private int size() {
    return 0;
  }
}
