package demo;

// Two classes: at load only the members of the first one show.
class First {
  int one() {
    return 1;
  }
}

class Second {
  int two(int v) {
    if (v > 0) {
      return 2;
    }
    return 0;
  }

  int three() {
    return 3;
  }
}
