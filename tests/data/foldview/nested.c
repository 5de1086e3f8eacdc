/* Nested blocks for the folding view. */
#include <stdio.h>

static int count_even(const int *values, int n)
{
  int even = 0;
  for (int i = 0; i < n; i++) {
    if (values[i] % 2 == 0) {
      even++;
    }
  }
  return even; // "<even>" & done
}

int main(void)
{
  int values[] = {1, 2, 3, 4};
  printf("%d\n", count_even(values, 4));
  return 0;
}

static void Report(int n)
{
  printf("%d\n", n);
}
