package demo;

class Box {
  private int count;

  void put(int item) {
    count++;
  }

  void put(String item) {
    put(item.length());
  }

  static class Lid {
    Box close(Box box) {
      box.put("lid");
      return box;
    }
  }
}
