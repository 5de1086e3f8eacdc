/* inventory.c: a small stock list, written to show what a block-structure
 * report looks like: functions, nested blocks, a conditional branch and
 * the labels of a switch. */
#include <stdio.h>
#include <string.h>

#define MAX_ITEMS 8

struct item {
  char name[16];
  int count;
};

static struct item stock[MAX_ITEMS];
static int used;

static int find_item(const char *name)
{
  int i;
  for (i = 0; i < used; i++) {
    if (strcmp(stock[i].name, name) == 0) {
      return i;
    }
  }
  return -1;
}

int add_item(const char *name, int count)
{
  int i = find_item(name);
  if (i < 0) {
    if (used == MAX_ITEMS) {
      return -1;
    }
    i = used++;
    strncpy(stock[i].name, name, sizeof stock[i].name - 1);
  }
  stock[i].count += count;
  return stock[i].count;
}

/* Only the branch of the one configured symbol (WIN32 by default) counts:
 * the other one shows as plain lines at depth 0. */
#ifdef WIN32
static const char *line_end(void)
{
  return "\r\n";
}
#else
static const char *line_end(void)
{
  return "\n";
}
#endif

void print_stock(int verbose)
{
  int i;
  for (i = 0; i < used; i++) {
    switch (stock[i].count) {
    case 0:
      printf("%s: sold out%s", stock[i].name, line_end());
      break;
    case 1:
      printf("%s: last one%s", stock[i].name, line_end());
      break;
    default:
      if (verbose) {
        printf("%s: %d left%s", stock[i].name, stock[i].count, line_end());
      }
      break;
    }
  }
}

int main(void)
{
  add_item("pencil", 3);
  add_item("eraser", 1);
  add_item("ruler", 0);
  print_stock(1);
  return 0;
}
