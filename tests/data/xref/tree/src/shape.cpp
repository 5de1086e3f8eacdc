// Doubles an area through a virtual call: twice sees only a Shape, yet square_area yields 2 * 9 =
// 18.
class Shape {
 public:
  virtual ~Shape() {}
  virtual int area() const { return 0; }
};

class Square : public Shape {
 public:
  explicit Square(int side) : side_(side) {}
  int area() const override { return side_ * side_; }

 private:
  int side_;
};

int twice(const Shape &shape) {
  return 2 * shape.area();
}

int square_area() {
  Square square(3);
  return twice(square);
}
