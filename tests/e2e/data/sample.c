/* A small C program for the desktop end-to-end test. */
#include <stdio.h>

static int table[16];

/* Sums absolute values, since entries that are not positive are subtracted. count must not exceed
   16, the size of table. */
int sum_of_table(int count)
{
  int total = 0;
  for (int i = 0; i < count; i++) {
    if (table[i] > 0) {
      total += table[i];
    } else {
      total -= table[i];
    }
  }
  return total;
}

/* The remainder picks the sign: entry 3 holds 3, entry 4 holds -4 and entry 5 holds 0. */
void fill_table(void)
{
  for (int i = 0; i < 16; i++) {
    switch (i % 3) {
    case 0:
      table[i] = i;
      break;
    case 1:
      table[i] = -i;
      break;
    default:
      table[i] = 0;
      break;
    }
  }
}

static int step_0(int value)
{
  return value * 2 + 0;
}

static int step_1(int value)
{
  return value * 3 + 1;
}

static int step_2(int value)
{
  return value * 4 + 2;
}

static int step_3(int value)
{
  return value * 5 + 3;
}

static int step_4(int value)
{
  return value * 6 + 4;
}

static int step_5(int value)
{
  return value * 7 + 5;
}

int main(void)
{
  /* The table starts as all zeros, so it is filled first; the sum is then 45 + 35 = 80. */
  fill_table();
  printf("%d\n", sum_of_table(16));
#ifdef WIN32
  printf("windows\n");
#else
  printf("elsewhere\n");
#endif
  return 0;
}
