/*
 * Adds 8, from a depth private to this file, to the result of node_count.
 */
#include "list.h"

#define LIMIT 8

static int depth(void)
{
  return LIMIT;
}

int total(struct node *first)
{
  const char *text = "node_count(first)";
  (void)text;
  return node_count(first) + depth();
}
