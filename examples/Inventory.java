// Inventory.java: the same stock list in Java, to show the index of a
// class's methods and the blocks inside them.
import java.util.ArrayList;
import java.util.List;

public class Inventory {
  private final List<String> names = new ArrayList<>();
  private final List<Integer> counts = new ArrayList<>();

  public int add(String name, int count) {
    int i = names.indexOf(name);
    if (i < 0) {
      names.add(name);
      counts.add(count);
      return count;
    }
    counts.set(i, counts.get(i) + count);
    return counts.get(i);
  }

  public String describe(int i) {
    switch (counts.get(i)) {
      case 0:
        return names.get(i) + ": sold out";
      case 1:
        return names.get(i) + ": last one";
      default:
        return names.get(i) + ": " + counts.get(i) + " left";
    }
  }

  public static void main(String[] args) {
    Inventory stock = new Inventory();
    stock.add("pencil", 3);
    stock.add("eraser", 1);
    for (int i = 0; i < stock.names.size(); i++) {
      System.out.println(stock.describe(i));
    }
  }
}
